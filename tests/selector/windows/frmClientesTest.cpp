// The quick registration window: filled from DadosAux on every opening, the document checked when
// the user leaves its field, stored on OK, nothing stored when closed otherwise.

#include "common/WindowPlacement.h"
#include "platform/widgets/MaskedField.h"
#include "selector/shared/SharedState.h"
#include "selector/validation/Validacao.h"
#include "selector/windows/frmClientes.h"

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

using brelux::frmClientes;
using brelux::TipoDadosAux;
using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRecord;
using platform::MousePointer;

namespace {

// Types text character by character (QTest::keyClicks aborts on accented lower-case letters).
void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

BoxRecord erro(const char* text) {
    return {QString::fromUtf8(text), BoxIcon::Exclamation, BoxButtons::Ok, platform::BoxAnswer::Ok,
            QStringLiteral("Erro!")};
}

TipoDadosAux completo() {
    TipoDadosAux d;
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

class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        brelux::resetShared();
        brelux::setUi(&ui);
    }
    void TearDown() override { brelux::setUi(nullptr); }

    // A new window, shown and active, as the control opens it.
    std::unique_ptr<frmClientes> opened() {
        auto janela = std::make_unique<frmClientes>();
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela;
    }

    // Types the raw value into the document field under the person kind (0 Física, 1 Jurídica),
    // then presses the key (Tab or Enter) to leave it.
    void leaveDocument(frmClientes& janela, int kind, const QString& raw, Qt::Key key) {
        QTest::mouseClick(janela.optDocto[kind], Qt::LeftButton);
        janela.tdbNumDocto->setFocus();
        janela.tdbNumDocto->setFormattedText(QString());
        type(janela.tdbNumDocto, raw);
        QTest::keyClick(janela.tdbNumDocto, key);
    }

    platform::ScriptedUiService ui{QStringLiteral("Anfitrião")};
};

TEST_F(Registration, FieldsCaptionsLimitsAndTabOrder) {
    auto janela = opened();
    EXPECT_EQ(janela->windowTitle(), "Cadastro de Clientes");
    EXPECT_EQ(janela->fraDocto->title(), "Pessoa");
    EXPECT_EQ(janela->optDocto[0]->text(), "Física");
    EXPECT_EQ(janela->optDocto[0]->toolTip(), "selecione se o documento for CPF");
    EXPECT_EQ(janela->optDocto[1]->text(), "Jurídica");
    EXPECT_EQ(janela->optDocto[1]->toolTip(), "selecione se o documento for CNPJ");
    EXPECT_EQ(janela->cmdOK->text(), "OK");
    QStringList captions;
    for (const QLabel* label : janela->Label1) captions << label->text();
    EXPECT_EQ(captions, (QStringList{"Nome", "Documento", "Inscrição Estadual/R.G.", "Logradouro",
                                     "Bairro", "CEP", "Cidade", "UF", "Fone"}));

    const struct {
        QLineEdit* field;
        int limit;
    } limits[] = {{janela->tdbNome, 50},   {janela->tdbIERG, 20},   {janela->tdbEnder, 40},
                  {janela->tdbBairro, 20}, {janela->tdbCidade, 30}, {janela->tdbFone, 15}};
    for (const auto& l : limits)
        EXPECT_EQ(l.field->maxLength(), l.limit) << l.field->objectName().toStdString();
    EXPECT_EQ(janela->TdbCEP->mask(), brelux::kMascaraCEP);
    EXPECT_FALSE(janela->cmbUF->isEditable());
    QStringList ufs;
    for (int i = 0; i < janela->cmbUF->count(); ++i) ufs << janela->cmbUF->itemText(i);
    EXPECT_EQ(ufs, brelux::estados());

    // The chain of focus from the name to OK.
    const QList<QWidget*> order{janela->tdbNome,     janela->fraDocto,    janela->optDocto[1],
                                janela->optDocto[0], janela->tdbNumDocto, janela->tdbIERG,
                                janela->tdbEnder,    janela->tdbBairro,   janela->TdbCEP,
                                janela->tdbCidade,   janela->cmbUF,       janela->tdbFone,
                                janela->cmdOK};
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i - 1]->nextInFocusChain(), order[i]) << i;

    // The design's size, wider where the default font needs it for the longest values.
    QWidget probe;
    EXPECT_GE(common::pixelsToTwips(probe, janela->width()), 6810 - 15);
    EXPECT_NEAR(common::pixelsToTwips(probe, janela->height()), 3585, 15);
    const QRect screen = janela->screen()->geometry();
    const QRect frame = janela->frameGeometry();
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 2);
    EXPECT_NEAR(frame.top() - screen.top(),
                (screen.height() - frame.height()) / 2 - common::twipsToPixels(probe, 1000), 2);
}

// The room a one-line field gives its text: its contents inside the frame, less its text margins
// and the two pixels a QLineEdit keeps clear on each side. The text shows whole, unscrolled, when
// its advance and the cursor's pixel fit.
bool showsWhole(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const int room = contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
    return std::ceil(QFontMetricsF(field.font()).horizontalAdvance(field.text())) + 1 <= room;
}

bool showsWhole(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.currentText = box.currentText();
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
    auto janela = opened();
    const struct {
        QLineEdit* field;
        int kind;  // the person kind for the document field, -1 for the others
        QStringList values;
    } cases[] = {
        {janela->tdbNome, -1, {"MARIA APARECIDA DA CONCEIÇÃO GUIMARÃES DE MEDEIROS"}},
        {janela->tdbNumDocto, 0, {"123.456.789-09", "888.888.888-88"}},
        {janela->tdbNumDocto,
         1,
         {"11.222.333/0001-81", "12.ABC.345/01DE-35", "WW.WWW.WWW/WWWW-88", "MM.MMM.MMM/MMMM-00"}},
        {janela->tdbIERG, -1, {"MG-12.345.678 SSP/MG", "123.456.789.012-3456"}},
        {janela->tdbEnder, -1, {"AV. PRESIDENTE JUSCELINO KUBITSCHEK 1909"}},
        {janela->tdbBairro, -1, {"JARDIM DAS OLIVEIRAS", "VILA SÃO JOSÉ OPERÁ"}},
        {janela->TdbCEP, -1, {"01310-100", "88888-888"}},
        {janela->tdbCidade, -1, {"SÃO JOSÉ DO VALE DO RIO PRETO", "VILA BELA DA SANTÍSSIMA TRIND"}},
        {janela->tdbFone, -1, {"(11) 98765-4321", "(88) 88888-8888"}},
    };
    for (const auto& c : cases) {
        if (c.kind >= 0) QTest::mouseClick(janela->optDocto[c.kind], Qt::LeftButton);
        for (const QString& value : c.values) {
            c.field->setText(value);
            EXPECT_TRUE(showsWhole(*c.field))
                << c.field->objectName().toStdString() << " " << c.field->text().toStdString()
                << " in " << c.field->width() << " px";
        }
    }
    for (int i = 0; i < janela->cmbUF->count(); ++i) {
        janela->cmbUF->setCurrentIndex(i);
        EXPECT_TRUE(showsWhole(*janela->cmbUF)) << janela->cmbUF->currentText().toStdString();
    }
    for (const QLabel* label : janela->Label1)
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    for (const QRadioButton* option : janela->optDocto) {
        EXPECT_LE(option->sizeHint().width(), option->width()) << option->text().toStdString();
        EXPECT_TRUE(janela->fraDocto->rect().contains(option->geometry()));
    }
    // Still the design's rows: nothing overlaps, everything inside the window.
    const QList<QWidget*> controls{janela->tdbNome, janela->fraDocto,  janela->tdbNumDocto,
                                   janela->tdbIERG, janela->tdbEnder,  janela->tdbBairro,
                                   janela->TdbCEP,  janela->tdbCidade, janela->cmbUF,
                                   janela->tdbFone, janela->cmdOK};
    for (QWidget* a : controls) {
        EXPECT_TRUE(janela->rect().contains(a->geometry())) << a->objectName().toStdString();
        for (QWidget* b : controls) {
            if (a == b) continue;
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " " << b->objectName().toStdString();
        }
    }
}

TEST_F(Registration, ActivationFillsEveryFieldFromDadosAux) {
    brelux::shared().DadosAux = completo();
    ui.setPointer(MousePointer::Hourglass);
    auto janela = opened();
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
    EXPECT_EQ(janela->tdbNome->text(), "JOSÉ DA SILVA");
    EXPECT_TRUE(janela->optDocto[0]->isChecked());
    EXPECT_EQ(janela->tdbNumDocto->formattedText(), "123.456.789-09");
    EXPECT_EQ(janela->tdbIERG->text(), "12.345.678-9");
    EXPECT_EQ(janela->tdbEnder->text(), "AV. PAULISTA, 1000");
    EXPECT_EQ(janela->tdbBairro->text(), "BELA VISTA");
    EXPECT_EQ(janela->TdbCEP->formattedText(), "01310-100");
    EXPECT_EQ(janela->tdbCidade->text(), "SÃO PAULO");
    EXPECT_EQ(janela->cmbUF->currentText(), "SP");
    EXPECT_EQ(janela->tdbFone->text(), "(11) 3000-0000");
    EXPECT_TRUE(ui.boxes().empty());
}

// The stored document's length (blanks at the ends aside) picks the person kind and the mask:
// 14 characters or fewer is a CPF.
TEST_F(Registration, ReopensAsCpfOrCnpjByTheLengthOfTheStoredDocument) {
    const struct {
        const char* stored;
        int kind;
        const QString& mask;
        const char* shown;
    } cases[] = {
        {"", 0, brelux::kMascaraCPF, ""},
        {"123.456.789-09", 0, brelux::kMascaraCPF, "123.456.789-09"},
        {"  123.456.789-09  ", 0, brelux::kMascaraCPF, "123.456.789-09"},
        {"11.222.333/0001-81", 1, brelux::kMascaraCNPJ, "11.222.333/0001-81"},
        {"AB.12C.D34/0001-84", 1, brelux::kMascaraCNPJ, "AB.12C.D34/0001-84"},
    };
    for (const auto& c : cases) {
        brelux::resetShared();
        brelux::shared().DadosAux.CNPJ = QString::fromUtf8(c.stored);
        auto janela = opened();
        EXPECT_TRUE(janela->optDocto[c.kind]->isChecked()) << c.stored;
        EXPECT_FALSE(janela->optDocto[1 - c.kind]->isChecked()) << c.stored;
        EXPECT_EQ(janela->tdbNumDocto->mask(), c.mask) << c.stored;
        if (*c.shown)
            EXPECT_EQ(janela->tdbNumDocto->formattedText(), c.shown) << c.stored;
        else
            EXPECT_TRUE(janela->tdbNumDocto->rawValue().isEmpty());
    }
}

TEST_F(Registration, FirstOpeningShowsTheKeyAsTheNameAndNoState) {
    const struct {
        const char* uf;
        int index;
    } cases[] = {{"", -1}, {"sp", -1}, {"XX", -1}, {"TO", 26}, {"AC", 0}};
    for (const auto& c : cases) {
        brelux::resetShared();
        brelux::shared().DadosAux.Nome = QStringLiteral("MARIA");  // the key, copied by the search
        brelux::shared().DadosAux.UF = QString::fromUtf8(c.uf);
        auto janela = opened();
        EXPECT_EQ(janela->tdbNome->text(), "MARIA");
        EXPECT_TRUE(janela->optDocto[0]->isChecked());
        EXPECT_EQ(janela->tdbNumDocto->mask(), brelux::kMascaraCPF);
        EXPECT_EQ(janela->cmbUF->currentIndex(), c.index) << c.uf;
        EXPECT_TRUE(janela->TdbCEP->rawValue().isEmpty());
    }
}

TEST_F(Registration, TheOptionsSetTheDocumentMask) {
    auto janela = opened();
    QTest::mouseClick(janela->optDocto[1], Qt::LeftButton);
    EXPECT_EQ(janela->tdbNumDocto->mask(), brelux::kMascaraCNPJ);
    EXPECT_EQ(janela->tdbNumDocto->letterPlaces(), 12);
    QTest::mouseClick(janela->optDocto[0], Qt::LeftButton);
    EXPECT_EQ(janela->tdbNumDocto->mask(), brelux::kMascaraCPF);
    EXPECT_EQ(janela->tdbNumDocto->letterPlaces(), 0);
}

TEST_F(Registration, EnterMovesToTheNextField) {
    auto janela = opened();
    const struct {
        QWidget* from;
        QWidget* to;
    } cases[] = {
        {janela->tdbNome, janela->optDocto[0]},  // the checked option of the pair
        {janela->optDocto[0], janela->tdbNumDocto}, {janela->optDocto[1], janela->tdbNumDocto},
        {janela->tdbNumDocto, janela->tdbIERG},  // empty: nothing to check
        {janela->tdbBairro, janela->TdbCEP},        {janela->TdbCEP, janela->tdbCidade},
        {janela->cmbUF, janela->tdbFone},           {janela->tdbFone, janela->cmdOK},
    };
    for (const auto& c : cases) {
        c.from->setFocus();
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.to)
            << c.from->objectName().toStdString() << " -> "
            << QApplication::focusWidget()->metaObject()->className() << " "
            << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(janela->isVisible());
    }
    EXPECT_EQ(brelux::shared().DadosAux, TipoDadosAux{});
    EXPECT_TRUE(ui.boxes().empty());
}

// Leaving the document field checks it under the person kind; a failure keeps the real focus.
// Only an empty field or one of zeros alone leaves unchecked: a CNPJ that begins with a letter is
// checked like any other.
TEST_F(Registration, LeavingTheDocumentChecksItAndAFailureKeepsTheFocus) {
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
        auto janela = opened();
        ui.clear();
        leaveDocument(*janela, c.kind, QString::fromUtf8(c.raw), c.leaveBy);
        if (c.message) {
            EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>{erro(c.message)}) << c.raw;
            EXPECT_EQ(QApplication::focusWidget(), janela->tdbNumDocto) << c.raw;
        } else {
            EXPECT_TRUE(ui.boxes().empty()) << c.raw;
            EXPECT_EQ(QApplication::focusWidget(), janela->tdbIERG) << c.raw;
        }
    }
}

// With the real message box, coming back to the window from the box is no new opening: what the
// user typed stays.
TEST_F(Registration, ARealMessageBoxKeepsWhatWasTyped) {
    brelux::setUi(nullptr);
    brelux::shared().DadosAux = completo();
    auto janela = opened();
    janela->tdbNome->setText(QStringLiteral("OUTRO NOME"));
    janela->tdbNumDocto->setFocus();
    janela->tdbNumDocto->setFormattedText(QString());
    type(janela->tdbNumDocto, QStringLiteral("12345678900"));
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !QTest::qWaitForWindowActive(box)) return;
        shown = box->text();
        box->accept();
    });
    QTest::keyClick(janela->tdbNumDocto, Qt::Key_Tab);
    EXPECT_EQ(shown, "CPF incorreto! Corrija.");
    janela->activateWindow();  // as the window system does when the box closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    EXPECT_EQ(janela->tdbNome->text(), "OUTRO NOME");
    EXPECT_EQ(janela->tdbNumDocto->rawValue(), "12345678900");
    EXPECT_EQ(QApplication::focusWidget(), janela->tdbNumDocto);
}

TEST_F(Registration, OkCannotBeClickedFromAWrongDocument) {
    auto janela = opened();
    janela->tdbNome->setText(QStringLiteral("ANA"));
    janela->tdbNumDocto->setFocus();
    type(janela->tdbNumDocto, QStringLiteral("12345678900"));
    QTest::mouseClick(janela->cmdOK, Qt::LeftButton);
    EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>{erro("CPF incorreto! Corrija.")});
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), janela->tdbNumDocto);
    EXPECT_EQ(brelux::shared().DadosAux, TipoDadosAux{});

    // Corrected, the same click stores and closes.
    QTest::keyClick(janela->tdbNumDocto, Qt::Key_Backspace);
    type(janela->tdbNumDocto, QStringLiteral("9"));
    QTest::mouseClick(janela->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(brelux::shared().DadosAux.Nome, "ANA");
    EXPECT_EQ(brelux::shared().DadosAux.CNPJ, "123.456.789-09");
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// OK stores every field; the next opening (another window, as the control opens one each time)
// shows what was stored. Driven through the modal opening the control uses.
TEST_F(Registration, OkStoresTheFieldsAndTheNextOpeningShowsThem) {
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* janela = qobject_cast<frmClientes*>(QApplication::activeModalWidget());
        if (!janela || !QTest::qWaitForWindowActive(janela)) return;
        modal = true;
        janela->tdbNome->setFocus();
        type(janela->tdbNome, QStringLiteral("JOÃO ÇÁ"));
        QTest::mouseClick(janela->optDocto[1], Qt::LeftButton);
        janela->tdbNumDocto->setFocus();
        type(janela->tdbNumDocto, QStringLiteral("11222333000181"));
        type(janela->tdbIERG, QStringLiteral("ISENTO"));
        type(janela->tdbEnder, QStringLiteral("RUA DAS FLORES, 10"));
        type(janela->tdbBairro, QStringLiteral("CENTRO"));
        janela->TdbCEP->setFocus();
        type(janela->TdbCEP, QStringLiteral("01310100"));
        type(janela->tdbCidade, QStringLiteral("SÃO PAULO"));
        janela->cmbUF->setCurrentIndex(25);
        type(janela->tdbFone, QStringLiteral("1130000000"));
        QTest::mouseClick(janela->cmdOK, Qt::LeftButton);
    });
    brelux::mostraCadastro(nullptr);
    ASSERT_TRUE(modal);

    TipoDadosAux esperado;
    esperado.Nome = QStringLiteral("JOÃO ÇÁ");
    esperado.CNPJ = QStringLiteral("11.222.333/0001-81");
    esperado.InsEst = QStringLiteral("ISENTO");
    esperado.Ender = QStringLiteral("RUA DAS FLORES, 10");
    esperado.Bairro = QStringLiteral("CENTRO");
    esperado.Cep = 1310100;
    esperado.Cidade = QStringLiteral("SÃO PAULO");
    esperado.UF = QStringLiteral("SP");
    esperado.Fone = QStringLiteral("1130000000");
    EXPECT_EQ(brelux::shared().DadosAux, esperado);
    EXPECT_TRUE(ui.boxes().empty());

    auto janela = opened();
    EXPECT_EQ(janela->TdbCEP->formattedText(), "01310-100");
    EXPECT_TRUE(janela->optDocto[1]->isChecked());
    EXPECT_EQ(janela->tdbNumDocto->formattedText(), "11.222.333/0001-81");
    EXPECT_EQ(janela->cmbUF->currentText(), "SP");
}

TEST_F(Registration, OkWithNoStateStoresAnEmptyState) {
    brelux::shared().DadosAux = completo();
    brelux::shared().DadosAux.UF = QStringLiteral("ZZ");
    auto janela = opened();
    QTest::mouseClick(janela->cmdOK, Qt::LeftButton);
    TipoDadosAux esperado = completo();
    esperado.UF.clear();
    EXPECT_EQ(brelux::shared().DadosAux, esperado);
}

TEST_F(Registration, ClosingAfterEditsStoresNothing) {
    brelux::shared().DadosAux = completo();
    auto janela = opened();
    janela->tdbNome->setText(QStringLiteral("OUTRO"));
    QTest::mouseClick(janela->optDocto[1], Qt::LeftButton);
    janela->tdbNumDocto->setFormattedText(QStringLiteral("11222333000181"));
    janela->TdbCEP->setFormattedText(QStringLiteral("22041001"));
    janela->cmbUF->setCurrentIndex(0);
    ui.setPointer(MousePointer::Hourglass);
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(brelux::shared().DadosAux, completo());
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
}

}  // namespace
