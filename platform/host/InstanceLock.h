#pragma once
// "Is this program already running?": a lock file in the user's runtime folder, one per program
// file (the key is the program file's path), held for as long as the InstanceLock lives. A lock
// left behind by a process that died is taken over.

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

class InstanceLock {
public:
    // `programFile` is the path of the running program file; `folder` the folder of the lock files
    // (empty: the user's runtime folder).
    explicit InstanceLock(const QString& programFile, const QString& folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this is the only running instance (the lock is now held); false when another
    // process of the same program file holds it.
    bool acquire();

    const QString& lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
