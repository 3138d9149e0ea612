// The quick registration window: filled from DadosAux on every opening, the document checked when
// the user leaves its field, stored on OK, nothing stored when closed otherwise.

#include "common/WindowPlacement.h"
#include "platform/widgets/MaskedField.h"
#include "selector/shared/SharedState_p.h"
#include "selector/validation/Validation.h"
#include "selector/windows/frmClientes.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using brelux::AuxData;
using brelux::frmClientes;
using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRecord;
using platform::MousePointer;

namespace {

// Types text character by character (QTest::keyClicks aborts on accented lower-case letters).
void type(QWidget* widget, const QString& text) {
    // Only key presses are sent, each carrying the character as its text with Key_unknown, so the
    // field inserts exactly that character, accented capitals included.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The error box the window is expected to raise: the given text, an exclamation icon, an OK button
// answered with OK, and the title "Erro!".
BoxRecord erro(const char* text) {
    return {QString::fromUtf8(text), BoxIcon::Exclamation, BoxButtons::Ok, platform::BoxAnswer::Ok,
            QStringLiteral("Erro!")};
}

// A fully filled record. CNPJ holds a 14-character CPF, so it opens under Física. Cep is stored as
// the integer 1310100 and shows as "01310-100" once the mask pads the leading zero.
AuxData completo() {
    AuxData d;
    d.Nome = QStringLiteral("JOSÉ DA SILVA");
    d.CNPJ = QStringLiteral("123.456.789-09");
    d.InsEst = QStringLiteral("12.345.678-9");
    d.Ender = QStringLiteral("AV. PAULISTA, 1000");
    d.Bairro = QStringLiteral("BELA VISTA");
    d.Cidade = QStringLiteral("SÃO PAULO");
    d.UF = QStringLiteral("SP");
    d.Fone = QStringLiteral("(11) 3000-0000");
    d.Cep = 1310100;
    return d;
}

// Every test starts from cleared shared state with the scripted UI installed. Message boxes and
// the mouse pointer are therefore recorded instead of shown, until a test removes the service
// itself.
class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        brelux::resetShared();
        brelux::setUi(&ui);
    }
    void TearDown() override { brelux::setUi(nullptr); }

    // A new window, shown and active, as the control opens it.
    std::unique_ptr<frmClientes> opened() {
        auto window = std::make_unique<frmClientes>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Types the raw value into the document field under the person kind (0 Física, 1 Jurídica),
    // then presses the key (Tab or Enter) to leave it.
    void leaveDocument(frmClientes& window, int kind, const QString& raw, Qt::Key key) {
        // The option is clicked first so the field already has the right mask when the raw
        // characters are typed into it.
        QTest::mouseClick(window.optDocto[kind], Qt::LeftButton);
        window.tdbNumDocto->setFocus();
        window.tdbNumDocto->setFormattedText(QString());
        type(window.tdbNumDocto, raw);
        QTest::keyClick(window.tdbNumDocto, key);
    }

    // Records every message box and the current pointer for the tests to compare against.
    platform::ScriptedUiService ui{QStringLiteral("Anfitrião")};
};

// Checks the visible design: captions, tooltips, length limits, the masked CEP, the fixed list of
// states, the order of focus, and the size and position of the window.
TEST_F(Registration, FieldsCaptionsLimitsAndTabOrder) {
    auto window = opened();
    EXPECT_EQ(window->windowTitle(), "Cadastro de Clientes");
    EXPECT_EQ(window->fraDocto->title(), "Pessoa");
    EXPECT_EQ(window->optDocto[0]->text(), "Física");
    EXPECT_EQ(window->optDocto[0]->toolTip(), "selecione se o documento for CPF");
    EXPECT_EQ(window->optDocto[1]->text(), "Jurídica");
    EXPECT_EQ(window->optDocto[1]->toolTip(), "selecione se o documento for CNPJ");
    EXPECT_EQ(window->cmdOK->text(), "OK");
    QStringList captions;
    for (const QLabel* label : window->Label1) captions << label->text();
    EXPECT_EQ(captions, (QStringList{"Nome", "Documento", "Inscrição Estadual/R.G.", "Logradouro",
                                     "Bairro", "CEP", "Cidade", "UF", "Fone"}));

    // The limits are each field's maxLength, so typing beyond them is refused by QLineEdit itself.
    const struct {
        QLineEdit* field;
        int limit;
    } limits[] = {{window->tdbNome, 50},   {window->tdbIERG, 20},   {window->tdbEnder, 40},
                  {window->tdbBairro, 20}, {window->tdbCidade, 30}, {window->tdbFone, 15}};
    for (const auto& l : limits)
        EXPECT_EQ(l.field->maxLength(), l.limit) << l.field->objectName().toStdString();
    EXPECT_EQ(window->TdbCEP->mask(), brelux::kCepMask);
    // Not editable, so only a code from the list can be chosen.
    EXPECT_FALSE(window->cmbUF->isEditable());
    QStringList ufs;
    for (int i = 0; i < window->cmbUF->count(); ++i) ufs << window->cmbUF->itemText(i);
    EXPECT_EQ(ufs, brelux::stateCodes());

    // The chain of focus from the name to OK.
    const QList<QWidget*> order{window->tdbNome,     window->fraDocto,    window->optDocto[1],
                                window->optDocto[0], window->tdbNumDocto, window->tdbIERG,
                                window->tdbEnder,    window->tdbBairro,   window->TdbCEP,
                                window->tdbCidade,   window->cmbUF,       window->tdbFone,
                                window->cmdOK};
    // Each widget must hand focus straight to the next one. Jurídica comes before Física in the
    // chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i - 1]->nextInFocusChain(), order[i]) << i;

    // The design's size, wider where the default font needs it for the longest values.
    QWidget probe;
    // Compared in twips with a 15-twip tolerance, about one pixel at 96 dpi. The width may grow
    // past the design's 6810 twips; the height may not.
    EXPECT_GE(common::pixelsToTwips(probe, window->width()), 6810 - 15);
    EXPECT_NEAR(common::pixelsToTwips(probe, window->height()), 3585, 15);
    const QRect screen = window->screen()->geometry();
    const QRect frame = window->frameGeometry();
    // Centred across the screen within 2 pixels; vertically centred, then raised by 1000 twips.
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 2);
    EXPECT_NEAR(frame.top() - screen.top(),
                (screen.height() - frame.height()) / 2 - common::twipsToPixels(probe, 1000), 2);
}

// The room a one-line field gives its text: its contents inside the frame, less its text margins
// and the two pixels a QLineEdit keeps clear on each side. The text shows whole, unscrolled, when
// its advance and the cursor's pixel fit.
bool showsWhole(const QLineEdit& field) {
    // Rebuilds the style option the way QLineEdit builds it for painting, so the style reports the
    // same contents rectangle the text is drawn in.
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const int room = contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
    // The advance is rounded up and one pixel is added for the cursor after the last character.
    return std::ceil(QFontMetricsF(field.font()).horizontalAdvance(field.text())) + 1 <= room;
}

bool showsWhole(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.currentText = box.currentText();
    // The rectangle of the combo box's text area, where the current item is drawn.
    const QRect edit = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, &box);
    // The item's text is drawn one pixel inside the edit field on each side.
    return std::ceil(QFontMetricsF(box.font()).horizontalAdvance(box.currentText())) <=
           edit.width() - 2;
}

// Every field shows the longest value it takes whole at the default font, and every caption its
// text: the new CNPJ with letters (the widest letter in every letter place among them), a name,
// an address and a city at their limits in capitals, as the suite writes them.
TEST_F(Registration, EveryFieldShowsItsLongestValueWhole) {
    // Each field is tried with its widest plausible values. The repeated 8s, Ws and Ms fill every
    // place with a broad glyph.
    auto window = opened();
    const struct {
        QLineEdit* field;
        int kind;  // the person kind for the document field, -1 for the others
        QStringList values;
    } cases[] = {
        {window->tdbNome, -1, {"MARIA APARECIDA DA CONCEIÇÃO GUIMARÃES DE MEDEIROS"}},
        {window->tdbNumDocto, 0, {"123.456.789-09", "888.888.888-88"}},
        {window->tdbNumDocto,
         1,
         {"11.222.333/0001-81", "12.ABC.345/01DE-35", "WW.WWW.WWW/WWWW-88", "MM.MMM.MMM/MMMM-00"}},
        {window->tdbIERG, -1, {"MG-12.345.678 SSP/MG", "123.456.789.012-3456"}},
        {window->tdbEnder, -1, {"AV. PRESIDENTE JUSCELINO KUBITSCHEK 1909"}},
        {window->tdbBairro, -1, {"JARDIM DAS OLIVEIRAS", "VILA SÃO JOSÉ OPERÁ"}},
        {window->TdbCEP, -1, {"01310-100", "88888-888"}},
        {window->tdbCidade, -1, {"SÃO JOSÉ DO VALE DO RIO PRETO", "VILA BELA DA SANTÍSSIMA TRIND"}},
        {window->tdbFone, -1, {"(11) 98765-4321", "(88) 88888-8888"}},
    };
    for (const auto& c : cases) {
        // Selecting the person kind first gives the document field the mask each value is written
        // for.
        if (c.kind >= 0) QTest::mouseClick(window->optDocto[c.kind], Qt::LeftButton);
        for (const QString& value : c.values) {
            c.field->setText(value);
            EXPECT_TRUE(showsWhole(*c.field))
                << c.field->objectName().toStdString() << " " << c.field->text().toStdString()
                << " in " << c.field->width() << " px";
        }
    }
    for (int i = 0; i < window->cmbUF->count(); ++i) {
        window->cmbUF->setCurrentIndex(i);
        EXPECT_TRUE(showsWhole(*window->cmbUF)) << window->cmbUF->currentText().toStdString();
    }
    // A label whose preferred width exceeds its actual width would have its caption clipped.
    for (const QLabel* label : window->Label1)
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    for (const QRadioButton* option : window->optDocto) {
        EXPECT_LE(option->sizeHint().width(), option->width()) << option->text().toStdString();
        EXPECT_TRUE(window->fraDocto->rect().contains(option->geometry()));
    }
    // Still the design's rows: nothing overlaps, everything inside the window.
    const QList<QWidget*> controls{window->tdbNome, window->fraDocto,  window->tdbNumDocto,
                                   window->tdbIERG, window->tdbEnder,  window->tdbBairro,
                                   window->TdbCEP,  window->tdbCidade, window->cmbUF,
                                   window->tdbFone, window->cmdOK};
    // Every control must lie inside the window and overlap no other, so widening fields cannot
    // push the rows into each other.
    for (QWidget* a : controls) {
        EXPECT_TRUE(window->rect().contains(a->geometry())) << a->objectName().toStdString();
        for (QWidget* b : controls) {
            if (a == b) continue;
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " " << b->objectName().toStdString();
        }
    }
}

// The hourglass set before opening must be back to the default pointer once the window is active.
TEST_F(Registration, ActivationFillsEveryFieldFromDadosAux) {
    brelux::shared().DadosAux = completo();
    ui.setPointer(MousePointer::Hourglass);
    auto window = opened();
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
    EXPECT_EQ(window->tdbNome->text(), "JOSÉ DA SILVA");
    // The stored 14-character document selects Física.
    EXPECT_TRUE(window->optDocto[0]->isChecked());
    EXPECT_EQ(window->tdbNumDocto->formattedText(), "123.456.789-09");
    EXPECT_EQ(window->tdbIERG->text(), "12.345.678-9");
    EXPECT_EQ(window->tdbEnder->text(), "AV. PAULISTA, 1000");
    EXPECT_EQ(window->tdbBairro->text(), "BELA VISTA");
    EXPECT_EQ(window->TdbCEP->formattedText(), "01310-100");
    EXPECT_EQ(window->tdbCidade->text(), "SÃO PAULO");
    EXPECT_EQ(window->cmbUF->currentText(), "SP");
    EXPECT_EQ(window->tdbFone->text(), "(11) 3000-0000");
    // Filling the window raises no message box.
    EXPECT_TRUE(ui.boxes().empty());
}

// The stored document's length (blanks at the ends aside) picks the person kind and the mask:
// 14 characters or fewer is a CPF.
TEST_F(Registration, ReopensAsCpfOrCnpjByTheLengthOfTheStoredDocument) {
    // The third case has 18 characters with its blanks but 14 without them, so it still opens as a
    // CPF. The letter case is 18 characters, a CNPJ.
    const struct {
        const char* stored;
        int kind;
        const QString& mask;
        const char* shown;
    } cases[] = {
        {"", 0, brelux::kCpfMask, ""},
        {"123.456.789-09", 0, brelux::kCpfMask, "123.456.789-09"},
        {"  123.456.789-09  ", 0, brelux::kCpfMask, "123.456.789-09"},
        {"11.222.333/0001-81", 1, brelux::kCnpjMask, "11.222.333/0001-81"},
        {"AB.12C.D34/0001-84", 1, brelux::kCnpjMask, "AB.12C.D34/0001-84"},
    };
    // Reset per case, so only the document differs between openings.
    for (const auto& c : cases) {
        brelux::resetShared();
        brelux::shared().DadosAux.CNPJ = QString::fromUtf8(c.stored);
        auto window = opened();
        EXPECT_TRUE(window->optDocto[c.kind]->isChecked()) << c.stored;
        EXPECT_FALSE(window->optDocto[1 - c.kind]->isChecked()) << c.stored;
        EXPECT_EQ(window->tdbNumDocto->mask(), c.mask) << c.stored;
        // An empty stored document leaves the field with no raw value at all.
        if (*c.shown)
            EXPECT_EQ(window->tdbNumDocto->formattedText(), c.shown) << c.stored;
        else
            EXPECT_TRUE(window->tdbNumDocto->rawValue().isEmpty());
    }
}

// Only an exact, upper-case code selects a state. Empty, lower-case and unknown codes leave the
// list with no current item (-1).
TEST_F(Registration, FirstOpeningShowsTheKeyAsTheNameAndNoState) {
    const struct {
        const char* uf;
        int index;
    } cases[] = {{"", -1}, {"sp", -1}, {"XX", -1}, {"TO", 26}, {"AC", 0}};
    for (const auto& c : cases) {
        brelux::resetShared();
        brelux::shared().DadosAux.Nome = QStringLiteral("MARIA");  // the key, copied by the search
        brelux::shared().DadosAux.UF = QString::fromUtf8(c.uf);
        auto window = opened();
        EXPECT_EQ(window->tdbNome->text(), "MARIA");
        // With no stored document the window opens as Física with the CPF mask.
        EXPECT_TRUE(window->optDocto[0]->isChecked());
        EXPECT_EQ(window->tdbNumDocto->mask(), brelux::kCpfMask);
        EXPECT_EQ(window->cmbUF->currentIndex(), c.index) << c.uf;
        EXPECT_TRUE(window->TdbCEP->rawValue().isEmpty());
    }
}

TEST_F(Registration, TheOptionsSetTheDocumentMask) {
    auto window = opened();
    QTest::mouseClick(window->optDocto[1], Qt::LeftButton);
    EXPECT_EQ(window->tdbNumDocto->mask(), brelux::kCnpjMask);
    // The CNPJ mask takes letters in 12 of its places; the CPF mask takes none.
    EXPECT_EQ(window->tdbNumDocto->letterPlaces(), 12);
    QTest::mouseClick(window->optDocto[0], Qt::LeftButton);
    EXPECT_EQ(window->tdbNumDocto->mask(), brelux::kCpfMask);
    EXPECT_EQ(window->tdbNumDocto->letterPlaces(), 0);
}

// Enter acts like moving to the next field, without closing the window or storing anything.
TEST_F(Registration, EnterMovesToTheNextField) {
    auto window = opened();
    const struct {
        QWidget* from;
        QWidget* to;
    } cases[] = {
        {window->tdbNome, window->optDocto[0]},  // the checked option of the pair
        {window->optDocto[0], window->tdbNumDocto}, {window->optDocto[1], window->tdbNumDocto},
        {window->tdbNumDocto, window->tdbIERG},  // empty: nothing to check
        {window->tdbBairro, window->TdbCEP},        {window->TdbCEP, window->tdbCidade},
        {window->cmbUF, window->tdbFone},           {window->tdbFone, window->cmdOK},
    };
    for (const auto& c : cases) {
        c.from->setFocus();
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.to)
            << c.from->objectName().toStdString() << " -> "
            << QApplication::focusWidget()->metaObject()->className() << " "
            << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(window->isVisible());
    }
    // Moving through the fields with Enter never writes DadosAux.
    EXPECT_EQ(brelux::shared().DadosAux, AuxData{});
    EXPECT_TRUE(ui.boxes().empty());
}

// Leaving the document field checks it under the person kind; a failure keeps the real focus.
// Only an empty field or one of zeros alone leaves unchecked: a CNPJ that begins with a letter is
// checked like any other.
TEST_F(Registration, LeavingTheDocumentChecksItAndAFailureKeepsTheFocus) {
    // The CPF 12345678909 passes and 12345678900 fails on its last digit. A CPF typed under
    // Jurídica fails as a CNPJ. "0012345678" is too short and fails, while fields of zeros alone
    // are not checked.
    const struct {
        int kind;
        const char* raw;
        Qt::Key leaveBy;
        const char* message;  // nullptr: leaves without a box
    } cases[] = {
        {0, "", Qt::Key_Tab, nullptr},
        {0, "", Qt::Key_Return, nullptr},
        {0, "00000000000", Qt::Key_Tab, nullptr},
        {1, "00000000000000", Qt::Key_Return, nullptr},
        {0, "12345678909", Qt::Key_Tab, nullptr},
        {0, "12345678900", Qt::Key_Tab, "CPF incorreto! Corrija."},
        {0, "12345678900", Qt::Key_Return, "CPF incorreto! Corrija."},
        {0, "0012345678", Qt::Key_Tab, "CPF incorreto! Corrija."},
        {1, "12345678909", Qt::Key_Tab, "CNPJ incorreto! Corrija."},
        {1, "11222333000181", Qt::Key_Return, nullptr},
        {1, "11222333000182", Qt::Key_Tab, "CNPJ incorreto! Corrija."},
        {1, "AB12CD34000184", Qt::Key_Tab, nullptr},
        {1, "AB12CD34000185", Qt::Key_Tab, "CNPJ incorreto! Corrija."},
        {1, "AB12CD34000185", Qt::Key_Return, "CNPJ incorreto! Corrija."},
        {1, "ab12cd34000184", Qt::Key_Return, nullptr},  // lower case typed, capitals taken
    };
    for (const auto& c : cases) {
        // A new window per case, with the box record cleared after opening, so only boxes raised
        // by leaving the field are compared.
        auto window = opened();
        ui.clear();
        leaveDocument(*window, c.kind, QString::fromUtf8(c.raw), c.leaveBy);
        if (c.message) {
            EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>{erro(c.message)}) << c.raw;
            // After a failure focus stays in the document field; after a pass it moves on to
            // tdbIERG.
            EXPECT_EQ(QApplication::focusWidget(), window->tdbNumDocto) << c.raw;
        } else {
            EXPECT_TRUE(ui.boxes().empty()) << c.raw;
            EXPECT_EQ(QApplication::focusWidget(), window->tdbIERG) << c.raw;
        }
    }
}

// With the real message box, coming back to the window from the box is no new opening: what the
// user typed stays.
TEST_F(Registration, ARealMessageBoxKeepsWhatWasTyped) {
    // Removes the scripted service so the window raises a real, modal QMessageBox.
    brelux::setUi(nullptr);
    brelux::shared().DadosAux = completo();
    auto window = opened();
    window->tdbNome->setText(QStringLiteral("OUTRO NOME"));
    window->tdbNumDocto->setFocus();
    window->tdbNumDocto->setFormattedText(QString());
    type(window->tdbNumDocto, QStringLiteral("12345678900"));
    QString shown;
    // The timer fires inside the box's modal loop and reads and accepts the box. If no box
    // appears, shown stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !QTest::qWaitForWindowActive(box)) return;
        shown = box->text();
        box->accept();
    });
    QTest::keyClick(window->tdbNumDocto, Qt::Key_Tab);
    EXPECT_EQ(shown, "CPF incorreto! Corrija.");
    // Reactivating must not refill the fields from DadosAux, or the typed name and document would
    // be lost.
    window->activateWindow();  // as the window system does when the box closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->tdbNome->text(), "OUTRO NOME");
    EXPECT_EQ(window->tdbNumDocto->rawValue(), "12345678900");
    EXPECT_EQ(QApplication::focusWidget(), window->tdbNumDocto);
}

// Clicking OK first moves focus out of the document field. The check fails there, so nothing is
// stored and the window stays open.
TEST_F(Registration, OkCannotBeClickedFromAWrongDocument) {
    auto window = opened();
    window->tdbNome->setText(QStringLiteral("ANA"));
    window->tdbNumDocto->setFocus();
    type(window->tdbNumDocto, QStringLiteral("12345678900"));
    QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>{erro("CPF incorreto! Corrija.")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->tdbNumDocto);
    EXPECT_EQ(brelux::shared().DadosAux, AuxData{});

    // Corrected, the same click stores and closes.
    QTest::keyClick(window->tdbNumDocto, Qt::Key_Backspace);
    type(window->tdbNumDocto, QStringLiteral("9"));
    QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(brelux::shared().DadosAux.Nome, "ANA");
    EXPECT_EQ(brelux::shared().DadosAux.CNPJ, "123.456.789-09");
    // The single box is still the one from the first click; the corrected click adds none.
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// OK stores every field; the next opening (another window, as the control opens one each time)
// shows what was stored. Driven through the modal opening the control uses.
TEST_F(Registration, OkStoresTheFieldsAndTheNextOpeningShowsThem) {
    // showRegistration blocks in its modal loop. The timer fires inside that loop and drives the
    // window, and modal shows the lambda actually ran.
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmClientes*>(QApplication::activeModalWidget());
        if (!window || !QTest::qWaitForWindowActive(window)) return;
        modal = true;
        window->tdbNome->setFocus();
        type(window->tdbNome, QStringLiteral("JOÃO ÇÁ"));
        QTest::mouseClick(window->optDocto[1], Qt::LeftButton);
        window->tdbNumDocto->setFocus();
        type(window->tdbNumDocto, QStringLiteral("11222333000181"));
        type(window->tdbIERG, QStringLiteral("ISENTO"));
        type(window->tdbEnder, QStringLiteral("RUA DAS FLORES, 10"));
        type(window->tdbBairro, QStringLiteral("CENTRO"));
        window->TdbCEP->setFocus();
        type(window->TdbCEP, QStringLiteral("01310100"));
        type(window->tdbCidade, QStringLiteral("SÃO PAULO"));
        // Index 25 is stored as "SP", as the expected record shows.
        window->cmbUF->setCurrentIndex(25);
        type(window->tdbFone, QStringLiteral("1130000000"));
        QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    });
    brelux::showRegistration(nullptr);
    ASSERT_TRUE(modal);

    AuxData esperado;
    esperado.Nome = QStringLiteral("JOÃO ÇÁ");
    esperado.CNPJ = QStringLiteral("11.222.333/0001-81");
    esperado.InsEst = QStringLiteral("ISENTO");
    esperado.Ender = QStringLiteral("RUA DAS FLORES, 10");
    esperado.Bairro = QStringLiteral("CENTRO");
    // The CEP typed as "01310100" is stored as the integer 1310100, losing its leading zero; the
    // phone keeps the plain digits typed.
    esperado.Cep = 1310100;
    esperado.Cidade = QStringLiteral("SÃO PAULO");
    esperado.UF = QStringLiteral("SP");
    esperado.Fone = QStringLiteral("1130000000");
    EXPECT_EQ(brelux::shared().DadosAux, esperado);
    EXPECT_TRUE(ui.boxes().empty());

    // A new window reading the stored record shows the CEP padded again and selects Jurídica for
    // the 18-character CNPJ.
    auto window = opened();
    EXPECT_EQ(window->TdbCEP->formattedText(), "01310-100");
    EXPECT_TRUE(window->optDocto[1]->isChecked());
    EXPECT_EQ(window->tdbNumDocto->formattedText(), "11.222.333/0001-81");
    EXPECT_EQ(window->cmbUF->currentText(), "SP");
}

// "ZZ" matches no state, so the list has no current item, and OK stores an empty UF while every
// other field keeps its value.
TEST_F(Registration, OkWithNoStateStoresAnEmptyState) {
    brelux::shared().DadosAux = completo();
    brelux::shared().DadosAux.UF = QStringLiteral("ZZ");
    auto window = opened();
    QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    AuxData esperado = completo();
    esperado.UF.clear();
    EXPECT_EQ(brelux::shared().DadosAux, esperado);
}

// Closing without OK leaves DadosAux exactly as it was, whatever was edited, and still puts the
// pointer back to the default.
TEST_F(Registration, ClosingAfterEditsStoresNothing) {
    brelux::shared().DadosAux = completo();
    auto window = opened();
    window->tdbNome->setText(QStringLiteral("OUTRO"));
    QTest::mouseClick(window->optDocto[1], Qt::LeftButton);
    window->tdbNumDocto->setFormattedText(QStringLiteral("11222333000181"));
    window->TdbCEP->setFormattedText(QStringLiteral("22041001"));
    window->cmbUF->setCurrentIndex(0);
    ui.setPointer(MousePointer::Hourglass);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(brelux::shared().DadosAux, completo());
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
}

}  // namespace
