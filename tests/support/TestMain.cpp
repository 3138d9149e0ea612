// main() of every test program: an offscreen QApplication, and the per-user folders pointed at a
// temporary folder so that no test reads or writes a real user's files.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>

namespace {

// The ODBC drivers of the machine, from a copy of its driver list without their logs: Debian's
// PostgreSQL driver is listed with CommLog=1, and would leave a psqlodbc_<program>_<pid>.log file
// in the temporary folder for every process that connects (a connection string cannot turn it
// off: the driver opens the log as it loads).
void quietOdbcDrivers(const QByteArray& folder) {
    const QByteArray system = qgetenv("ODBCSYSINI");
    QFile list(QString::fromLocal8Bit(system.isEmpty() ? QByteArray("/etc") : system) +
               QStringLiteral("/odbcinst.ini"));
    if (!list.open(QIODevice::ReadOnly)) return;
    QStringList lines = QString::fromUtf8(list.readAll()).split(QChar('\n'));
    for (QString& line : lines) {
        const QString key = line.section(QChar('='), 0, 0).trimmed();
        if (line.contains(QChar('=')) &&
            (!key.compare(QLatin1String("CommLog"), Qt::CaseInsensitive) ||
             !key.compare(QLatin1String("Debug"), Qt::CaseInsensitive)))
            line = key + QStringLiteral("=0");
    }
    const QString text = lines.join(QChar('\n'));
    QDir().mkpath(QString::fromLocal8Bit(folder));
    QFile copy(QString::fromLocal8Bit(folder) + QStringLiteral("/odbcinst.ini"));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(text.toUtf8()) < 0) return;
    copy.close();
    setenv("ODBCSYSINI", folder.constData(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen, with the options a test program's ctest environment gives it (its screens).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qv-test-XXXXXX"));
    const QByteArray root = home.path().toLocal8Bit();
    for (const char* sub : {"/config", "/runtime", "/data", "/cache"})
        QDir().mkpath(QString::fromLocal8Bit(root + sub));
    ::chmod((root + "/runtime").constData(), 0700);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    quietOdbcDrivers(root + "/odbc");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
