// Shows the sign-in dialog over a throwaway configuration (kind "Access") with a demo user's name
// and password typed in, for a look at it under a display; quits by itself after a few seconds.
// Usage: signinshot [seconds]

#include "launcher/core/AppContext.h"
#include "launcher/signin/frmLogin.h"
#include "platform/process/ProcessStarter.h"
#include "platform/regional/RegionalSettings.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/QV");
    QDir().mkpath(folder);

    platform::QtUiService ui(QStringLiteral("QV-K7"));
    platform::SettingsStore settings(dir.path() + QStringLiteral("/settings"));
    platform::RegionalSettings regional(settings);
    regional.setValue(platform::RegionalItem::ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    regional.setValue(platform::RegionalItem::DecimalSymbol, QStringLiteral(","));
    regional.setValue(platform::RegionalItem::GroupingSymbol, QStringLiteral("."));
    platform::SystemClock clock;
    platform::DetachedProcessStarter starter;
    qv::AppContext ctx(ui, settings, clock, starter, folder, QStringLiteral("QV-K7"),
                       QVersionNumber(1, 0, 1));
    ctx.strArquivoINI = folder + QStringLiteral("/qv.ini");
    QFile ini(ctx.strArquivoINI);
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[Conexao]\r\nBanco=Access\r\nNome=ALFA\r\n");
    ini.close();

    qv::frmLogin dialog(ctx);
    dialog.show();
    // A user of the demo suite.
    dialog.TDBUserName->setText(QStringLiteral("ana"));
    dialog.TDBPassword->setText(QStringLiteral("Ana2024"));
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
