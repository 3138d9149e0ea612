// Publishes in the per-user settings store of $XDG_CONFIG_HOME what the launcher publishes, through
// the same code the launcher uses, for tests that run module programs without a launcher:
//   qv-publish-user USER PASSWORD SERVER True|False    the launcher runs and USER signed in
//   qv-publish-user --signed-out                       what the launcher leaves when it ends

#include "common/suite/Contract.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    platform::SettingsStore store;
    if (args == QStringList{QStringLiteral("--signed-out")}) {
        suite::clearPublication(store);
        return 0;
    }
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: qv-publish-user USER PASSWORD SERVER True|False\n"
                               "       qv-publish-user --signed-out\n";
        return 2;
    }
    const bool published =
        suite::publishRunning(store) &&
        suite::publishSignIn(store, args[0], args[1], args[2], args[3] == suite::published::True);
    return published ? 0 : 1;
}
