// main() of every test program: an offscreen QApplication, and the per-user folders pointed at a
// temporary folder so that no test reads or writes a real user's files.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>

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

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
