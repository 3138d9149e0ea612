/*
 * Checks two host services: reading the computer name into a caller's fixed buffer, and a lock
 * that lets only one holder run per program file. computerNameInto takes a host name, keeps its
 * first label in upper case and writes it with a NUL; on failure it leaves the buffer alone.
 * InstanceLock keys its lock file on the full program path, so two copies with the same file name
 * don't block each other. The lock is given up when its holder is destroyed, and a lock left by a
 * process that has ended is taken over.
 */
#include "platform/host/ComputerName.h"
#include "platform/host/InstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ComputerName, FixedBufferRule) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    unsigned size = sizeof buffer;
    ASSERT_TRUE(platform::computerNameInto("ws-01a", buffer, &size));
    // On success size comes back as the name's length without the NUL: six letters in an 8-byte
    // buffer.
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(buffer, "WS-01A");

    std::memset(buffer, 'x', sizeof buffer);
    size = sizeof buffer;
    // Eight letters need 9 bytes with the NUL, which is more than 8, so the call fails.
    EXPECT_FALSE(platform::computerNameInto("abcdefgh", buffer, &size));  // no room for the NUL
    // On failure size reports the bytes needed, and buffer[0] still being 'x' shows nothing was
    // written.
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(buffer[0], 'x');

    size = sizeof buffer;
    EXPECT_FALSE(platform::computerNameInto("", buffer, &size));

    // A fully qualified host name gives the workstation name, its first label.
    size = sizeof buffer;
    ASSERT_TRUE(platform::computerNameInto("desenv1.empresa.local", buffer, &size));
    EXPECT_STREQ(buffer, "DESENV1");

    // This machine's name, as the system's own host name says it.
    char mine[256];
    unsigned mineSize = sizeof mine;
    ASSERT_TRUE(platform::computerName(mine, &mineSize));
    // The expected value is built the same way from Qt's host name: first label, upper case.
    EXPECT_EQ(QString::fromLatin1(mine),
              QSysInfo::machineHostName().section(QChar('.'), 0, 0).toUpper());
}

TEST(InstanceLock, OneHolderPerProgramFile) {
    QTemporaryDir dir;
    {
        platform::InstanceLock first("/opt/suite/QV/QV-K7", dir.path());
        platform::InstanceLock second("/opt/suite/QV/QV-K7", dir.path());
        // Same file name in another folder, so a different lock.
        platform::InstanceLock otherCopy("/srv/suite/QV/QV-K7", dir.path());
        ASSERT_TRUE(first.acquire());
        // Acquiring again on the holder that has the lock still succeeds.
        EXPECT_TRUE(first.acquire());  // asking again keeps it
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(otherCopy.acquire());
        EXPECT_NE(first.lockFilePath(), otherCopy.lockFilePath());
        // The lock file sits in the given folder and is named after the program file, then a dash.
        EXPECT_TRUE(first.lockFilePath().startsWith(dir.path() + "/QV-K7-"));
    }
    // Released with its holder.
    platform::InstanceLock again("/opt/suite/QV/QV-K7", dir.path());
    EXPECT_TRUE(again.acquire());
}

TEST(InstanceLock, DefaultsToTheRuntimeFolder) {
    platform::InstanceLock lock(QCoreApplication::applicationFilePath());
    // Without a folder, the lock file goes under XDG_RUNTIME_DIR.
    EXPECT_TRUE(lock.lockFilePath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/"));
    EXPECT_TRUE(lock.acquire());
}

TEST(InstanceLock, LockOfADeadProcessIsTakenOver) {
    QTemporaryDir dir;
    platform::InstanceLock lock("/opt/suite/QV/QV-K7", dir.path());
    // A process that has ended left its lock behind.
    qint64 deadPid = 0;
    ASSERT_TRUE(QProcess::startDetached("/bin/true", {}, {}, &deadPid));
    QProcess wait;
    wait.start("/bin/sleep", {"0.3"});
    // Waiting lets /bin/true end, so deadPid no longer names a running process.
    wait.waitForFinished();
    QFile file(lock.lockFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lock file lines: process id, program name, host name.
    file.write(QByteArray::number(deadPid) + "\nQV-K7\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    file.close();
    EXPECT_TRUE(lock.acquire());
}

}  // namespace
