#pragma once
// Everything a window asks of the person in front of it: message boxes, the mouse pointer and file
// or folder dialogs. Windows receive one UiService and never call QMessageBox or QFileDialog
// themselves, so that a scripted service can answer for the person in tests.

#include "platform/Export.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

enum class BoxIcon { None, Stop, Exclamation, Question, Information };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };
// The screen-wide pointer, numbered as the classic pointer codes (0 default, 11 hourglass).
enum class MousePointer { Default = 0, Hourglass = 11 };

// One message box as it was shown: the text exactly as given (line breaks included), the title as
// shown (an empty title is replaced by the program's title).
struct BoxRecord {
    QString text;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer defaultButton = BoxAnswer::Ok;
    QString title;

    bool operator==(const BoxRecord&) const = default;
};

class PLATFORM_EXPORT UiService {
public:
    explicit UiService(QString programTitle) : programTitle_(std::move(programTitle)) {}
    virtual ~UiService() = default;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    const QString& programTitle() const { return programTitle_; }

    // Shows a modal box and returns the button chosen. Without a default button the first button
    // (OK or Yes) is the default.
    BoxAnswer message(const QString& text, BoxIcon icon = BoxIcon::None,
                      BoxButtons buttons = BoxButtons::Ok, const QString& title = {},
                      std::optional<BoxAnswer> defaultButton = std::nullopt);

    virtual MousePointer pointer() const = 0;
    virtual void setPointer(MousePointer pointer) = 0;

    // A file to open; an empty text when the person cancels.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // An existing folder; an empty text when the person cancels.
    virtual QString folderName(QWidget* parent, const QString& title, const QString& folder) = 0;

protected:
    virtual BoxAnswer show(const BoxRecord& box) = 0;

private:
    QString programTitle_;
};

// The real service: QMessageBox, QFileDialog and the application's override cursor.
class PLATFORM_EXPORT QtUiService final : public UiService {
public:
    using UiService::UiService;
    ~QtUiService() override;

    MousePointer pointer() const override;
    void setPointer(MousePointer pointer) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& title, const QString& folder) override;

protected:
    BoxAnswer show(const BoxRecord& box) override;

private:
    MousePointer pointer_ = MousePointer::Default;
};

// The scripted service: answers boxes and dialogs from queues (a box with nothing queued gets its
// default button, a dialog with nothing queued is cancelled) and records every box and dialog.
// When a record file is given, each box is also appended to it as one line (title, icon number,
// text with line breaks escaped), so that a test can read what another process showed.
class ScriptedUiService final : public UiService {
public:
    struct DialogRecord {
        QString kind;  // "file" or "folder"
        QString title;
        QString folder;
        QString filter;
    };

    explicit ScriptedUiService(QString programTitle, QString recordFile = {});

    void queueAnswer(BoxAnswer answer) { answers_.push_back(answer); }
    // An empty text cancels the dialog.
    void queueFileName(const QString& name) { fileNames_.push_back(name); }

    const std::vector<BoxRecord>& boxes() const { return boxes_; }
    const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
    void clear() {
        boxes_.clear();
        dialogs_.clear();
    }
    // Every pointer value set, in order.
    const std::vector<MousePointer>& pointerHistory() const { return pointerHistory_; }

    MousePointer pointer() const override { return pointer_; }
    void setPointer(MousePointer pointer) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& title, const QString& folder) override;

    // The line format of the record file, and its reading back.
    static QString encodeRecord(const BoxRecord& box);
    static std::vector<BoxRecord> readRecordFile(const QString& path);

protected:
    BoxAnswer show(const BoxRecord& box) override;

private:
    QString nextFileName();

    QString recordFile_;
    std::deque<BoxAnswer> answers_;
    std::deque<QString> fileNames_;
    std::vector<BoxRecord> boxes_;
    std::vector<DialogRecord> dialogs_;
    std::vector<MousePointer> pointerHistory_;
    MousePointer pointer_ = MousePointer::Default;
};

}  // namespace platform
