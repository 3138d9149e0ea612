#pragma once
// Everything a window asks of the person in front of it: message boxes, the mouse pointer and file
// or folder dialogs. Windows receive one UiService and never call QMessageBox or QFileDialog
// themselves, so that another service can answer for the person (a test's scripted one, or a
// host program's own).
//
// Thread: the GUI thread: boxes, dialogs and the pointer are shown there.

#include "platform/Export.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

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
    explicit UiService(const QString& programTitle);
    virtual ~UiService();
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    const QString& programTitle() const;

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
    struct Private;
    const std::unique_ptr<Private> d;
};

// The real service: QMessageBox, QFileDialog and the application's override cursor.
class PLATFORM_EXPORT QtUiService final : public UiService {
public:
    explicit QtUiService(const QString& programTitle);
    ~QtUiService() override;

    MousePointer pointer() const override;
    void setPointer(MousePointer pointer) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& title, const QString& folder) override;

protected:
    BoxAnswer show(const BoxRecord& box) override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

}  // namespace platform
