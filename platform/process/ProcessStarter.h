#pragma once
// Starting another program: detached, with no arguments, in the caller's working folder, without
// waiting for it.

#include <QString>
#include <QStringList>

namespace platform {

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // True when the program was started.
    virtual bool start(const QString& program) = 0;
};

class DetachedProcessStarter final : public ProcessStarter {
public:
    bool start(const QString& program) override;
};

}  // namespace platform
