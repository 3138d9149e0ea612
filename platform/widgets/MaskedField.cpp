/*
 * Keeps the typed characters in raw_ and shows them merged into a display text built from the
 * mask; positions_ maps each place to its display position. Every change, whether typed, deleted
 * or adopted from outside text, goes through show(). show() sets the line edit's text under the
 * showing_ flag, so the textChanged handler adopts only texts set by others, such as setText or a
 * paste. Key presses are turned into edits of places. While a validation is set and the field has
 * focus, an application-wide event filter and the focus handlers run it before the focus leaves,
 * and swallow the click or shortcut it refuses.
 */
#include "platform/widgets/MaskedField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}
bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

}  // namespace

MaskedField::MaskedField(QWidget* parent) : QLineEdit(parent) {
    // Without the showing_ check, show()'s own setText() would come back here and be parsed again.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_) adoptText(text);
    });
}

MaskedField::~MaskedField() {
    // Removes the application-wide filter if it is still installed.
    stopWatching();
}

const QString& MaskedField::mask() const {
    return mask_;
}

void MaskedField::setMask(const QString& mask) {
    mask_ = mask;
    display_.clear();
    positions_.clear();
    // The mask "99.9\9" gives the display "  . 9" and positions [0, 1, 3]: three places, with the
    // escaped 9 shown as a literal. A lone trailing backslash is shown as it is.
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == QLatin1Char('\\') && i + 1 < mask.size()) {
            display_ += mask[++i];
        } else if (mask[i] == QLatin1Char('9')) {
            positions_.append(int(display_.size()));
            display_ += QLatin1Char(' ');
        } else {
            display_ += mask[i];
        }
    }
    // The display has changed, so the kept characters are shown again with the cursor after the
    // last of them.
    const QString kept = fittingPrefix(raw_);
    show(kept, int(kept.size()));
}

QString MaskedField::widestText(const QString& mask, int letterPlaces, const QFont& font) {
    const QFontMetricsF metrics(font);
    const auto widest = [&](bool letters) {
        QChar best = QLatin1Char('0');
        const auto consider = [&](char c) {
            // Ties keep the earlier character, starting from '0'.
            if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(best))
                best = QLatin1Char(c);
        };
        for (char c = '1'; c <= '9'; ++c) consider(c);
        if (letters)
            for (char c = 'A'; c <= 'Z'; ++c) consider(c);
        return best;
    };
    QString text;
    int place = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // Walks the mask exactly as setMask() does, so each literal lands where the field shows
        // it.
        if (mask[i] == QLatin1Char('\\') && i + 1 < mask.size())
            text += mask[++i];
        else if (mask[i] == QLatin1Char('9'))
            text += widest(place++ < letterPlaces);
        else
            text += mask[i];
    }
    return text;
}

int MaskedField::letterPlaces() const {
    return letterPlaces_;
}

void MaskedField::setLetterPlaces(int places) {
    letterPlaces_ = places;
    const QString kept = fittingPrefix(raw_);
    show(kept, int(kept.size()));
}

int MaskedField::places() const {
    return int(positions_.size());
}

QString MaskedField::rawValue() const {
    return raw_;
}

QString MaskedField::formattedText() const {
    return raw_.isEmpty() ? QString() : text();
}

void MaskedField::setFormattedText(const QString& text) {
    adoptText(text);
}

void MaskedField::setValidation(std::function<bool()> validation) {
    validation_ = std::move(validation);
    if (!validation_) {
        stopWatching();
    } else if (hasFocus() && !watching_) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

bool MaskedField::fits(QChar c, int place) const {
    // Places out of range take nothing, so a full field refuses typing at its end.
    if (place < 0 || place >= places()) return false;
    return isAsciiDigit(c) || (place < letterPlaces_ && isAsciiLetter(c));
}

QChar MaskedField::fitted(QChar c, int place) const {
    // toUpper() leaves digits unchanged, so only letters are altered.
    return place < letterPlaces_ ? c.toUpper() : c;
}

QString MaskedField::fittingPrefix(const QString& raw) const {
    QString kept;
    // Stops at the first misfit rather than skipping it, so the kept characters stay at the places
    // they had.
    for (int i = 0; i < raw.size() && fits(raw[i], i); ++i) kept += fitted(raw[i], i);
    return kept;
}

int MaskedField::placeAt(int position) const {
    int place = 0;
    while (place < places() && positions_[place] < position) ++place;
    return place;
}

int MaskedField::positionOf(int place) const {
    // Past the last place, the cursor goes to the end of the display.
    return place < places() ? positions_[place] : int(display_.size());
}

std::pair<int, int> MaskedField::selectedPlaces() const {
    const int typed = int(raw_.size());
    const int first = std::min(placeAt(selectionStart()), typed);
    const int last = std::min(placeAt(selectionEnd()), typed);
    return {first, last};
}

void MaskedField::typeCharacter(QChar c) {
    QString raw = raw_;
    // Clamped so that typing past the typed characters appends at the first empty place, keeping
    // the places free of gaps.
    int place = std::min(placeAt(cursorPosition()), int(raw.size()));
    if (hasSelectedText()) {
        const auto [first, last] = selectedPlaces();
        // A selection is replaced: its typed characters are removed and the new character lands at
        // its first place.
        raw.remove(first, last - first);
        place = first;
    }
    if (!fits(c, place)) return;
    // Overwriting happens only when the field is full; otherwise the later characters shift right
    // by one place.
    if (raw.size() < places())
        raw.insert(place, fitted(c, place));
    else
        raw[place] = fitted(c, place);
    // A letter pushed on into a place that takes digits alone refuses the character.
    if (fittingPrefix(raw) != raw) return;
    show(raw, place + 1);
}

void MaskedField::removePlaces(int first, int last) {
    if (first >= last) return;
    show(QString(raw_).remove(first, last - first), first);
}

void MaskedField::show(const QString& raw, int cursorPlace) {
    QString shown = display_;
    // raw never holds more than places() characters, so each character has a position.
    for (int i = 0; i < raw.size(); ++i) shown[positions_[i]] = raw[i];
    // Compared before raw_ is replaced, so the signal fires only for a real change and not for a
    // cursor move or a re-show.
    const bool changed = raw != raw_;
    raw_ = raw;
    showing_ = true;
    setText(shown);
    // Set after setText(), which moves the cursor to the end.
    setCursorPosition(positionOf(cursorPlace));
    showing_ = false;
    if (changed) emit rawValueChanged();
}

void MaskedField::adoptText(const QString& text) {
    // A text laid out as the mask is read at the places; any other text character by character.
    bool laidOut = text.size() == display_.size();
    // A text is laid out when it has the display's length and every literal matches. The
    // characters at the places are not compared.
    for (int i = 0, place = 0; laidOut && i < display_.size(); ++i) {
        if (place < places() && positions_[place] == i)
            ++place;
        else
            laidOut = text[i] == display_[i];
    }
    QString candidates;
    // With the display "  . 9", the text "12.39" is laid out and yields "123", and its literal 9
    // is not read as typed. The text "12.3" is not laid out; its '.' is skipped, and it also gives
    // "123".
    if (laidOut)
        for (const int position : positions_) candidates += text[position];
    else
        candidates = text;

    QString raw;
    for (const QChar c : candidates) {
        // Unlike fittingPrefix(), a misfit here is skipped and the next character is tried at the
        // same place. This is how the blanks of a laid-out text are passed over.
        if (raw.size() == places()) break;
        if (fits(c, int(raw.size()))) raw += fitted(c, int(raw.size()));
    }
    show(raw, int(raw.size()));
}

void MaskedField::keyPressEvent(QKeyEvent* event) {
    // A read-only field keeps the line edit's own handling, including selection and copying.
    if (isReadOnly()) return QLineEdit::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The key is accepted so that Enter does not reach a default button while the value is
        // refused.
        if (!mayLeave()) return event->accept();
        return QLineEdit::keyPressEvent(event);
    }
    // Shift and the keypad flag are ignored, so keypad digits and letters typed with Shift still
    // count as typing.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        if (hasSelectedText()) {
            const auto [first, last] = selectedPlaces();
            removePlaces(first, last);
        } else {
            const int place = std::min(placeAt(cursorPosition()), int(raw_.size()));
            if (key == Qt::Key_Backspace)
                removePlaces(place - 1, place);
            else
                removePlaces(place, place + 1);
        }
        return event->accept();
    }
    const QString typed = event->text();
    // Every character must be printable, so control characters fall through to the line edit.
    const bool printable = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(),
                                                           [](QChar c) { return c.isPrint(); });
    if (printable && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        for (const QChar c : typed) typeCharacter(c);
        return event->accept();
    }
    QLineEdit::keyPressEvent(event);  // moving, selecting, copying, pasting (then adopted)
}

bool MaskedField::mayLeave() {
    // A validation that moves the focus itself, for example by showing a message box, calls back
    // here; validating_ lets that inner leave through.
    if (!validation_ || validating_) return true;
    validating_ = true;
    const bool ok = validation_();
    validating_ = false;
    return ok;
}

void MaskedField::stopWatching() {
    if (!watching_) return;
    if (qApp) qApp->removeEventFilter(this);
    watching_ = false;
}

void MaskedField::approveLeaving() {
    leaveApproved_ = true;
    // The approval lasts until the event loop next turns, so only the focus change caused by the
    // current event skips validation.
    QTimer::singleShot(0, this, [this] { leaveApproved_ = false; });
}

void MaskedField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (validation_ && !watching_) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

void MaskedField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!validation_ || validating_) return;
    // The widget receiving the focus is already the focus widget when focusOutEvent() runs.
    const QWidget* next = QApplication::focusWidget();
    // The focus went to another window (a message box, another program): nothing to check, and
    // the field gets it back when the window returns.
    if (!next || next->window() != window() || !isVisible()) return;
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            break;
        // Window activation, popups and other reasons do not run the validation.
        default:
            return;
    }
    if (leaveApproved_ || mayLeave()) {
        leaveApproved_ = false;
        stopWatching();
        return;
    }
    // The press that moved the focus must not reach its widget (a button would be clicked).
    if (event->reason() == Qt::MouseFocusReason) {
        refusingPress_ = true;
        // The flag is cleared on the next turn of the event loop. Until then, the filter swallows
        // presses on other widgets of the window.
        QTimer::singleShot(0, this, [this] { refusingPress_ = false; });
    }
    // The leave was refused: the focus is taken back, and the filter stays installed.
    setFocus(Qt::OtherFocusReason);
}

bool MaskedField::focusNextPrevChild(bool next) {
    if (!mayLeave()) return true;
    approveLeaving();
    // Approved here so that the focus-out caused by this Tab does not run the validation a second
    // time.
    return QLineEdit::focusNextPrevChild(next);
}

bool MaskedField::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::Shortcut)
        return QLineEdit::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only other widgets of this window are guarded; a click in the field itself or in another
    // window passes.
    if (!widget || widget == this || widget->window() != window())
        return QLineEdit::eventFilter(watched, event);
    // A press or double-click is swallowed only right after a refused focus change.
    if (type != QEvent::Shortcut) return refusingPress_;
    // A shortcut (a button's mnemonic) would move the focus and click at once: ask first.
    if (!hasFocus()) return false;
    if (!mayLeave()) return true;
    approveLeaving();
    // Approved, so the focus-out caused by the shortcut does not run the validation again.
    return false;
}

}  // namespace platform
