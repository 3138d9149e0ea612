#pragma once
// A one-line field typed under a mask: in the mask, 9 is one digit place, a backslash makes the
// next character literal, and any other character is a literal that the field shows and the user
// never types. The first letterPlaces() digit places also take capital letters (a typed
// lower-case letter becomes its capital). An empty field shows the literals with blanks in the
// places ("  .   .   /    -  ").
//
// rawValue() is the typed characters alone; formattedText() the characters merged into the mask.
// A validation step runs before the focus leaves the field and can keep the focus in it.

#include <QLineEdit>

#include <functional>

namespace platform {

class MaskedField : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedField(QWidget* parent = nullptr);

    const QString& mask() const;
    // Changes the mask; the typed characters are kept, from the first place on, as far as they fit.
    void setMask(const QString& mask);
    int letterPlaces() const;
    void setLetterPlaces(int places);

    QString rawValue() const;
    QString formattedText() const;
    // Takes a text with or without the mask's literals: its characters that fit the places, in
    // order, fill them.
    void setFormattedText(const QString& text);

    // Runs before the focus leaves the field (to another widget of the window, or by a click on a
    // button); false keeps the focus in the field and the click does not happen.
    void setValidation(std::function<bool()> validation);

signals:
    void rawValueChanged();
};

}  // namespace platform
