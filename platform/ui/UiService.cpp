#include "platform/ui/UiService.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

BoxAnswer UiService::message(const QString& text, BoxIcon icon, BoxButtons buttons,
                             const QString& title, std::optional<BoxAnswer> defaultButton) {
    BoxRecord box;
    box.text = text;
    box.icon = icon;
    box.buttons = buttons;
    box.defaultButton =
        defaultButton.value_or(buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok);
    box.title = title.isEmpty() ? programTitle_ : title;
    return show(box);
}

// ---- the real service ----

QtUiService::~QtUiService() {
    if (pointer_ != MousePointer::Default && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

BoxAnswer QtUiService::show(const BoxRecord& box) {
    QMessageBox dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    // Lines are joined by a carriage return alone; the widget breaks lines on line feeds.
    QString shown = box.text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
    dialog.setText(shown);
    switch (box.icon) {
        case BoxIcon::None: dialog.setIcon(QMessageBox::NoIcon); break;
        case BoxIcon::Stop: dialog.setIcon(QMessageBox::Critical); break;
        case BoxIcon::Exclamation: dialog.setIcon(QMessageBox::Warning); break;
        case BoxIcon::Question: dialog.setIcon(QMessageBox::Question); break;
        case BoxIcon::Information: dialog.setIcon(QMessageBox::Information); break;
    }
    if (box.buttons == BoxButtons::YesNo) {
        QPushButton* yes = dialog.addButton(QMessageBox::Yes);
        QPushButton* no = dialog.addButton(QMessageBox::No);
        yes->setText(QStringLiteral("&Sim"));
        no->setText(QStringLiteral("&Não"));
        dialog.setDefaultButton(box.defaultButton == BoxAnswer::No ? no : yes);
        dialog.setEscapeButton(no);
        dialog.exec();
        return dialog.clickedButton() == yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    dialog.addButton(QMessageBox::Ok);
    dialog.exec();
    return BoxAnswer::Ok;
}

MousePointer QtUiService::pointer() const { return pointer_; }

void QtUiService::setPointer(MousePointer pointer) {
    if (pointer == pointer_) return;
    if (pointer_ != MousePointer::Default) QGuiApplication::restoreOverrideCursor();
    if (pointer == MousePointer::Hourglass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pointer_ = pointer;
}

QString QtUiService::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtUiService::folderName(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

// ---- the scripted service ----

ScriptedUiService::ScriptedUiService(QString programTitle, QString recordFile)
    : UiService(std::move(programTitle)), recordFile_(std::move(recordFile)) {}

namespace {
QString escaped(QString text) {
    return text.replace(QChar('\\'), QLatin1String("\\\\"))
        .replace(QChar('\r'), QLatin1String("\\r"))
        .replace(QChar('\n'), QLatin1String("\\n"))
        .replace(QChar('\t'), QLatin1String("\\t"));
}

QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar('\\') && i + 1 < text.size()) {
            const QChar c = text[++i];
            out += c == QChar('r') ? QChar('\r') : c == QChar('n') ? QChar('\n')
                 : c == QChar('t') ? QChar('\t') : c;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

QString ScriptedUiService::encodeRecord(const BoxRecord& box) {
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(escaped(box.title))
        .arg(int(box.icon))
        .arg(int(box.buttons))
        .arg(int(box.defaultButton))
        .arg(escaped(box.text));
}

std::vector<BoxRecord> ScriptedUiService::readRecordFile(const QString& path) {
    std::vector<BoxRecord> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return boxes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(QChar('\t'));
        if (parts.size() != 5) continue;
        boxes.push_back({unescaped(parts[4]), BoxIcon(parts[1].toInt()),
                         BoxButtons(parts[2].toInt()), BoxAnswer(parts[3].toInt()),
                         unescaped(parts[0])});
    }
    return boxes;
}

BoxAnswer ScriptedUiService::show(const BoxRecord& box) {
    boxes_.push_back(box);
    if (!recordFile_.isEmpty()) {
        QFile file(recordFile_);
        if (file.open(QIODevice::Append)) file.write((encodeRecord(box) + '\n').toUtf8());
    }
    BoxAnswer answer = box.defaultButton;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    return answer;
}

void ScriptedUiService::setPointer(MousePointer pointer) {
    pointer_ = pointer;
    pointerHistory_.push_back(pointer);
}

QString ScriptedUiService::nextFileName() {
    if (fileNames_.empty()) return {};
    QString name = fileNames_.front();
    fileNames_.pop_front();
    return name;
}

QString ScriptedUiService::openFileName(QWidget*, const QString& title, const QString& folder,
                                        const QString& filter) {
    dialogs_.push_back({QStringLiteral("file"), title, folder, filter});
    return nextFileName();
}

QString ScriptedUiService::folderName(QWidget*, const QString& title, const QString& folder) {
    dialogs_.push_back({QStringLiteral("folder"), title, folder, {}});
    return nextFileName();
}

}  // namespace platform
