/*
 * A QLabel that owns a QMovie and shows it through setMovie. Show and hide events and setAutoPlay
 * start and stop it, and play() starts only when auto-play is on and a clip is loaded.
 */
#include "platform/animation/ClipPlayer.h"

#include <QMovie>

namespace platform {

ClipPlayer::ClipPlayer(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

ClipPlayer::~ClipPlayer() {
    // Detaches the movie before the member destroys it, so the label never holds a pointer to a
    // freed movie.
    setMovie(nullptr);
}

bool ClipPlayer::open(const QString& fileName) {
    fileName_ = fileName;
    // The old movie is detached from the label before it is freed.
    setMovie(nullptr);
    clear();
    movie_.reset();
    if (fileName.isEmpty()) return false;
    auto movie = std::make_unique<QMovie>(fileName);
    if (!movie->isValid()) return false;
    movie->setCacheMode(QMovie::CacheAll);
    movie_ = std::move(movie);
    setMovie(movie_.get());
    // Shows the first frame even when the clip is not playing.
    movie_->jumpToFrame(0);
    if (isVisible()) play();
    return true;
}

void ClipPlayer::setAutoPlay(bool on) {
    autoPlay_ = on;
    if (!on)
        stop();
    else if (isVisible())
        play();
}

bool ClipPlayer::isPlaying() const {
    return movie_ && movie_->state() == QMovie::Running;
}

void ClipPlayer::play() {
    if (autoPlay_ && movie_ && movie_->state() != QMovie::Running) movie_->start();
}

void ClipPlayer::stop() {
    if (movie_) movie_->stop();
}

void ClipPlayer::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    play();
}

void ClipPlayer::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    stop();
}

}  // namespace platform
