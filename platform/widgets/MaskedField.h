#pragma once
// A one-line field typed under a mask: in the mask, 9 is one digit place, a backslash makes the
// next character literal, and any other character is a literal that the field shows and the user
// never types. The first letterPlaces() digit places also take capital letters (a typed
// lower-case letter becomes its capital). An empty field shows the literals with blanks in the
// places ("  .   .   /    -  ").
//
// The typed characters always fill the places from the first one on, without gaps: typing inserts
// at the cursor's place (overwriting there when the field is full), Backspace and Delete remove a
// character and close the gap, and a character that does not fit its place is refused.
// rawValue() is the typed characters alone; formattedText() the characters merged into the mask.
// A validation step runs before the focus leaves the field and can keep the focus in it.

#include <QLineEdit>
#include <QVector>

#include <functional>

namespace platform {

class MaskedField : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedField(QWidget* parent = nullptr);
    ~MaskedField() override;

    const QString& mask() const;
    // Changes the mask. The typed characters are kept, from the first place on, as far as they
    // fit: up to the last place of the new mask, and up to the first character that the new
    // place does not take (a letter in a digit place). The rest is dropped.
    void setMask(const QString& mask);
    int letterPlaces() const;
    // Changes which places take letters; the typed characters are kept as setMask() keeps them.
    void setLetterPlaces(int places);
    // The number of places of the mask.
    int places() const;

    // The mask's widest text in the font: every place holding the widest character it may take (a
    // digit, or in the first letterPlaces places also a capital letter), the literals as they are.
    static QString widestText(const QString& mask, int letterPlaces, const QFont& font);

    QString rawValue() const;
    // The characters merged into the mask, with blanks in the places not typed yet; the empty text
    // when nothing is typed.
    QString formattedText() const;
    // Takes a text with or without the mask's literals: its characters that fit the places, in
    // order, fill them (other characters are skipped). A text laid out exactly as the mask is read
    // place by place, so that literals that are digits are not taken for typed characters.
    // QLineEdit::setText() does the same.
    void setFormattedText(const QString& text);

    // Runs before the focus leaves the field (to another widget of the window by Tab, a click or
    // a shortcut, or by a click on a button); false keeps the focus in the field and the click or
    // shortcut does not happen. Enter, which may press a window's default button, is refused too.
    // The focus going to another window (a message box shown by the validation) runs nothing.
    void setValidation(std::function<bool()> validation);

signals:
    void rawValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fits(QChar c, int place) const;
    QChar fitted(QChar c, int place) const;
    // The raw characters that fit from the first place on, stopping at the first that does not.
    QString fittingPrefix(const QString& raw) const;
    // The place a display position falls before.
    int placeAt(int position) const;
    int positionOf(int place) const;
    // The selected places [first, last), clamped to the typed characters.
    std::pair<int, int> selectedPlaces() const;
    void typeCharacter(QChar c);
    void removePlaces(int first, int last);
    void show(const QString& raw, int cursorPlace);
    void adoptText(const QString& text);
    bool mayLeave();
    void stopWatching();
    void approveLeaving();

    QString mask_;
    QString display_;         // the literals with blanks in the places
    QVector<int> positions_;  // display position of each place
    int letterPlaces_ = 0;
    QString raw_;
    bool showing_ = false;
    std::function<bool()> validation_;
    bool validating_ = false;
    bool watching_ = false;
    // A focus change already approved (by Tab or a shortcut) is not validated again.
    bool leaveApproved_ = false;
    // A refused focus change also refuses the mouse press that caused it.
    bool refusingPress_ = false;
};

}  // namespace platform
