// A full sign-in on PostgreSQL through the sign-in dialog's OK (configuration read, connection
// string assembled, connection opened, user looked up, user published in the settings store),
// against libpq alone connecting and looking the same user up. Both run in turns in one process;
// the medians and their ratio are printed.
//
// Needs the test PostgreSQL server of scripts/pg-throwaway.sh (QV_TEST_PG_* variables):
//   source scripts/pg-throwaway.sh; pg_start; build/dev/bench/signin/bench_signin; pg_stop

#include "launcher/core/AppContext.h"
#include "launcher/core/ConfigStore.h"
#include "launcher/core/Keys.h"
#include "launcher/core/Published.h"
#include "launcher/signin/frmLogin.h"
#include "libpq_signin.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/regional/RegionalSettings.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class NoProcesses final : public platform::ProcessStarter {
public:
    bool start(const QString&) override { return false; }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString host = qEnvironmentVariable("QV_TEST_PG_HOST");
    if (host.isEmpty()) {
        std::fprintf(stderr, "No PostgreSQL server: source scripts/pg-throwaway.sh; pg_start\n");
        return 2;
    }
    const QString port = qEnvironmentVariable("QV_TEST_PG_PORT");
    const QString database = qEnvironmentVariable("QV_TEST_PG_DATABASE");
    const QString user = qEnvironmentVariable("QV_TEST_PG_USER");
    const QString password = qEnvironmentVariable("QV_TEST_PG_PASSWORD");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 40;

    // The user table in a schema of its own, found first by every connection of this process
    // (libpq reads PGOPTIONS on each connect, for both contenders).
    const QString schema =
        QStringLiteral("qv_bench_signin_%1").arg(QCoreApplication::applicationPid());
    const QString pgString =
        QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;Password=%5")
            .arg(host, port, database, user, password);
    platform::db::Connection admin;
    admin.open(pgString);
    admin.execute("create schema " + schema);
    admin.execute("create table " + schema +
                  ".usuario_system (login_id varchar(60), senha varchar(60), supervisor integer)");
    for (int i = 0; i < 200; ++i)
        admin.execute("insert into " + schema + ".usuario_system values (?, ?, ?)",
                      {QStringLiteral("user%1").arg(i), QStringLiteral("Senha%1").arg(i), i % 2});
    admin.execute("insert into " + schema + ".usuario_system values ('ana', 'Segredo1', 0)");
    qputenv("PGOPTIONS", ("-c search_path=" + schema).toUtf8());

    // The launcher's side: a configuration file of the kind "SQLServer" whose strings reach the
    // server through the PostgreSQL provider, and a settings store in a temporary folder.
    QTemporaryDir dir;
    platform::ScriptedUiService ui(QStringLiteral("QV-K7"));
    platform::SettingsStore settings(dir.path() + QStringLiteral("/settings"));
    {
        platform::RegionalSettings regional(settings);
        regional.setValue(platform::RegionalItem::ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
        regional.setValue(platform::RegionalItem::DecimalSymbol, QStringLiteral(","));
    }
    platform::SystemClock clock;
    NoProcesses processes;
    qv::AppContext ctx(ui, settings, clock, processes, dir.path(), QStringLiteral("QV-K7"),
                       QVersionNumber(1, 0, 1));
    ctx.strArquivoINI = dir.path() + QStringLiteral("/qv.ini");
    {
        QFile ini(ctx.strArquivoINI);
        if (!ini.open(QIODevice::WriteOnly)) return 1;
        ini.write(QStringLiteral("[Conexao]\r\nBanco=SQLServer\r\nSQLServer=Provider=PostgreSQL;"
                                 "Host=\r\nSQLServer1=;Port=%1;Database=%2;User ID=%3;"
                                 "Password=%4\r\nNome=%5\r\n")
                      .arg(port, database, user, password, host)
                      .toUtf8());
    }
    qv::frmLogin dialog(ctx);
    dialog.TDBUserName->setText(QStringLiteral("ana"));
    dialog.TDBPassword->setText(QStringLiteral("Segredo1"));

    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                                    .arg(host, port, database, user, password)
                                    .toUtf8();
    // The database layer alone: the same connection string opened, the same lookup as the dialog's
    // (escaped LIKE and the exact name, both bound), the two fields read, the connection closed.
    const QString lookup = QStringLiteral(
        "select * from usuario_system where login_id like ? escape '!' and login_id = ?");
    const auto layer = [&] {
        platform::db::Connection cn;
        cn.open(pgString);
        platform::db::Recordset rs;
        rs.open(lookup, cn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                {QStringLiteral("ana"), QStringLiteral("ana")});
        const bool found = !rs.eof() && rs.field(QStringLiteral("senha")).text() == "Segredo1" &&
                           rs.field(QStringLiteral("supervisor")).number() == 0;
        rs.close();
        cn.close();
        return found;
    };
    std::vector<double> system, baseline, layerTimes, publishTimes, readTimes;
    QElapsedTimer timer;
    for (int i = 0; i < rounds + 3; ++i) {
        ctx.blnLogado = false;
        timer.start();
        dialog.cmdOk_login_Click();
        const double a = timer.nsecsElapsed() / 1e6;
        if (!ctx.blnLogado || !ui.boxes().empty()) {
            std::fprintf(stderr, "sign-in failed: %s\n",
                         ui.boxes().empty() ? "" : qPrintable(ui.boxes()[0].text));
            return 1;
        }
        char senha[64];
        int supervisor = 0;
        timer.start();
        const int found =
            libpq_signin(conninfo.constData(), "ana", senha, sizeof senha, &supervisor);
        const double b = timer.nsecsElapsed() / 1e6;
        if (found != 1) {
            std::fprintf(stderr, "libpq sign-in failed\n");
            return 1;
        }
        timer.start();
        if (!layer()) {
            std::fprintf(stderr, "database layer sign-in failed\n");
            return 1;
        }
        const double c = timer.nsecsElapsed() / 1e6;
        timer.start();
        qv::publishSignIn(ctx, QStringLiteral("ana"), QStringLiteral("Segredo1"), host, false);
        const double p = timer.nsecsElapsed() / 1e6;
        // The configuration keys the dialog's OK reads (the kind, the text around the server
        // name, the server name last confirmed).
        timer.start();
        for (const QLatin1String key :
             {qv::config::Banco, qv::banco::SQLServer, qv::config::SQLServer1, qv::config::Nome})
            if (qv::LeINI(ctx, qv::config::Conexao, key).isNull()) return 1;
        const double r = timer.nsecsElapsed() / 1e6;
        if (i >= 3) {  // the first rounds warm caches up
            system.push_back(a);
            baseline.push_back(b);
            layerTimes.push_back(c);
            publishTimes.push_back(p);
            readTimes.push_back(r);
        }
    }
    ctx.cnConexao.reset();
    admin.execute("drop schema " + schema + " cascade");

    const double s = median(system), b = median(baseline), d = median(layerTimes);
    std::printf("full sign-in (dialog OK, PostgreSQL): median %.2f ms over %d rounds\n", s, rounds);
    std::printf("database layer open + lookup + close: median %.2f ms (%.2fx libpq)\n", d, d / b);
    std::printf("publishing the user (settings write):  median %.2f ms\n", median(publishTimes));
    std::printf("configuration reads (four keys):      median %.2f ms\n", median(readTimes));
    std::printf("libpq connect + lookup:               median %.2f ms\n", b);
    std::printf("ratio: %.2fx (goal: at most 1.3x)\n", s / b);
    return 0;
}
