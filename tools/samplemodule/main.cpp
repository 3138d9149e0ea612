// A stand-in for one of the suite's module programs, for the demo suite and the tests. It shows
// what the launcher publishes in the per-user settings store, read through the suite session: the
// signed-in user, whether a user is connected and whether the launcher runs.
//
// With QV_SAMPLEMODULE_REPORT naming a file it shows nothing: it writes what it sees to that file
// (one "name=value" line each: program, arguments, folder, usuario, tConectado, tprincipal) and
// ends.

#include "common/suite/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString trueOrFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

int writeReport(const QString& path, const QStringList& arguments, const suite::Session& session) {
    QString text;
    text += QStringLiteral("program=") + QFileInfo(arguments.value(0)).fileName() + '\n';
    text += QStringLiteral("arguments=") + QString::number(arguments.size() - 1) + '\n';
    text += QStringLiteral("folder=") + QDir::currentPath() + '\n';
    text += QStringLiteral("usuario=") + session.user() + '\n';
    text += QStringLiteral("tConectado=") + trueOrFalse(session.isSignedIn()) + '\n';
    text += QStringLiteral("tprincipal=") + trueOrFalse(session.isLauncherRunning()) + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(text.toUtf8());
    return file.commit() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const QString report = qEnvironmentVariable("QV_SAMPLEMODULE_REPORT");
    if (!report.isEmpty()) {
        QCoreApplication app(argc, argv);
        const suite::Session session(
            suite::Session::launcherFolderBeside(QCoreApplication::applicationDirPath()));
        return writeReport(report, QCoreApplication::arguments(), session);
    }

    QApplication app(argc, argv);
    suite::Session session(
        suite::Session::launcherFolderBeside(QCoreApplication::applicationDirPath()));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Módulo de demonstração - ") + program);
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel(QStringLiteral("Módulo de demonstração <b>%1</b>").arg(program));
    layout->addWidget(title);
    auto* form = new QFormLayout;
    auto* userLabel = new QLabel;
    auto* signedInLabel = new QLabel;
    auto* runningLabel = new QLabel;
    form->addRow(QStringLiteral("Usuário conectado:"), userLabel);
    form->addRow(QStringLiteral("Conectado (tConectado):"), signedInLabel);
    form->addRow(QStringLiteral("QV-K7 em execução (tprincipal):"), runningLabel);
    layout->addLayout(form);

    auto refresh = [&] {
        session.refresh();
        const QString user = session.user();
        userLabel->setText(user.isEmpty() ? QStringLiteral("(ninguém)") : user);
        signedInLabel->setText(trueOrFalse(session.isSignedIn()));
        runningLabel->setText(trueOrFalse(session.isLauncherRunning()));
    };
    refresh();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* update = new QPushButton(QStringLiteral("Atualizar"));
    auto* close = new QPushButton(QStringLiteral("Fechar"));
    QObject::connect(update, &QPushButton::clicked, &window, refresh);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    buttons->addWidget(update);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    window.show();
    return app.exec();
}
