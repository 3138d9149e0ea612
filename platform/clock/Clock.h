#pragma once
// The moment "now", behind an interface so that tests can fix it.

#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that says what it was told, for tests.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment = {}) : moment_(std::move(moment)) {}
    void set(QDateTime moment) { moment_ = std::move(moment); }
    QDateTime now() const override { return moment_; }

private:
    QDateTime moment_;
};

}  // namespace platform
