// qvcadastros, the suite's registrations module: it reads the user whom the launcher signed in and
// the launcher's configuration through the suite session, opens the company database and lets the
// user choose a client or supplier with the party selector. Started by the launcher with no
// arguments, from its own folder beside the launcher's folder "QV".

#include "CadastrosWindow.h"

#include "common/suite/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTextStream>
#include <QTranslator>

namespace {

const QString kTitle = QStringLiteral("Cadastros");

int refuse(const QString& text) {
    QTextStream(stderr) << text << Qt::endl;
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Ok);
    box.exec();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kTitle);
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const suite::Session session(
        suite::Session::launcherFolderBeside(QCoreApplication::applicationDirPath()));
    if (!session.isSignedIn())
        return refuse(
            QStringLiteral("Nenhum usuário conectado. Entre no sistema pelo QV-K7 "
                           "(Login) e abra o módulo de novo."));
    if (session.configFile().isEmpty())
        return refuse(
            QStringLiteral("Esta estação não tem arquivo de configuração (debug.dat na "
                           "pasta do sistema)."));
    if (session.databaseKind().isEmpty())
        return refuse(QStringLiteral("O arquivo de configuração %1 não indica o banco de dados.")
                          .arg(QDir::cleanPath(session.configFile())));

    std::shared_ptr<platform::db::Connection> connection;
    try {
        connection = session.openConnection();
    } catch (const platform::db::Error& e) {
        return refuse(QStringLiteral("Não foi possível abrir o banco de dados da empresa.\n") +
                      e.description());
    }

    CadastrosWindow window(connection, session.user());
    window.show();
    return app.exec();
}
