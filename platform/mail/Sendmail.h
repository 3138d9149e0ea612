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

// Why a message was not sent. The status is the mail program's in the shell's terms: its exit
// status; 127 when the program is missing, 126 when it cannot be run, 124 when it ran past the
// timeout, 128 + n when signal n ended it. When the program was never started, the status a
// sendmail program gives for the same fault: 67 for the recipient, 66 for an attachment.
struct SendFailure {
    static constexpr int kMissing = 127;

    int status = 0;
    QString description;  // what went wrong, the program named, in the user's language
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

    // True when the program accepted the message (ended with exit code 0). False, with the cause in
    // *failure when given, when the recipient is not a valid address (isValidAddress), an
    // attachment is not a readable regular file, or the program is missing, cannot be started,
    // fails, crashes, ends without reading the message or runs past the timeout. Nothing is sent
    // unless every check before the program passes.
    bool send(const MailMessage& message, SendFailure* failure = nullptr) const;

private:
    QString program_;
    QStringList options_;
    std::chrono::milliseconds timeout_{60'000};
};

}  // namespace platform
