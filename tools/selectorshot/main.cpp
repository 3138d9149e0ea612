// A host window with two party selectors, for a look at the control under a display: above, a
// new control with its design texts; below, one connected to a demo company database showing the
// party of a document. Quits by itself after a few seconds.
// Usage: selectorshot DATABASE.sqlite [seconds]

#include "selector/control/ZiredBrelux.h"
#include "selector/shared/SharedState.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pedido de Venda"));
    if (argc < 2) return 2;

    QWidget host;
    host.setWindowTitle(QStringLiteral("Pedido de Venda"));
    auto* layout = new QVBoxLayout(&host);
    auto* empty = new brelux::ZiredBrelux(&host);
    auto* connected = new brelux::ZiredBrelux(&host);
    layout->addWidget(empty);
    layout->addWidget(connected);

    auto connection = std::make_shared<platform::db::Connection>();
    connection->open(QStringLiteral("Provider=SQLite;Data Source=") +
                     QString::fromLocal8Bit(argv[1]));
    connected->setCaption(QStringLiteral("Cliente/Fornecedor"));
    connected->setTabela(QStringLiteral("clifor"));
    connected->setSemCadastro(true);
    connected->setCVisible(false);
    connected->setConexao(connection);
    connected->findChild<QComboBox*>(QStringLiteral("cmbModo"))->setCurrentIndex(3);
    connected->setDocto(QStringLiteral("123.456.789-09"));

    host.show();
    connected->setFocus();
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
