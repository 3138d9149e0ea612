#pragma once
// Sending a message through the workstation's mail system: a sendmail-compatible program (the
// classic /usr/sbin/sendmail of Postfix or Exim, msmtp, nullmailer ...) started directly, never
// through a shell, as "<program> [its own options] -t" with the message on its standard input;
// the program reads the recipient from the message's To header.

#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

namespace platform {

struct MailAttachment {
    QString path;  // the file to attach
    QString name;  // the name the receiver sees
};

struct MailMessage {
    QString recipient;
    QString subject;
    QString body;
    std::vector<MailAttachment> attachments;
};

class SendmailTransport {
public:
    static QString defaultCommand() { return QStringLiteral("/usr/sbin/sendmail"); }

    // The command is the program followed by its own options, split as a command line (double
    // quotes group, no shell); an empty or blank command means defaultCommand().
    explicit SendmailTransport(const QString& command = {});

    const QString& program() const { return program_; }
    // The arguments passed to the program, "-t" last.
    QStringList arguments() const;

    // How long the program may take before it is stopped and the send fails (60 s by default).
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // True when the program accepted the message (ended with exit code 0). False, with a reason in
    // *error when given, when the recipient is not a valid address (isValidAddress), an attachment
    // is not a readable regular file, or the program cannot be started, fails, crashes or runs
    // past the timeout. Nothing is sent unless every check before the program passes.
    bool send(const MailMessage& message, QString* error = nullptr) const;

private:
    QString program_;
    QStringList options_;
    std::chrono::milliseconds timeout_{60'000};
};

}  // namespace platform
