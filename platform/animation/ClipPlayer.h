#pragma once
// A clip player: shows an animation read from a file and, when auto-play is on, plays it whenever
// it is visible. A file it cannot read (missing, or a format no image reader here knows) shows
// nothing and raises no error.

#include <QLabel>

#include <memory>

class QMovie;

namespace platform {

class ClipPlayer : public QLabel {
    Q_OBJECT
public:
    explicit ClipPlayer(QWidget* parent = nullptr);
    ~ClipPlayer() override;

    // Opens the clip; false (and an empty player) when the file cannot be read as an animation.
    bool open(const QString& fileName);
    // The file last given to open(), read or not.
    const QString& fileName() const { return fileName_; }
    bool hasClip() const { return movie_ != nullptr; }

    void setAutoPlay(bool on);
    bool autoPlay() const { return autoPlay_; }
    bool isPlaying() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void play();
    void stop();

    std::unique_ptr<QMovie> movie_;
    QString fileName_;
    bool autoPlay_ = false;
};

}  // namespace platform
