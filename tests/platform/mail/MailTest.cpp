/*
 * Tests mail address checks, MIME message composition, fresh boundaries and the transport that
 * hands a message to a mail program. Composed bytes are read back with the separate MIME reader in
 * MailTestSupport.h rather than compared as text. The Sendmail fixture makes a temporary folder
 * holding a script that records its arguments and standard input, plus a log file to attach. The
 * transport tests check the program and arguments built from a command line, what the program
 * receives, the status and text of each kind of failure, and a real delivery through msmtp to a
 * loopback SMTP sink.
 */
#include "platform/mail/MailAddress.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/Sendmail.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mail_test;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

QByteArray allByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    // Every byte value, then the SMTP end-of-data sequence, a bare-LF version of it and 5000 NULs.
    // Attachments built from this test base64 over all bytes and lines that would end DATA early.
    return bytes + "\r\n.\r\n" + "\n.\n" + QByteArray(5000, '\0');
}

// A fixed UTC time keeps the Date header exact.
const QDateTime kDate(QDate(2024, 12, 25), QTime(14, 3, 7), Qt::UTC);

// ---- addresses ----

TEST(MailAddress, AcceptsPlainAddressesOnly) {
    // The last good address uses the full set of special characters allowed in a plain local part.
    for (const char* good : {"suporte@example.test", "a@b", "first.last+tag@mail.example.com.br",
                             "o'neil!#$%&*/=?^_`{|}~-@x-y.example"})
        EXPECT_TRUE(platform::isValidAddress(QString::fromLatin1(good))) << good;
    // Refused: empty parts, dots at either end or doubled, hyphens at label edges, spaces, display
    // names, quoted local parts, IP literals, line breaks, commas, non-ASCII, a 65-character local
    // part and a 64-character domain label.
    const QString bad[] = {
        "",
        "suporte",
        "@example.test",
        "suporte@",
        "a@@b",
        ".a@b",
        "a.@b",
        "a..b@c",
        "a@b..c",
        "a@-b.c",
        "a@b-.c",
        "a b@c",
        "Suporte <s@example.test>",
        "\"quoted\"@example.test",
        "a@[127.0.0.1]",
        "a@b\r\nBcc: x@y",
        "s@example.test\n",
        "a,b@c",
        "jo\u00e3o@example.test",
        "a@exa\u00e7mple.test",
        QString(65, 'a') + "@b",
        "a@" + QString(64, 'b') + ".c",
    };
    for (const QString& address : bad)
        EXPECT_FALSE(platform::isValidAddress(address)) << address.toStdString();
}

// ---- composition ----

struct Composed {
    QByteArray bytes;
    Part top;
};

Composed compose(const platform::MimeContent& content) {
    // A fixed boundary keeps headers comparable; parsePart reads the whole message back.
    const QByteArray bytes = platform::composeMessage(content, kDate, "=_b0undary");
    return {bytes, parsePart(bytes)};
}

TEST(MimeMessage, SubjectAndBodyTravelEncodedAndComeBackAsTyped) {
    // Covers empty, accented and long multi-byte subjects, line breaks that try to inject headers,
    // and text that already looks like an encoded word.
    const QString subjects[] = {
        "",
        "Erro no caixa",
        "Relatório de exceção: não abre o módulo ção",
        "Linha um\r\nBcc: intruso@example.test",
        "Linha um\nX-Injected: sim\rFrom: outro@example.test",
        "=?UTF-8?B?aW50cnVzbw==?= literal",
        // Two-, three- and four-byte characters across several encoded words.
        "x" + QString(90, QChar(0x00E7)) + QString(12, QChar(0x20AC)) + "😀😀😀😀😀😀😀😀😀",
    };
    for (const QString& subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        const Composed m = compose({"suporte@example.test", subject, "Olá,\nsegue.", {}});
        // Exactly six headers in this order, so no injected Bcc, X-Injected or From became a
        // header of its own.
        EXPECT_EQ(m.top.headerNames(),
                  (std::vector<QByteArray>{"Date", "To", "Subject", "MIME-Version", "Content-Type",
                                           "Content-Transfer-Encoding"}));
        // decodeWords decodes each encoded word alone, so a word split inside a character would
        // show U+FFFD.
        EXPECT_EQ(decodeWords(m.top.header("Subject")), subject);
        EXPECT_EQ(m.top.header("To"), "suporte@example.test");
        EXPECT_EQ(m.top.header("Date"), "25 Dec 2024 14:03:07 +0000");
        for (const QByteArray& line : m.top.rawHeaderLines) {
            EXPECT_LE(line.size(), 78) << line.constData();
            // Only printable ASCII and at most 78 bytes per header line: non-ASCII must be encoded
            // and long values folded.
            for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line.constData();
        }
        EXPECT_EQ(m.top.header("Content-Type"), "text/plain; charset=UTF-8");
        // The body's LF comes back as CR LF.
        EXPECT_EQ(QString::fromUtf8(decodedBody(m.top)), "Olá,\r\nsegue.");
    }
}

TEST(MimeMessage, BodyLineBreaksBecomeCrLfAndEmptyBodyStaysEmpty) {
    // CR LF, lone LF and lone CR each become CR LF: "1\r\n2\n3\r4\n\n" gives
    // "1\r\n2\r\n3\r\n4\r\n\r\n".
    EXPECT_EQ(decodedBody(compose({"a@b", "s", "1\r\n2\n3\r4\n\n", {}}).top),
              "1\r\n2\r\n3\r\n4\r\n\r\n");
    EXPECT_EQ(decodedBody(compose({"a@b", "s", "", {}}).top), "");
}

TEST(MimeMessage, AttachmentsKeepTheirNamesAndBytesInOrder) {
    // Names cover a duplicate, quotes and semicolons, a header injection, 120 non-ASCII
    // characters, a literal percent sign and a short non-ASCII name.
    const QString names[] = {
        "erros20241225.log",
        "erros20241225.log",
        "relatório \"final\"; v2 (cópia).log",
        "quebra\r\nContent-Type: text/html.log",
        QString(120, QChar(0x00E3)) + ".log",
        "%41 não é A.log",
        "bem curto ç.log",
    };
    platform::MimeContent content{"a@b", "s", "corpo", {}};
    for (int i = 0; i < int(std::size(names)); ++i)
        content.attachments.push_back({names[i], allByteValues() + QByteArray::number(i)});
    const Composed m = compose(content);

    EXPECT_EQ(m.top.header("Content-Type"), "multipart/mixed; boundary=\"=_b0undary\"");
    const std::vector<Part> parts = subparts(m.top);
    // The text part comes first, then one part per attachment in order.
    ASSERT_EQ(parts.size(), std::size(names) + 1);
    EXPECT_EQ(parts[0].header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(decodedBody(parts[0]), "corpo");
    for (int i = 0; i < int(std::size(names)); ++i) {
        const Part& p = parts[i + 1];
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(parameter(p.header("Content-Disposition"), "filename"), names[i]);
        // parameter reads plain, quoted and RFC 2231 forms, so the name must survive both headers.
        EXPECT_EQ(parameter(p.header("Content-Type"), "name"), names[i]);
        EXPECT_TRUE(p.header("Content-Disposition").startsWith("attachment;"));
        EXPECT_EQ(p.count("Content-Type"), 1);
        // One Content-Type and three headers in all: the line break in a name added no header.
        EXPECT_EQ(p.headers.size(), 3u);
        EXPECT_EQ(decodedBody(p), allByteValues() + QByteArray::number(i));
        for (const QByteArray& line : p.rawHeaderLines) EXPECT_LE(line.size(), 78);
    }
    // Every line of the message stays within the limits of mail transport.
    for (const QByteArray& line : m.bytes.split('\n')) EXPECT_LE(line.size(), 78);
    // No line may be a lone dot, which would end SMTP DATA.
    EXPECT_FALSE(m.bytes.contains("\n.\r\n"));
}

TEST(MimeMessage, InvalidRecipientComposesNothing) {
    // A recipient carrying a header line fails the address check, so nothing is composed.
    EXPECT_TRUE(
        platform::composeMessage({"a@b\r\nBcc: c@d", "s", "b", {}}, kDate, "=_x").isEmpty());
}

TEST(MimeMessage, FreshBoundariesDiffer) {
    const QByteArray a = platform::newBoundary(), b = platform::newBoundary();
    EXPECT_TRUE(a.startsWith("=_"));
    // 34 bytes in all, counting the "=_" prefix.
    EXPECT_EQ(a.size(), 34);
    EXPECT_NE(a, b);
}

// ---- the mail program ----

class Sendmail : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = writeRecordingProgram(dir.path());
        writeBytes(dir.path() + "/logs/erros20241225.log", allByteValues());
    }
    // True once the recording script has written its standard input.
    bool ran() const { return QFile::exists(dir.path() + "/message"); }

    QTemporaryDir dir;
    QString program;
};

TEST_F(Sendmail, DefaultProgramAndOptionsFromTheCommandLine) {
    // A blank or all-space command gives the default program, with -t added.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        const platform::SendmailTransport transport(blank);
        EXPECT_EQ(transport.program(), "/usr/sbin/sendmail");
        EXPECT_EQ(transport.arguments(), QStringList{"-t"});
    }
    const platform::SendmailTransport transport(
        "\"/opt/mail tools/msmtp\" --account=\"suporte qv\" -X /tmp/log");
    EXPECT_EQ(transport.program(), "/opt/mail tools/msmtp");
    // Quotes group words and are removed; -t always comes last.
    EXPECT_EQ(transport.arguments(), (QStringList{"--account=suporte qv", "-X", "/tmp/log", "-t"}));
}

TEST_F(Sendmail, HandsTheMessageToTheProgramOnItsStandardInput) {
    const platform::SendmailTransport recording(program + " --from=x@example.test");
    platform::SendFailure failure;
    ASSERT_TRUE(recording.send({"suporte@example.test",
                                "Relatório",
                                "Corpo",
                                {{dir.path() + "/logs/erros20241225.log", "erros20241225.log"}}},
                               &failure))
        << failure.description.toStdString();
    // The command's own option comes before -t, one per line.
    EXPECT_EQ(readBytes(dir.path() + "/args"), "--from=x@example.test\n-t\n");
    const Part top = parsePart(readBytes(dir.path() + "/message"));
    EXPECT_EQ(top.header("To"), "suporte@example.test");
    EXPECT_EQ(decodeWords(top.header("Subject")), "Relatório");
    const std::vector<Part> parts = subparts(top);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(decodedBody(parts[0]), "Corpo");
    EXPECT_EQ(parameter(parts[1].header("Content-Disposition"), "filename"), "erros20241225.log");
    EXPECT_EQ(decodedBody(parts[1]), allByteValues());
}

TEST_F(Sendmail, EveryFailureIsReportedAndChecksComeBeforeTheProgram) {
    const QString log = dir.path() + "/logs/erros20241225.log";
    // exit3 reads all input, writes a reason to stderr and exits 3; slow outlasts the timeout;
    // crash kills itself with signal 9.
    writeBytes(dir.path() + "/exit3", "#!/bin/sh\ncat >/dev/null\necho 'recusado' >&2\nexit 3\n");
    writeBytes(dir.path() + "/slow", "#!/bin/sh\nexec sleep 30\n");
    writeBytes(dir.path() + "/crash", "#!/bin/sh\nkill -9 $$\n");
    // 3,000,000 bytes is more than a program that never reads can be handed before it ends.
    writeBytes(dir.path() + "/big", QByteArray(3'000'000, 'x'));
    for (const char* name : {"/exit3", "/slow", "/crash"})
        QFile::setPermissions(dir.path() + name, QFile::ReadOwner | QFile::ExeOwner);

    struct Case {
        const char* what;
        QString command;
        platform::MailMessage message;
        int status;
        const char* reason;
    };
    // 127, 126, 124 and 128 plus the signal follow the shell's conventions; 66, 67 and 74 match
    // sysexits' EX_NOINPUT, EX_NOUSER and EX_IOERR.
    const Case cases[] = {
        {"no program", dir.path() + "/absent", {"a@b", "s", "b", {}}, 127, "não foi encontrado"},
        {"no program on the path",
         "qv-no-such-mailer",
         {"a@b", "s", "b", {}},
         127,
         "qv-no-such-mailer não foi encontrado"},
        {"not executable", log, {"a@b", "s", "b", {}}, 126, "não pôde ser executado"},
        {"exit code",
         dir.path() + "/exit3",
         {"a@b", "s", "b", {}},
         3,
         "código de saída 3: recusado"},
        {"crash", dir.path() + "/crash", {"a@b", "s", "b", {}}, 128 + 9, "sinal 9"},
        {"timeout", dir.path() + "/slow", {"a@b", "s", "b", {}}, 124, "não terminou em 0.3 s"},
        {"empty recipient", program, {"", "s", "b", {}}, 67, "não é um endereço"},
        {"recipient with a header",
         program,
         {"a@b\nBcc: c@d", "s", "b", {}},
         67,
         "não é um endereço"},
        {"missing attachment",
         program,
         {"a@b", "s", "b", {{log, "x"}, {dir.path() + "/logs/absent.log", "absent.log"}}},
         66,
         "absent.log não pôde ser lido"},
        {"folder as attachment",
         program,
         {"a@b", "s", "b", {{dir.path() + "/logs", "logs"}}},
         66,
         "não pôde ser lido"},
        {"program ends without reading",
         "/bin/true",
         {"a@b", "s", "b", {{dir.path() + "/big", "big"}}},
         74,
         "/bin/true terminou sem ler a mensagem"},
        {"pipe as attachment",
         program,
         {"a@b", "s", "b", {{"/dev/stdin", "stdin"}}},
         66,
         "não pôde ser lido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the recorded message lets ran() speak for this case alone.
        QFile::remove(dir.path() + "/message");
        platform::SendmailTransport transport(c.command);
        // 300 ms makes the slow case time out, shown as "0.3 s".
        transport.setTimeout(std::chrono::milliseconds(300));
        platform::SendFailure failure;
        EXPECT_FALSE(transport.send(c.message, &failure));
        EXPECT_EQ(failure.status, c.status);
        EXPECT_TRUE(failure.description.contains(QString::fromUtf8(c.reason)))
            << failure.description.toStdString();
        // Bad recipients and unreadable attachments must be caught before the recording program
        // starts, so it never writes a message.
        if (c.command == program) {
            EXPECT_FALSE(ran());
        }
    }
}

// The message reaches a real SMTP server through msmtp, as the support window sends it.
TEST_F(Sendmail, DeliversThroughMsmtpToAnSmtpServer) {
    SmtpSink sink;
    // Port 0 means the sink could not listen.
    ASSERT_NE(sink.port(), 0);
    const platform::SendmailTransport transport(msmtpCommand(sink.port()));
    platform::SendFailure failure;
    // Lines made of a single dot must be dot-stuffed on the way and restored by the sink.
    ASSERT_TRUE(transport.send({"suporte@example.test",
                                "Ação",
                                ".\r\n.\r\nfim",
                                {{dir.path() + "/logs/erros20241225.log", "erros20241225.log"}}},
                               &failure))
        << failure.description.toStdString();
    const std::vector<ReceivedMail> mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<QByteArray>{"suporte@example.test"});
    // The envelope sender comes from msmtp's --from option.
    EXPECT_EQ(mails[0].sender, "qv@example.test");
    const Part top = parsePart(mails[0].data);
    EXPECT_EQ(decodeWords(top.header("Subject")), "Ação");
    const std::vector<Part> parts = subparts(top);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(decodedBody(parts[0]), ".\r\n.\r\nfim");
    EXPECT_EQ(decodedBody(parts[1]), allByteValues());
}

}  // namespace
