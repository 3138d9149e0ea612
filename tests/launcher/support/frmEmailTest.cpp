/*
 * Drives the support e-mail window through its widgets as a user would, then checks what reaches
 * the mail program. Typed text goes in as synthetic key events, attachments come from a queued
 * file-dialog answer, and sending is a click on Enviar. For each test the fixture writes the
 * launcher's qv.ini naming the support recipient, a workstation file naming a different one, and
 * two error logs with one name in different folders. Delivery is observed either through msmtp
 * feeding a loopback SMTP sink or through a recording program that leaves its message and
 * arguments in the temporary folder. Failures are observed through the recorded message boxes, the
 * day's error log and captured standard error.
 */
#include "launcher/core/ErrorLog.h"
#include "launcher/support/frmEmail.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace mail_test;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Recipient written into the launcher's qv.ini by SetUp; the Para label and the SMTP envelope
// recipients are compared with it.
const QString kSupport = QStringLiteral("suporte@example.test");

// The tail is 300 bytes stepping by 7 from seed and truncated to char, for example 'a' (97) gives
// 97, 104, 111 and so on. Logs with different seeds therefore have the same size but different
// bytes, so each received attachment can be matched to the file it came from.
QByteArray logBytes(char seed) {
    QByteArray bytes = "[Erro]\r\nData=25/12/2024\r\nDescri\xE7\xE3o=falha\r\n";
    for (int i = 0; i < 300; ++i) bytes += char(seed + i * 7);
    return bytes;
}

// Item texts in row order, so a whole attachment list can be compared in one expectation.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// One key event per character: QTest::keyClicks cannot type lower-case accented letters.
void type(QWidget* widget, const QString& text) {
    // A newline becomes a Return click so the multi-line body gets a paragraph break. Every other
    // character travels only in the event text, with Key_unknown as the key, as a press followed
    // by a release.
    for (QChar ch : text) {
        if (ch == QChar('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// What is written to standard error (descriptor 2) while the object lives.
class CapturedStandardError {
public:
    // stdio is flushed first so output buffered before the capture does not land in the file. A
    // duplicate of descriptor 2 is kept for restoring, then descriptor 2 is pointed at the
    // temporary file.
    CapturedStandardError() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    // Flushes what was written during the capture into the file, then puts the saved descriptor
    // back as 2 and closes the duplicate.
    ~CapturedStandardError() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    // Flushes first so the read sees everything written so far, then reads the file by name and
    // decodes it with the local 8-bit codec.
    QString text() {
        std::fflush(stderr);
        return QString::fromLocal8Bit(readBytes(file_.fileName()));
    }

private:
    QTemporaryFile file_;
    // Duplicate of the original descriptor 2, put back by the destructor.
    int saved_ = -1;
};

// One launcher test context per test. SetUp lays out the ini files and the logs that the helpers
// and tests rely on.
class SupportEmail : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(t.ctx.programFolder + "/qv.ini",
                   "[Conexao]\r\nBanco=Access\r\n[Email]\r\nZired=" + kSupport.toLatin1() + "\r\n");
        // Start-up chose a workstation file; the recipient still comes from the launcher's qv.ini.
        t.ctx.strArquivoINI = t.suiteRoot + "/ESTACAO.ini";
        writeBytes(t.ctx.strArquivoINI, "[Email]\r\nZired=outro@example.test\r\n");
        // Same file name, different content: fill attaches both, and the delivery test tells them
        // apart by their seeds.
        writeBytes(t.suiteRoot + "/erros20241225.log", logBytes('a'));
        writeBytes(t.suiteRoot + "/copia/erros20241225.log", logBytes('z'));
    }

    // ASSERT inside a void helper fails the test but returns only from this helper.
    void useProgram(const QString& command) {
        ASSERT_TRUE(t.settings.setValue(qv::mailsetting::Application, qv::mailsetting::Section,
                                        qv::mailsetting::Programa, command));
    }
    // Writes the recording program into the temporary folder and makes it the mail program. The
    // path is returned for callers that want it.
    QString useRecordingProgram() {
        const QString program = writeRecordingProgram(t.dir.path());
        useProgram(program);
        return program;
    }
    // The recording program leaves a message file beside itself when it runs. Its absence shows
    // the window never started the mail program.
    bool recordingProgramRan() const { return QFile::exists(t.dir.path() + "/message"); }

    // Each call builds a new window from the same context, so the recipient is read again at every
    // opening.
    std::unique_ptr<qv::frmEmail> open() {
        auto window = std::make_unique<qv::frmEmail>(t.ctx);
        window->show();
        return window;
    }
    // The queued answer is what the next file dialog returns; an empty answer is taken as a
    // cancelled dialog.
    void attach(qv::frmEmail& w, const QString& chosen) {
        t.ui.queueFileName(chosen);
        QTest::mouseClick(w.cmdAnexar, Qt::LeftButton);
    }
    // Subject, body and the two logs of the same name from different folders.
    void fill(qv::frmEmail& w) {
        // The sender typed here must not appear anywhere in the delivered mail.
        type(w.txtDe, "gerente@loja.example");
        // Accented letters plus a dash outside Latin-1, so the Subject header has to be encoded;
        // tests read it back through decodeWords.
        type(w.txtAssunto, "Relatório de exceção — caixa não abre");
        // The \n breaks typed here are expected to arrive as CRLF in the sent text part.
        type(w.txtBody, "Olá, suporte!\nSegue o log de ontem.\n\nAté já.");
        attach(w, t.suiteRoot + "/erros20241225.log");
        attach(w, t.suiteRoot + "/copia/erros20241225.log");
    }
    void send(qv::frmEmail& w) { QTest::mouseClick(w.cmdEnviar, Qt::LeftButton); }

    // The one box expected for every failed send whatever the cause: the same text, no icon, Ok
    // only, titled QV-K7.
    const platform::BoxRecord kFailureBox{"Erro no envio do e-mail! Tente novamente!",
                                          platform::BoxIcon::None, platform::BoxButtons::Ok,
                                          platform::BoxAnswer::Ok, "QV-K7"};

    testing_support::LauncherTestContext t;
};

TEST_F(SupportEmail, OpensWithItsTextsAndTheRecipientOfTheLaunchersOwnFile) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Suporte Técnico por e-Mail");
    EXPECT_EQ(w->Label1->text(), "Para:");
    EXPECT_EQ(w->Label2->text(), "De:");
    EXPECT_EQ(w->Label4->text(), "Assunto:");
    EXPECT_EQ(w->Label5->text(), "Anexos:");
    EXPECT_EQ(w->cmdAnexar->text(), "Anexar");
    EXPECT_EQ(w->cmdEnviar->text(), "Enviar");
    EXPECT_EQ(w->cmdCancelar->text(), "Cancelar");
    // Each of the three buttons must carry an icon.
    for (QPushButton* b : {w->cmdAnexar, w->cmdEnviar, w->cmdCancelar})
        EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(w->lblPara->text(), kSupport);
    EXPECT_TRUE(w->txtDe->text().isEmpty());
    EXPECT_TRUE(w->txtAssunto->text().isEmpty());
    EXPECT_TRUE(w->txtBody->toPlainText().isEmpty());
    EXPECT_EQ(w->lstAnexos->count(), 0);

    // Cancelar closes; a new opening reads the recipient again and starts empty.
    fill(*w);
    QTest::mouseClick(w->cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // Rewritten after the first window closed; the second window must show the new address, so the
    // recipient is not kept between openings.
    writeBytes(t.ctx.programFolder + "/qv.ini", "[Email]\r\nZired=novo@example.test\r\n");
    auto again = open();
    EXPECT_EQ(again->lblPara->text(), "novo@example.test");
    EXPECT_TRUE(again->txtAssunto->text().isEmpty());
    EXPECT_EQ(again->lstAnexos->count(), 0);
    // Neither opening, filling nor cancelling shows any box.
    EXPECT_TRUE(t.ui.boxes().empty());
}

// The whole road: the window, msmtp as the mail program, an SMTP server on loopback.
TEST_F(SupportEmail, RealDeliveryWithTwoLogsOfTheSameName) {
    SmtpSink sink;
    // A zero port stops the test before any window opens.
    ASSERT_NE(sink.port(), 0);
    useProgram(msmtpCommand(sink.port()));
    auto w = open();
    fill(*w);

    // One record per Anexar click; the first gives the dialog's title, its starting folder (the
    // program folder) and the filter for error logs.
    ASSERT_EQ(t.ui.dialogs().size(), 2u);
    EXPECT_EQ(t.ui.dialogs()[0].title, "Selecione os arquivos a serem enviados...");
    EXPECT_EQ(t.ui.dialogs()[0].folder, t.ctx.programFolder);
    EXPECT_EQ(t.ui.dialogs()[0].filter, "Arquivos de Erro (erros*.log)");
    EXPECT_EQ(entries(w->lstAnexos), (QStringList{t.suiteRoot + "/erros20241225.log",
                                                  t.suiteRoot + "/copia/erros20241225.log"}));
    // The first entry is selected before sending; after the send the current row must be the last,
    // as checked at the end.
    w->lstAnexos->setCurrentRow(0);
    send(*w);

    EXPECT_TRUE(t.ui.boxes().empty());
    const std::vector<ReceivedMail> mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    // The envelope holds only kSupport: neither the workstation file's address nor the typed
    // sender becomes a recipient.
    EXPECT_EQ(mails[0].recipients, std::vector<QByteArray>{kSupport.toLatin1()});
    EXPECT_FALSE(mails[0].data.contains("gerente"));  // the sender field is not used
    const Part top = parsePart(mails[0].data);
    EXPECT_EQ(top.header("To"), kSupport.toLatin1());
    EXPECT_EQ(decodeWords(top.header("Subject")), "Relatório de exceção — caixa não abre");
    // Expected order: the text part first, then one part per attachment in list order.
    const std::vector<Part> parts = subparts(top);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(QString::fromUtf8(decodedBody(parts[0])),
              "Olá, suporte!\r\nSegue o log de ontem.\r\n\r\nAté já.");
    // Seeds in list order: the log in the suite root was written with 'a', the copia one with 'z';
    // both keep the bare file name.
    const char seeds[] = {'a', 'z'};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(parameter(parts[i + 1].header("Content-Disposition"), "filename"),
                  "erros20241225.log");
        EXPECT_EQ(decodedBody(parts[i + 1]), logBytes(seeds[i]));
    }

    // The window stays open with its contents; the selection ends on the last entry.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAssunto->text(), "Relatório de exceção — caixa não abre");
    EXPECT_EQ(w->lstAnexos->count(), 2);
    EXPECT_EQ(w->lstAnexos->currentRow(), 1);
}

TEST_F(SupportEmail, WithoutAttachmentsSubjectAndBodyOnly) {
    SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    useProgram(msmtpCommand(sink.port()));
    auto w = open();
    type(w->txtAssunto, "Dúvida");
    type(w->txtBody, "Como emito a nota?");
    send(*w);

    EXPECT_TRUE(t.ui.boxes().empty());
    const std::vector<ReceivedMail> mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    const Part top = parsePart(mails[0].data);
    // With no attachment the message is a single text part, not multipart.
    EXPECT_EQ(top.header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(decodeWords(top.header("Subject")), "Dúvida");
    EXPECT_EQ(QString::fromUtf8(decodedBody(top)), "Como emito a nota?");
}

// The mail program reads the recipients from the headers (-t): a line break typed or pasted into
// the subject must neither add a header nor a recipient.
TEST_F(SupportEmail, LineBreakInTheSubjectAddsNoHeader) {
    SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    useProgram(msmtpCommand(sink.port()));
    auto w = open();
    // Mixes CRLF and a bare LF. setText is used because Return typed into a line edit does not
    // insert a break.
    const QString subject = "Ajuda\r\nBcc: intruso@example.test\nX-Extra: sim";
    w->txtAssunto->setText(subject);
    // Confirms the line edit kept the breaks, so they really reach the send.
    ASSERT_EQ(w->txtAssunto->text(), subject);
    send(*w);

    EXPECT_TRUE(t.ui.boxes().empty());
    const std::vector<ReceivedMail> mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<QByteArray>{kSupport.toLatin1()});
    const Part top = parsePart(mails[0].data);
    EXPECT_EQ(top.count("Bcc"), 0);
    EXPECT_EQ(top.count("X-Extra"), 0);
    EXPECT_EQ(top.count("Subject"), 1);
    // The whole subject, breaks included, comes back from one Subject header, so the breaks are
    // carried inside it and not dropped.
    EXPECT_EQ(decodeWords(top.header("Subject")), subject);
}

TEST_F(SupportEmail, RecipientMissingOrInvalidFailsWithTheBox) {
    struct Case {
        const char* what;
        std::optional<QByteArray> qvIni;  // nothing: no qv.ini at all
        QString shown;
    };
    // Expected Para label per case: empty when the key or the file is missing; otherwise the value
    // as written, even when it is not a bare address.
    const Case cases[] = {
        {"no Zired key", QByteArray("[Email]\r\nOutra=x@example.test\r\n"), ""},
        {"no qv.ini", std::nullopt, ""},
        {"not an address",
         QByteArray("[Email]\r\nZired=Suporte T\xE9"
                    "cnico\r\n"),
         "Suporte Técnico"},
        {"display form", QByteArray("[Email]\r\nZired=Suporte <s@example.test>\r\n"),
         "Suporte <s@example.test>"},
    };
    // One recording program serves every case, and it must never run, because each recipient here
    // is refused before sending.
    useRecordingProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.ui.clear();
        // Each case starts from only its own qv.ini, or from none.
        QFile::remove(t.ctx.programFolder + "/qv.ini");
        if (c.qvIni) writeBytes(t.ctx.programFolder + "/qv.ini", *c.qvIni);
        auto w = open();
        EXPECT_EQ(w->lblPara->text(), c.shown);
        fill(*w);
        send(*w);
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        EXPECT_EQ(t.ui.boxes()[0], kFailureBox);
        EXPECT_FALSE(recordingProgramRan());
        EXPECT_TRUE(w->isVisible());
        // The attachments stay listed after the refused send.
        EXPECT_EQ(w->lstAnexos->count(), 2);
    }
}

TEST_F(SupportEmail, SendFailuresShowTheBoxAndKeepTheContents) {
    // A mail program that reads the whole message and then exits with status 75.
    writeBytes(t.dir.path() + "/refuse", "#!/bin/sh\ncat >/dev/null\nexit 75\n");
    // Owner read and execute only, so the script can be started.
    QFile::setPermissions(t.dir.path() + "/refuse", QFile::ReadOwner | QFile::ExeOwner);
    const QString second = t.suiteRoot + "/copia/erros20241225.log";
    struct Case {
        const char* what;
        std::function<void()> fault;
    };
    const Case cases[] = {
        {"attachment deleted after it was listed", [&] { QFile::remove(second); }},
        {"attachment turned into a folder",
         [&] {
             QFile::remove(second);
             QDir().mkpath(second);
         }},
        {"no mail program", [&] { useProgram(t.dir.path() + "/absent/sendmail"); }},
        {"mail program refuses", [&] { useProgram(t.dir.path() + "/refuse"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.ui.clear();
        // Undoes the previous case's fault: removes a folder left in the log's place, then writes
        // the log again.
        QDir(second).removeRecursively();
        writeBytes(second, logBytes('z'));
        // Installed before the fault, so the program cases replace it. In the attachment cases it
        // stays, and the check at the end shows it never ran.
        useRecordingProgram();
        auto w = open();
        fill(*w);
        // Snapshot taken before the fault, compared after the send to show the failure removed no
        // entry.
        const QStringList listed = entries(w->lstAnexos);
        c.fault();
        send(*w);
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        EXPECT_EQ(t.ui.boxes()[0], kFailureBox);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(entries(w->lstAnexos), listed);
        EXPECT_EQ(w->txtAssunto->text(), "Relatório de exceção — caixa não abre");
        EXPECT_EQ(w->txtBody->toPlainText(), "Olá, suporte!\nSegue o log de ontem.\n\nAté já.");
        EXPECT_FALSE(recordingProgramRan());
    }
}

// The box alone says nothing of why: the cause, with the program tried, goes to the day's error log
// and to standard error, where the workstation's administrator looks for it.
TEST_F(SupportEmail, TheCauseOfAFailureGoesToTheDaysLogAndStandardError) {
    // Besides status 75, the script writes a reason to its standard error; the expected texts
    // require that reason after the status.
    writeBytes(t.dir.path() + "/refuse", "#!/bin/sh\ncat >/dev/null\necho recusado >&2\nexit 75\n");
    QFile::setPermissions(t.dir.path() + "/refuse", QFile::ReadOwner | QFile::ExeOwner);
    // No permissions are set on this script; the case expecting 126 relies on it not being
    // startable as a program.
    writeBytes(t.dir.path() + "/plain", "#!/bin/sh\nexit 0\n");
    const QString second = t.suiteRoot + "/copia/erros20241225.log";
    const QString absent = t.dir.path() + "/absent/sendmail";
    struct Case {
        const char* what;
        std::function<void()> fault;
        int status;
        QStringList said;
    };
    // Each case pairs a fault with the status expected after the entry's name and with phrases
    // both outputs must contain. The statuses are 127 for a missing program, 126 for one that
    // cannot run, the program's own code when it refuses, and 66 for an unreadable attachment.
    const Case cases[] = {
        {"no mail program",
         [&] { useProgram(absent); },
         127,
         {"O programa de e-mail " + absent + " não foi encontrado.", "msmtp-mta",
          t.settings.filePath("QV-K7")}},
        {"the default program missing",
         [&] { useProgram(""); },
         QFile::exists("/usr/sbin/sendmail") ? -1 : 127,
         {"/usr/sbin/sendmail não foi encontrado."}},
        {"not a program",
         [&] { useProgram(t.dir.path() + "/plain"); },
         126,
         {t.dir.path() + "/plain não pôde ser executado"}},
        {"refused",
         [&] { useProgram(t.dir.path() + "/refuse"); },
         75,
         {"/refuse terminou com o código de saída 75: recusado"}},
        {"attachment gone",
         [&] { QFile::remove(second); },
         66,
         {"O anexo " + second + " não pôde ser lido."}},
    };
    // Counts only the cases that run, so each run writes to a log of its own day; the second case
    // that runs expects day 02 in its entry.
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.status < 0) continue;  // a sendmail program is installed here
        t.ui.clear();
        t.clock.set(QDateTime(QDate(2025, 1, ++day), QTime(9, 30, 0)));
        writeBytes(second, logBytes('z'));
        useRecordingProgram();
        auto w = open();
        fill(*w);
        c.fault();
        // Capture starts after the fault and just before the click, so only what the send prints
        // is read.
        CapturedStandardError standardError;
        send(*w);
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        EXPECT_EQ(t.ui.boxes()[0], kFailureBox);

        // The day's log is decoded as windows-1252 before the expected text is compared.
        const QString log =
            QStringDecoder("windows-1252")(readBytes(qv::errorLogPath(t.ctx, t.clock.now())));
        // The day is padded to two digits and the status follows the entry name; for example, day
        // 3 and status 126 end in =QV-K7.frmEmail.Enviar 126: after the time.
        const QString entry = QStringLiteral("%1/01/2025 09:30:00=QV-K7.frmEmail.Enviar %2: ")
                                  .arg(day, 2, 10, QChar('0'))
                                  .arg(c.status);
        // The entry must be the first line under [Erros] of a log that is new for this day.
        EXPECT_TRUE(log.startsWith("[Erros]\r\n" + entry)) << log.toStdString();
        const QString line = "QV-K7.frmEmail.Enviar " + QString::number(c.status) + ": ";
        const QString printed = standardError.text();
        // Standard error gets the same text without the date and time prefix.
        EXPECT_TRUE(printed.startsWith(line)) << printed.toStdString();
        for (const QString& words : c.said) {
            EXPECT_TRUE(log.contains(words)) << words.toStdString() << "\n" << log.toStdString();
            EXPECT_TRUE(printed.contains(words)) << words.toStdString();
        }
    }
}

TEST_F(SupportEmail, AttachmentListEditing) {
    auto w = open();
    // Delete on an empty list, and a cancelled dialog: nothing happens.
    QTest::keyClick(w->lstAnexos, Qt::Key_Delete);
    // The cancelled dialog is still recorded as one dialog, but nothing is added to the list.
    attach(*w, QString());
    EXPECT_EQ(w->lstAnexos->count(), 0);
    EXPECT_EQ(t.ui.dialogs().size(), 1u);

    // These files are never created; listing them does not require them to exist.
    for (const char* name : {"/a/erros1.log", "/b/erros2.log", "/c/erros3.log", "/d/erros4.log"})
        attach(*w, t.suiteRoot + name);
    ASSERT_EQ(w->lstAnexos->count(), 4);

    // Delete with no entry selected does nothing; with one, removes it.
    w->lstAnexos->clearSelection();
    QTest::keyClick(w->lstAnexos, Qt::Key_Delete);
    EXPECT_EQ(w->lstAnexos->count(), 4);
    w->lstAnexos->setCurrentRow(1);
    QTest::keyClick(w->lstAnexos, Qt::Key_Delete);
    EXPECT_EQ(entries(w->lstAnexos),
              (QStringList{t.suiteRoot + "/a/erros1.log", t.suiteRoot + "/c/erros3.log",
                           t.suiteRoot + "/d/erros4.log"}));

    // A double click (press, release, press as double click) removes the entry under the pointer.
    QListWidget* list = w->lstAnexos;
    // Centre of the third entry in viewport coordinates, where both clicks land.
    const QPoint at = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(entries(list),
              (QStringList{t.suiteRoot + "/a/erros1.log", t.suiteRoot + "/c/erros3.log"}));
    // No removal, either by key or by double click, asks for confirmation.
    EXPECT_TRUE(t.ui.boxes().empty());
}

// A chosen name without a separator (a file of the working folder) is sent under its whole text.
TEST_F(SupportEmail, EntryWithoutSeparatorIsAttachedUnderItsWholeText) {
    const QString previous = QDir::currentPath();
    // The working folder is changed so the bare name resolves to the suite root's log. It is
    // restored before any assertion can return early.
    ASSERT_TRUE(QDir::setCurrent(t.suiteRoot));
    useRecordingProgram();
    auto w = open();
    attach(*w, "erros20241225.log");
    send(*w);
    QDir::setCurrent(previous);

    EXPECT_TRUE(t.ui.boxes().empty());
    // What the window piped to the recording program: the text part plus one attachment.
    const std::vector<Part> parts = subparts(parsePart(readBytes(t.dir.path() + "/message")));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parameter(parts[1].header("Content-Disposition"), "filename"), "erros20241225.log");
    EXPECT_EQ(decodedBody(parts[1]), logBytes('a'));
    // The program gets -t alone, so the recipients come from the headers.
    EXPECT_EQ(readBytes(t.dir.path() + "/args"), "-t\n");
}

}  // namespace
