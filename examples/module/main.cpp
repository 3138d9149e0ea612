// A module program of the suite with the party selector. Started by the launcher QV-K7 from a
// folder beside the launcher's folder QV, it reads who signed in, opens the company database as
// the sign-in did, and lets the user pick a client or supplier; it shows what it read from the
// selector and writes it to its standard output.

#include "common/suite/Session.h"
#include "platform/db/Error.h"
#include "selector/control/ZiredBrelux.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString title = QStringLiteral("Exemplo");

    // Who the launcher signed in, and the suite's configuration in its folder <root>/QV.
    const suite::Session session(
        suite::Session::launcherFolderBeside(QCoreApplication::applicationDirPath()));
    if (!session.isSignedIn()) {
        QMessageBox::warning(nullptr, title, QStringLiteral("Nenhum usuário conectado."));
        return 2;
    }
    std::shared_ptr<platform::db::Connection> connection;
    try {
        connection = session.openConnection();
    } catch (const platform::db::Error& e) {
        QMessageBox::critical(nullptr, title, e.description());
        return 1;
    }

    QWidget window;
    window.setWindowTitle(title + QStringLiteral(" - ") + session.user());
    auto* layout = new QVBoxLayout(&window);
    auto* selector = new brelux::ZiredBrelux;
    selector->setCaption(QStringLiteral("Cliente/Fornecedor"));
    selector->setTabela(QStringLiteral("clifor"));  // the party table
    selector->setSemCadastro(true);                 // a walk-in customer ("6-Sem Cadastro")
    selector->setMostraCartao(true);                // the card operators as modes
    selector->setConexao(connection);               // builds the mode list
    auto* picked = new QLabel;
    layout->addWidget(selector);
    layout->addWidget(picked);

    QTextStream out(stdout);
    // A party found, or picked in the results window: Nome and Docto. A walk-in customer
    // captured by the quick registration: Nome, no Docto, and the Aux_ properties.
    QObject::connect(selector, &brelux::ZiredBrelux::MudaCodigo, [&] {
        const QString party =
            selector->Docto().isEmpty()
                ? selector->Nome() + QStringLiteral(" (sem cadastro, ") + selector->Aux_CNPJ() +
                      QChar(')')
                : selector->Nome() + QStringLiteral(" (") + selector->Docto() + QChar(')');
        picked->setText(party);
        out << "MudaCodigo: " << party << Qt::endl;
    });
    // A card mode was chosen: the card operator's address.
    QObject::connect(selector, &brelux::ZiredBrelux::WebService,
                     [&] { out << "WebService: " << selector->URL() << Qt::endl; });

    window.show();
    return app.exec();
}
