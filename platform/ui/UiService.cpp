/*
 * Implements the base service's message() and the Qt-backed service. message() fills a BoxRecord,
 * settling the default button and the title, then hands it to the virtual show(); QtUiService's
 * show() turns that record into a QMessageBox. QtUiService also keeps track of at most one
 * application override cursor for the hourglass pointer, popping it when the pointer changes and
 * when the service is destroyed.
 */
#include "platform/ui/UiService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

struct UiService::Private {
    QString programTitle;
};

UiService::UiService(const QString& programTitle)
    : d(std::make_unique<Private>(Private{programTitle})) {}

UiService::~UiService() = default;

const QString& UiService::programTitle() const {
    return d->programTitle;
}

BoxAnswer UiService::message(const QString& text, BoxIcon icon, BoxButtons buttons,
                             const QString& title, std::optional<BoxAnswer> defaultButton) {
    BoxRecord box;
    box.text = text;
    box.icon = icon;
    box.buttons = buttons;
    // Without an explicit default, a Yes/No box defaults to Yes and an OK box to OK; message(t,
    // Question, YesNo) records Yes.
    box.defaultButton =
        defaultButton.value_or(buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok);
    // The record holds the title as shown, so the program title replaces an empty one before
    // show() sees it.
    box.title = title.isEmpty() ? d->programTitle : title;
    return show(box);
}

// ---- the real service ----

struct QtUiService::Private {
    MousePointer pointer = MousePointer::Default;
};

QtUiService::QtUiService(const QString& programTitle)
    : UiService(programTitle), d(std::make_unique<Private>()) {}

QtUiService::~QtUiService() {
    // The service pushes at most one override cursor, so a single restore undoes it; the restore
    // is skipped when no application object exists any more.
    if (d->pointer != MousePointer::Default && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

BoxAnswer QtUiService::show(const BoxRecord& box) {
    QMessageBox dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    // Lines are joined by a carriage return alone; the widget breaks lines on line feeds.
    QString shown = box.text;
    // CR LF is folded first and lone CR second, so a CR LF pair becomes one line feed, not two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
    dialog.setText(shown);
    switch (box.icon) {
        case BoxIcon::None:
            dialog.setIcon(QMessageBox::NoIcon);
            break;
        case BoxIcon::Stop:
            dialog.setIcon(QMessageBox::Critical);
            break;
        case BoxIcon::Exclamation:
            dialog.setIcon(QMessageBox::Warning);
            break;
        case BoxIcon::Question:
            dialog.setIcon(QMessageBox::Question);
            break;
        case BoxIcon::Information:
            dialog.setIcon(QMessageBox::Information);
            break;
    }
    if (box.buttons == BoxButtons::YesNo) {
        QPushButton* yes = dialog.addButton(QMessageBox::Yes);
        QPushButton* no = dialog.addButton(QMessageBox::No);
        yes->setText(QStringLiteral("&Sim"));
        no->setText(QStringLiteral("&Não"));
        // Only an explicit No default makes No the default button, and Escape answers No.
        dialog.setDefaultButton(box.defaultButton == BoxAnswer::No ? no : yes);
        dialog.setEscapeButton(no);
        dialog.exec();
        // Anything but a click on Yes reads as No.
        return dialog.clickedButton() == yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    dialog.addButton(QMessageBox::Ok);
    dialog.exec();
    // An OK box answers Ok however it was closed.
    return BoxAnswer::Ok;
}

MousePointer QtUiService::pointer() const {
    return d->pointer;
}

void QtUiService::setPointer(MousePointer pointer) {
    if (pointer == d->pointer) return;
    // The current override is popped before a new one may be pushed, so this service never holds
    // more than one entry on the cursor stack.
    if (d->pointer != MousePointer::Default) QGuiApplication::restoreOverrideCursor();
    // Only Hourglass pushes a cursor; switching back to Default just leaves the earlier one
    // popped.
    if (pointer == MousePointer::Hourglass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    d->pointer = pointer;
}

QString QtUiService::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtUiService::folderName(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

}  // namespace platform
