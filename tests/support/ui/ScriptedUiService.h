#pragma once
// The UI service of tests, benchmarks and the launcher's probe build: it answers for the person.

#include "platform/ui/UiService.h"

#include <QString>

#include <deque>
#include <vector>

namespace platform {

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
