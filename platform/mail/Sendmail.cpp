#include "platform/mail/Sendmail.h"

#include "platform/mail/MailAddress.h"
#include "platform/mail/MimeMessage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// The statuses of SendFailure.
constexpr int kNoInput = 66;                     // an attachment cannot be read
constexpr int kNoUser = 67;                      // the recipient is not an address
constexpr int kIoError = 74;                     // the program did not read the message
constexpr int kTimedOut = 124;                   // as timeout(1) reports it
constexpr int kCannotRun = 126;                  // as the shell reports a program it cannot run
constexpr int kMissing = SendFailure::kMissing;  // as the shell reports a program it cannot find
constexpr int kSignalBase = 128;                 // as the shell reports a program a signal ended

bool fail(SendFailure* failure, int status, const QString& description) {
    if (failure) *failure = {status, description};
    return false;
}

}  // namespace

SendmailTransport::SendmailTransport(const QString& command) {
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty()) parts = QStringList{defaultCommand()};
    program_ = parts.takeFirst();
    options_ = parts;
}

QStringList SendmailTransport::arguments() const {
    return options_ + QStringList{"-t"};
}

bool SendmailTransport::send(const MailMessage& message, SendFailure* failure) const {
    if (!isValidAddress(message.recipient))
        return fail(failure, kNoUser,
                    QStringLiteral("O destinatário \"%1\" não é um endereço de e-mail válido.")
                        .arg(message.recipient));

    MimeContent content{message.recipient, message.subject, message.body, {}};
    for (const MailAttachment& attachment : message.attachments) {
        // A regular file only: a folder cannot be sent and a pipe or device could block forever.
        QFile file(attachment.path);
        const bool read = QFileInfo(attachment.path).isFile() && file.open(QIODevice::ReadOnly);
        if (read) content.attachments.push_back({attachment.name, file.readAll()});
        if (!read || file.error() != QFileDevice::NoError)
            return fail(failure, kNoInput,
                        QStringLiteral("O anexo %1 não pôde ser lido.").arg(attachment.path));
    }
    const QByteArray bytes = composeMessage(content, QDateTime::currentDateTime(), newBoundary());

    const QString program = QStringLiteral("O programa de e-mail ") + program_;
    const QString found =
        program_.contains(QLatin1Char('/')) ? program_ : QStandardPaths::findExecutable(program_);
    if (found.isEmpty() || !QFileInfo::exists(found))
        return fail(failure, kMissing, program + QStringLiteral(" não foi encontrado."));

    QProcess process;
    process.setProgram(program_);
    process.setArguments(arguments());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted())
        return fail(failure, kCannotRun,
                    program + QStringLiteral(" não pôde ser executado: ") + process.errorString());
    process.write(bytes);
    process.closeWriteChannel();
    const int timeout = static_cast<int>(timeout_.count());
    if (!process.waitForFinished(timeout) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return fail(
            failure, kTimedOut,
            program +
                QStringLiteral(" não terminou em %1 s e foi interrompido.").arg(timeout / 1000.0));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(
            failure, kSignalBase + process.exitCode(),
            program + QStringLiteral(" foi encerrado pelo sinal %1.").arg(process.exitCode()));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    const QString said = errors.isEmpty() ? QString() : QStringLiteral(": ") + errors;
    // A program that ended without reading the whole message has not taken it.
    if (process.error() == QProcess::WriteError)
        return fail(failure, process.exitCode() ? process.exitCode() : kIoError,
                    program +
                        QStringLiteral(" terminou sem ler a mensagem (código de saída %1)")
                            .arg(process.exitCode()) +
                        said);
    if (process.exitCode() != 0)
        return fail(
            failure, process.exitCode(),
            program + QStringLiteral(" terminou com o código de saída %1").arg(process.exitCode()) +
                said);
    return true;
}

}  // namespace platform
