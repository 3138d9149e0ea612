#pragma once
// What the mail tests share: a loopback SMTP sink that keeps what it receives, an independent
// reader of the MIME messages it gets, and a stand-in mail program that records its arguments and
// its standard input.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace mail_test {

// ---------------------------------------------------------------------------------------------
// SMTP sink on 127.0.0.1, a free port, in a thread of its own: it greets, accepts every sender
// and recipient and keeps each message once DATA ends (before it answers 250, so a mail program
// that has finished has been heard in full). It stops when destroyed, or by itself after
// `lifetime` so that a broken test cannot hang.

struct ReceivedMail {
    QByteArray sender;
    std::vector<QByteArray> recipients;
    QByteArray data;  // as sent, CR LF line ends, dot-stuffing removed
};

class SmtpSink {
public:
    explicit SmtpSink(std::chrono::seconds lifetime = std::chrono::seconds(60))
        : deadline_(std::chrono::steady_clock::now() + lifetime) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~SmtpSink() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port() const { return port_; }  // 0 when the sink could not listen
    std::vector<ReceivedMail> mails() const {
        std::lock_guard lock(mutex_);
        return mails_;
    }

private:
    bool expired() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

    // Waits up to 100 ms for the descriptor to become readable.
    static bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 100) > 0;
    }

    void run() {
        while (!expired()) {
            if (!readable(listener_)) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            serve(client);
            ::close(client);
        }
    }

    static void reply(int fd, const char* text) {
        const std::string line = std::string(text) + "\r\n";
        [[maybe_unused]] const auto sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    }

    // The next line without its CR LF, or nothing when the peer is gone or time is up.
    std::optional<QByteArray> readLine(int fd, QByteArray& buffer) const {
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n");
            if (end >= 0) {
                QByteArray line = buffer.left(end);
                buffer.remove(0, end + 2);
                return line;
            }
            if (expired()) return std::nullopt;
            if (!readable(fd)) continue;
            char chunk[4096];
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0) return std::nullopt;
            buffer.append(chunk, got);
        }
    }

    static QByteArray between(const QByteArray& line, char open, char close) {
        const qsizetype a = line.indexOf(open), b = line.lastIndexOf(close);
        return a >= 0 && b > a ? line.mid(a + 1, b - a - 1) : QByteArray();
    }

    void serve(int fd) {
        QByteArray buffer;
        ReceivedMail mail;
        reply(fd, "220 sink ESMTP");
        while (auto line = readLine(fd, buffer)) {
            const QByteArray verb = line->left(4).toUpper();
            if (verb == "EHLO" || verb == "HELO") {
                reply(fd, "250 sink");
            } else if (verb == "MAIL") {
                mail = {};
                mail.sender = between(*line, '<', '>');
                reply(fd, "250 OK");
            } else if (verb == "RCPT") {
                mail.recipients.push_back(between(*line, '<', '>'));
                reply(fd, "250 OK");
            } else if (verb == "DATA") {
                reply(fd, "354 End with <CR><LF>.<CR><LF>");
                QByteArray data;
                bool complete = false;
                while (auto text = readLine(fd, buffer)) {
                    if (*text == ".") {
                        complete = true;
                        break;
                    }
                    data += (text->startsWith('.') ? text->mid(1) : *text) + "\r\n";
                }
                if (!complete) return;
                mail.data = data;
                {
                    std::lock_guard lock(mutex_);
                    mails_.push_back(mail);
                }
                reply(fd, "250 OK queued");
            } else if (verb == "QUIT") {
                reply(fd, "221 bye");
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                reply(fd, "250 OK");
            } else {
                reply(fd, "502 not implemented");
            }
        }
    }

    std::chrono::steady_clock::time_point deadline_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
};

// msmtp as the mail program, sending to the sink and ignoring every configuration file.
inline QString msmtpCommand(int port) {
    return QStringLiteral("/usr/bin/msmtp --host=127.0.0.1 --port=%1 --from=qv@example.test")
        .arg(port);
}

// ---------------------------------------------------------------------------------------------
// A MIME reader written apart from the code under test: header unfolding, RFC 2047 encoded words,
// RFC 2231 parameters, multipart bodies and base64.

struct Part {
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // name, unfolded value
    std::vector<QByteArray> rawHeaderLines;
    QByteArray body;

    int count(const QByteArray& name) const {
        int n = 0;
        for (const auto& [key, value] : headers) n += key.compare(name, Qt::CaseInsensitive) == 0;
        return n;
    }
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        return {};
    }
    std::vector<QByteArray> headerNames() const {
        std::vector<QByteArray> names;
        for (const auto& [key, value] : headers) names.push_back(key);
        return names;
    }
};

inline Part parsePart(const QByteArray& raw) {
    Part part;
    const qsizetype split = raw.indexOf("\r\n\r\n");
    const QByteArray head = split < 0 ? raw : raw.left(split);
    part.body = split < 0 ? QByteArray() : raw.mid(split + 4);
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        part.rawHeaderLines.push_back(bare);
        if ((bare.startsWith(' ') || bare.startsWith('\t')) && !part.headers.empty()) {
            part.headers.back().second += bare;  // unfolding removes only the CR LF
            continue;
        }
        const qsizetype colon = bare.indexOf(':');
        if (colon <= 0) continue;
        part.headers.emplace_back(bare.left(colon), bare.mid(colon + 1).trimmed());
    }
    return part;
}

// Each encoded word decoded on its own, so a word holding half a character shows as U+FFFD.
inline QString decodeWords(const QByteArray& value) {
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype last = 0;
    bool previousWasWord = false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString gap = text.mid(last, m.capturedStart() - last);
        if (!(previousWasWord && gap.trimmed().isEmpty())) out += gap;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            bytes.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(bytes, '=');
        }
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        out += decoder.isValid() ? QString(decoder.decode(bytes)) : QString();
        last = m.capturedEnd();
        previousWasWord = true;
    }
    out += text.mid(last);
    return out;
}

// The parameter's value, plain ("name=value" or quoted) or RFC 2231 (name*=, name*0*=, name*1=).
inline QString parameter(const QByteArray& headerValue, const QByteArray& name) {
    std::vector<QByteArray> items;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < headerValue.size(); ++i) {
        const char c = headerValue[i];
        if (quoted && c == '\\' && i + 1 < headerValue.size()) {
            current += headerValue[++i];
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ';' && !quoted) {
            items.push_back(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    items.push_back(current.trimmed());

    std::vector<std::pair<int, QByteArray>> pieces;  // index, raw value with encoding marker
    for (const QByteArray& item : items) {
        const qsizetype eq = item.indexOf('=');
        if (eq <= 0) continue;
        const QByteArray key = item.left(eq).trimmed().toLower();
        const QByteArray value = item.mid(eq + 1).trimmed();
        if (key == name.toLower()) return QString::fromUtf8(value);
        if (!key.startsWith(name.toLower() + '*')) continue;
        QByteArray rest = key.mid(name.size() + 1);
        const bool encoded = rest.endsWith('*') || rest.isEmpty();
        if (rest.endsWith('*')) rest.chop(1);
        const int index = rest.isEmpty() ? 0 : rest.toInt();
        QByteArray piece = value;
        if (index == 0 && encoded)
            piece = piece.mid(piece.indexOf('\'', piece.indexOf('\'') + 1) + 1);
        if (encoded) piece = QByteArray::fromPercentEncoding(piece);
        pieces.emplace_back(index, piece);
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray joined;
    for (const auto& piece : pieces) joined += piece.second;
    return QString::fromUtf8(joined);
}

// The parts of a multipart body, in order (preamble and epilogue left out).
inline std::vector<Part> subparts(const Part& part) {
    const QByteArray boundary = parameter(part.header("Content-Type"), "boundary").toLatin1();
    std::vector<Part> parts;
    if (boundary.isEmpty()) return parts;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray body = "\r\n" + part.body;
    qsizetype at = body.indexOf("\r\n" + delimiter);
    while (at >= 0) {
        const qsizetype lineEnd = body.indexOf("\r\n", at + 2);
        if (body.mid(at + 2 + delimiter.size(), 2) == "--" || lineEnd < 0) break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, lineEnd);
        if (next < 0) break;
        parts.push_back(parsePart(body.mid(lineEnd + 2, next - lineEnd - 2)));
        at = next;
    }
    return parts;
}

inline QByteArray decodedBody(const Part& part) {
    if (part.header("Content-Transfer-Encoding").trimmed().toLower() == "base64")
        return QByteArray::fromBase64(part.body);
    return part.body;
}

// ---------------------------------------------------------------------------------------------
// A stand-in mail program: a shell script that writes its arguments (one a line) to <dir>/args
// and its standard input to <dir>/message, then exits with the given code.

inline QString writeRecordingProgram(const QString& dir, int exitCode = 0) {
    const QString path = dir + QStringLiteral("/record-mail");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    file.write(
        "#!/bin/sh\n"
        "dir=$(dirname \"$0\")\n"
        "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
        "cat > \"$dir/message\"\n"
        "exit " +
        QByteArray::number(exitCode) + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace mail_test
