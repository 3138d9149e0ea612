#pragma once
// A label (text or picture) that reports mouse presses, releases and clicks. A click is a press and
// a release of the left button over the label. A disabled label reports nothing.

#include <QLabel>

namespace platform {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool down_ = false;
};

}  // namespace platform
