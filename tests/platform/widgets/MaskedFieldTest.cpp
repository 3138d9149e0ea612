// The masked field under the offscreen platform: typing, the empty displays, texts set from
// outside, mask changes and the validation that keeps the focus.

#include "platform/widgets/MaskedField.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::MaskedField;

namespace {

// A 9 is a place for one character, any other character is a literal, and a backslash makes the
// next character literal.
const QString kCpf = QStringLiteral("999.999.999-99");
const QString kCnpj = QStringLiteral("99.999.999/9999-99");
// In C++ this is 99999\-999, an escaped dash between five places and three places.
const QString kCep = QStringLiteral("99999\\-999");

// Sets the mask before the letter places. The letter places are the first `letters` places, which
// also take letters, while the rest take digits only.
struct Field {
    explicit Field(const QString& mask, int letters = 0) {
        field.setMask(mask);
        field.setLetterPlaces(letters);
    }
    MaskedField field;
};

TEST(MaskedField, EmptyDisplays) {
    for (const auto& [mask, shown] :
         {std::pair{kCnpj, "  .   .   /    -  "}, std::pair{kCpf, "   .   .   -  "},
          std::pair{kCep, "     -   "}, std::pair{QStringLiteral("\\9\\\\99"), "9\\  "}}) {
        Field f(mask);
        // The display shows the literals with blanks at the places, yet both values read as empty.
        EXPECT_EQ(f.field.text(), shown);
        EXPECT_EQ(f.field.rawValue(), "");
        EXPECT_EQ(f.field.formattedText(), "");
    }
}

TEST(MaskedField, TypingIntoEachMask) {
    struct Case {
        const char* name;
        QString mask;
        int letters;
        const char* typed;
        const char* raw;
        const char* formatted;
    };
    const Case cases[] = {
        {"cpf", kCpf, 0, "12345678909", "12345678909", "123.456.789-09"},
        {"cpf, literals and letters refused", kCpf, 0, "123.a-456", "123456", "123.456.   -  "},
        {"cpf, nothing beyond the last place", kCpf, 0, "123456789091", "12345678909",
         "123.456.789-09"},
        {"cnpj", kCnpj, 12, "11222333000181", "11222333000181", "11.222.333/0001-81"},
        {"cnpj letters become capitals", kCnpj, 12, "12abc34501de35", "12ABC34501DE35",
         "12.ABC.345/01DE-35"},
        {"cnpj check places take digits alone", kCnpj, 12, "12ABC34501DEXY35", "12ABC34501DE35",
         "12.ABC.345/01DE-35"},
        {"cnpj without letter places", kCnpj, 0, "1a2", "12", "12.   .   /    -  "},
        {"cep", kCep, 0, "01310100", "01310100", "01310-100"},
        {"cep partly typed", kCep, 0, "0131", "0131", "0131 -   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.mask, c.letters);
        QSignalSpy changes(&f.field, &MaskedField::rawValueChanged);
        QTest::keyClicks(&f.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.field.rawValue(), c.raw);
        EXPECT_EQ(f.field.formattedText(), c.formatted);
        EXPECT_EQ(f.field.text(), c.formatted);
        // rawValueChanged fires once per accepted character, so refused keys emit nothing.
        EXPECT_EQ(changes.count(), qsizetype(strlen(c.raw)));
    }
}

TEST(MaskedField, EditingKeepsTheCharactersTogether) {
    Field f(kCpf);
    QTest::keyClicks(&f.field, "1234");
    // The dot at index 3 is skipped, so the cursor lands at 5 after "1234".
    EXPECT_EQ(f.field.cursorPosition(), 5);  // after the typed 4
    QTest::keyClick(&f.field, Qt::Key_Backspace);
    EXPECT_EQ(f.field.text(), "123.   .   -  ");
    EXPECT_EQ(f.field.cursorPosition(), 4);        // the place after the dot
    QTest::keyClick(&f.field, Qt::Key_Backspace);  // the dot is skipped, the 3 goes
    EXPECT_EQ(f.field.rawValue(), "12");
    QTest::keyClick(&f.field, Qt::Key_Home);
    // Deleting the first place shifts the remaining characters left, so "12" becomes "2".
    QTest::keyClick(&f.field, Qt::Key_Delete);
    EXPECT_EQ(f.field.rawValue(), "2");
    QTest::keyClicks(&f.field, "1");  // typed in front of the 2
    EXPECT_EQ(f.field.rawValue(), "12");
    QTest::keyClick(&f.field, Qt::Key_End);
    QTest::keyClicks(&f.field, "345678909");
    QTest::keyClick(&f.field, Qt::Key_Home);
    // With all 11 places filled, typing overwrites the character at the cursor instead of
    // inserting.
    QTest::keyClicks(&f.field, "5");  // full: overwrites
    EXPECT_EQ(f.field.formattedText(), "523.456.789-09");
    // Indexes 4 to 7 hold three places and one dot. The characters after them shift left, so 789
    // and 09 move into the freed places.
    f.field.setSelection(4, 4);  // "456." : three places
    QTest::keyClick(&f.field, Qt::Key_Delete);
    EXPECT_EQ(f.field.formattedText(), "523.789.09 -  ");
    f.field.selectAll();
    QTest::keyClicks(&f.field, "9");
    EXPECT_EQ(f.field.rawValue(), "9");
    f.field.selectAll();
    // A refused key neither replaces nor clears the selection.
    QTest::keyClicks(&f.field, "x");  // refused: the selection stays
    EXPECT_EQ(f.field.rawValue(), "9");
}

TEST(MaskedField, CnpjLetterPushedIntoACheckPlaceIsRefused) {
    Field f(kCnpj, 12);
    QTest::keyClicks(&f.field, "12ABC34501DE");
    QTest::keyClick(&f.field, Qt::Key_Home);
    // Inserting at the front would push the E from place 12 into place 13, which takes digits
    // only, so the whole insertion is refused.
    QTest::keyClicks(&f.field, "9");  // would push the E into place 13
    EXPECT_EQ(f.field.rawValue(), "12ABC34501DE");
}

TEST(MaskedField, TextsSetFromOutside) {
    struct Case {
        const char* name;
        QString mask;
        int letters;
        const char* text;
        const char* raw;
    };
    const Case cases[] = {
        {"cnpj formatted", kCnpj, 12, "11.222.333/0001-81", "11222333000181"},
        {"cnpj bare", kCnpj, 12, "11222333000181", "11222333000181"},
        {"cnpj partly", kCnpj, 12, "11.222", "11222"},
        {"cnpj alphanumeric, lower case", kCnpj, 12, "12.abc.345/01de-35", "12ABC34501DE35"},
        {"cpf with blanks around", kCpf, 0, " 123.456.789-09 ", "12345678909"},
        {"cpf too long", kCpf, 0, "123456789091234", "12345678909"},
        {"cep formatted", kCep, 0, "01310-100", "01310100"},
        {"empty", kCep, 0, "", ""},
        {"the empty display", kCnpj, 12, "  .   .   /    -  ", ""},
        // A literal 9: a text laid out as the mask is read at the places.
        {"digit literal, laid out", "\\999", 0, "912", "12"},
        {"digit literal, bare", "\\999", 0, "12", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.mask, c.letters);
        // Typing "7" first shows that the setter replaces earlier content rather than adding to
        // it.
        QTest::keyClicks(&f.field, "7");
        f.field.setFormattedText(QString::fromLatin1(c.text));
        EXPECT_EQ(f.field.rawValue(), c.raw);
        Field g(c.mask, c.letters);
        g.field.setText(QString::fromLatin1(c.text));  // QLineEdit's own setter does the same
        EXPECT_EQ(g.field.rawValue(), c.raw);
        // Both setters parse the same way, so their displays match.
        EXPECT_EQ(g.field.text(), f.field.text());
    }
}

TEST(MaskedField, MaskChangeKeepsTheCharactersThatFit) {
    Field f(kCnpj, 12);
    QTest::keyClicks(&f.field, "12345678909");
    QSignalSpy changes(&f.field, &MaskedField::rawValueChanged);
    // The 11 characters fit the CPF mask, so the raw value is unchanged and no signal fires.
    f.field.setMask(kCpf);
    EXPECT_EQ(f.field.formattedText(), "123.456.789-09");
    EXPECT_EQ(changes.count(), 0);
    f.field.setMask(kCnpj);
    // The 11 characters now fill the first 11 of CNPJ's 14 places.
    EXPECT_EQ(f.field.formattedText(), "12.345.678/909 -  ");
    QTest::keyClick(&f.field, Qt::Key_End);
    QTest::keyClicks(&f.field, "123");
    f.field.setMask(kCpf);  // the last three places are dropped
    EXPECT_EQ(f.field.rawValue(), "12345678909");
    // Three typed characters emit three signals, and dropping them on the mask change emits one
    // more, giving 4.
    EXPECT_EQ(changes.count(), 4);

    f.field.setMask(kCnpj);
    f.field.setFormattedText("12.ABC.345/01DE-35");
    f.field.setMask(kCpf);  // the letter places stay until changed
    // Twelve letter places still apply, so the letters survive the mask change and the first 11
    // characters remain.
    EXPECT_EQ(f.field.rawValue(), "12ABC34501D");
    f.field.setLetterPlaces(0);  // kept up to the first letter
    // Without letter places, the characters are kept only up to the first letter, which leaves
    // "12".
    EXPECT_EQ(f.field.formattedText(), "12 .   .   -  ");
    f.field.setMask(kCep);
    EXPECT_EQ(f.field.formattedText(), "12   -   ");
    f.field.setMask(QString());
    EXPECT_EQ(f.field.text(), "");
    EXPECT_EQ(f.field.rawValue(), "");
}

// A dialog with the field, another field and a default OK button, shown and active.
struct Window : ::testing::Test {
    // The dialog is shown and activated before the field takes focus, so focus changes go through
    // the window system, and "123" gives the field content.
    Window() {
        auto* layout = new QVBoxLayout(&dialog);
        field = new MaskedField;
        field->setMask(kCpf);
        other = new QLineEdit;
        ok = new QPushButton(QStringLiteral("&OK"));
        ok->setDefault(true);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        // Counts every validation and answers with `allow`, which each case sets.
        field->setValidation([this] {
            ++checks;
            return allow;
        });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, "123");
    }

    QDialog dialog;
    MaskedField* field;
    QLineEdit* other;
    QPushButton* ok;
    bool allow = false;
    int checks = 0;
};

TEST_F(Window, AFailingValidationKeepsTheFocusAndRefusesTheClick) {
    QSignalSpy clicks(ok, &QPushButton::clicked);
    // Tab, a click on the other field, a click on OK and Return each run the validation once and
    // leave the focus in the field.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(checks, 1);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(checks, 2);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(checks, 3);
    QTest::keyClick(field, Qt::Key_Return);  // the default button
    EXPECT_EQ(checks, 4);
    // After Alt+O, a refused validation must also stop the button's delayed click.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_O, Qt::AltModifier);  // the mnemonic
    QTest::qWait(150);  // the button's animated click would have come
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(field->rawValue(), "123");

    // Once the validation passes the focus leaves once, checked once.
    allow = true;
    // Passing once moves the focus away, so the later click on OK runs no check.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(other->hasFocus());
    const int afterLeaving = checks;
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(checks, afterLeaving);
}

TEST_F(Window, APassingValidationLetsTabAndTheClickThrough) {
    allow = true;
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(checks, 1);
    field->setFocus(Qt::OtherFocusReason);
    // The mnemonic clicks OK through an animation, so the click arrives only after waiting.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }));  // an animated click
    EXPECT_EQ(checks, 2);
    // The click accepted and hid the dialog, so it is shown and activated again before the next
    // click.
    dialog.show();  // accepted by the click
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(checks, 3);
}

// The validation shows a real message box (another window takes the focus meanwhile): the box is
// no focus change to check, and the field has the focus again after it.
TEST_F(Window, AMessageBoxShownByTheValidation) {
    field->setValidation([this] {
        ++checks;
        // The timer fires inside the box's own event loop and closes it, so the validation returns
        // without blocking.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        QMessageBox::warning(&dialog, QStringLiteral("Erro!"), QStringLiteral("Incorreto"));
        return false;
    });
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The message box taking focus does not count as a focus change, so the validation runs only
    // once.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(clicks.count(), 0);
    // The dialog is reactivated, as a window manager would do, before the field's focus is
    // checked.
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(field->hasFocus());
}

}  // namespace
