#include "platform/mail/Sendmail.h"

#include "platform/mail/MailAddress.h"
#include "platform/mail/MimeMessage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {
bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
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

bool SendmailTransport::send(const MailMessage& message, QString* error) const {
    if (!isValidAddress(message.recipient))
        return fail(error, QStringLiteral("invalid recipient address"));

    MimeContent content{message.recipient, message.subject, message.body, {}};
    for (const MailAttachment& attachment : message.attachments) {
        // A regular file only: a folder cannot be sent and a pipe or device could block forever.
        QFile file(attachment.path);
        if (!QFileInfo(attachment.path).isFile() || !file.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read attachment ") + attachment.path);
        content.attachments.push_back({attachment.name, file.readAll()});
        if (file.error() != QFileDevice::NoError)
            return fail(error, QStringLiteral("cannot read attachment ") + attachment.path);
    }
    const QByteArray bytes = composeMessage(content, QDateTime::currentDateTime(), newBoundary());

    QProcess process;
    process.setProgram(program_);
    process.setArguments(arguments());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted())
        return fail(error, QStringLiteral("cannot start ") + program_ + QStringLiteral(": ") +
                               process.errorString());
    process.write(bytes);
    process.closeWriteChannel();
    const int timeout = static_cast<int>(timeout_.count());
    if (!process.waitForFinished(timeout) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return fail(error, program_ + QStringLiteral(" did not finish"));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(error, program_ + QStringLiteral(" crashed"));
    // A program that ended without reading the whole message has not taken it.
    if (process.error() == QProcess::WriteError)
        return fail(error, program_ + QStringLiteral(" did not read the message"));
    if (process.exitCode() != 0)
        return fail(error, program_ + QStringLiteral(" failed (exit code ") +
                               QString::number(process.exitCode()) + QStringLiteral("): ") +
                               QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return true;
}

}  // namespace platform
