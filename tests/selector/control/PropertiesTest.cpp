// The control's public face: its 28 properties, ContReg's refusal, its identity, and its saved
// properties in both stores.

#include "selector/control/ControlIdentity.h"
#include "selector/control/PropertyBag.h"
#include "tests/selector/control/SelectorFixture.h"

#include <QFile>
#include <QGroupBox>
#include <QMetaClassInfo>
#include <QSettings>

#include <cmath>
#include <optional>
#include <vector>

using brelux::ZiredBrelux;
using selector_testing::cmbModo;
using selector_testing::fraResultado;
using selector_testing::HostFixture;
using selector_testing::tdbChave;

namespace {

// Mixes HostFixture into a gtest fixture. gtest builds a new Properties object for each TEST_F
// below, so fixture members start fresh in every test.
class Properties : public ::testing::Test, public HostFixture {};

// Every property assigned through the Qt property system reads back and announces its own name
// once. (Docto's lookup has no connection here: the value stays shown.)
TEST_F(Properties, EachOfTheTwentyEightReadsBackAndAnnouncesItsName) {
    auto connection = std::make_shared<platform::db::Connection>();
    // Lists 27 of the 28 properties, leaving out ContReg, whose setter refuses every write. Each
    // value except Conexao's differs from the default given in
    // KeysOrderAndDefaultsOfReadingAndWriting, so a read-back that only returned the default would
    // fail.
    const std::vector<std::pair<const char*, QVariant>> table = {
        {"Enabled", false},
        {"FVisible", false},
        {"CVisible", false},
        {"Docto", QStringLiteral("123.456.789-09")},
        {"Tabela", QStringLiteral("clifor")},
        {"SemCadastro", true},
        {"Aux_Nome", QStringLiteral("JOSÉ")},
        {"Aux_CNPJ", QStringLiteral("123.456.789-09")},
        {"Aux_InsEst", QStringLiteral("12.345.678-9")},
        {"Aux_Ender", QStringLiteral("RUA DAS FLORES, 1")},
        {"Aux_Bairro", QStringLiteral("CENTRO")},
        {"Aux_Cidade", QStringLiteral("SÃO PAULO")},
        {"Aux_UF", QStringLiteral("SP")},
        {"Aux_Fone", QStringLiteral("(11) 3333-4444")},
        {"Aux_Cep", qint32(1310100)},
        {"eSQL", true},
        {"Conexao", QVariant::fromValue(brelux::ConnectionPtr(connection))},
        {"Nome", QStringLiteral("MARIA")},
        {"Caption", QStringLiteral("Fornecedor")},
        {"Condicao", QStringLiteral("cf_tipo = 'C'")},
        {"CarregaCombo", QStringLiteral("1")},
        {"FileAvi", QStringLiteral("/tmp/busca.gif")},
        {"CodigoCartao", QStringLiteral("77")},
        {"URL", QStringLiteral("7-CREDMAIS")},
        {"Cartao", true},
        {"MostraCartao", true},
        {"BackColor", quint32(0x00C0FFFF)},
    };
    // One spy is created before the loop and cleared on each pass, so a count of 1 means exactly
    // one propertyChanged for that single assignment, not a running total.
    QSignalSpy announced(control, &ZiredBrelux::propertyChanged);
    for (const auto& [name, value] : table) {
        SCOPED_TRACE(name);
        announced.clear();
        // QObject::setProperty returns true only for a declared Qt property whose write succeeded,
        // so this also proves the name is part of the meta-object. ASSERT stops at the first
        // failing name, and SCOPED_TRACE reports which one it was.
        ASSERT_TRUE(control->setProperty(name, value));
        EXPECT_EQ(control->property(name), value);
        // Asserted before at(0) is read, so an empty spy ends the test instead of indexing past
        // the end.
        ASSERT_EQ(announced.count(), 1);
        EXPECT_EQ(announced.at(0).at(0).toString(), QLatin1String(name));
    }
    // Equal raw pointers show that the ConnectionPtr passed through the QVariant reached the
    // control unchanged.
    EXPECT_EQ(control->Conexao().get(), connection.get()) << "the host's object, not a copy";
    // ContReg, the 28th, is read-only (below).
    EXPECT_EQ(table.size() + 1, std::size_t(brelux::kPropertyCount));
}

// The Aux_ values belong to the host, not to each control. A value set through one control reads
// back through a second control on the same host. The Tabela and eSQL setters also copy into
// brelux::shared().
TEST_F(Properties, AuxValuesAndSharedCopiesAreTheHostsForEveryControl) {
    // The second control is built before any assignment, so it can only see Aux_Cep through the
    // shared state.
    ZiredBrelux second(&host);
    control->setAux_Cep(1310100);
    EXPECT_EQ(second.Aux_Cep(), 1310100);

    control->setTabela(QStringLiteral("clientes"));
    EXPECT_EQ(brelux::shared().TabelaAtual, "clientes");
    control->seteSQL(true);
    EXPECT_TRUE(brelux::shared().eSQLAtual);

    // Loading saved properties touches neither shared copy.
    brelux::MapPropertyBag saved({{"Tabela", QStringLiteral("fornecedores")}, {"eSQL", false}});
    // readProperties fills second's own Tabela and eSQL but leaves TabelaAtual at "clientes" and
    // eSQLAtual at true, even though second.eSQL() now reads false.
    second.readProperties(saved);
    EXPECT_EQ(second.Tabela(), "fornecedores");
    EXPECT_EQ(brelux::shared().TabelaAtual, "clientes");
    EXPECT_TRUE(brelux::shared().eSQLAtual);
    EXPECT_FALSE(second.eSQL());
}

// ContReg can be refused through three write paths: the C++ setter throws ControlError,
// setProperty returns false, and a write by dispatch id returns the error number. All three are
// checked in run mode and in design mode.
TEST_F(Properties, ContRegRefusesEveryAssignmentAndKeepsItsValue) {
    // Loading saved properties is the one route that sets ContReg here. It gives the property a
    // non-default 7, which every refused write below must leave in place.
    control->readProperties(brelux::MapPropertyBag({{"ContReg", 7}}));
    for (const bool design : {false, true}) {
        control->setDesignMode(design);
        // The number depends only on the mode: 382 when design is false, 387 when it is true.
        const qint32 expected = design ? 387 : 382;
        try {
            control->setContReg(5);
            // A non-fatal failure, so the loop goes on to check the other two write paths even if
            // nothing is thrown.
            ADD_FAILURE() << "no error";
        } catch (const brelux::ControlError& e) {
            EXPECT_EQ(e.number(), expected);
            EXPECT_FALSE(e.description().isEmpty());
        }
        EXPECT_FALSE(control->setProperty("ContReg", 5));
        // A write by dispatch id does not throw. It reports the refusal as a return value equal to
        // the number the setter throws.
        EXPECT_EQ(control->setPropertyByDispatchId(brelux::dispatchIdOfRow(19), 5), expected);
        EXPECT_EQ(control->ContReg(), 7);
    }
}

TEST_F(Properties, IdentityAsClassInformationAndDispatchIdentifiers) {
    const QMetaObject* meta = control->metaObject();
    // Returns an empty QString when the class info is missing, so a failed EXPECT shows a readable
    // difference instead of using index -1.
    const auto info = [meta](const char* name) {
        const int index = meta->indexOfClassInfo(name);
        return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
    };
    EXPECT_EQ(info("ClassID"), "{58F785D0-CED1-11D5-A532-000021216C9D}");
    EXPECT_EQ(info("InterfaceID"), "{466E2F99-C204-4815-B619-E547AA34C4DA}");
    EXPECT_EQ(info("EventsID"), "{C93FF088-5210-4402-BE26-4061B47443E4}");
    EXPECT_EQ(info("Version"), "59.0");
    EXPECT_STREQ(brelux::kIdentity.programmaticName, "Brelux.ZiredBrelux");
    EXPECT_STREQ(brelux::kIdentity.libraryId, "{58F785CE-CED1-11D5-A532-000021216C9D}");

    // The Qt properties come in interface order after QWidget's, with the table's names; the one
    // beyond the interface, instantSearch, after them.
    const int first = QWidget::staticMetaObject.propertyCount();
    // The control's own properties are the 28 table rows plus instantSearch. They are counted from
    // where QWidget's properties end.
    ASSERT_EQ(meta->propertyCount() - first, brelux::kPropertyCount + 1);
    // n counts table rows from 1, so row n sits at meta-object index first + n - 1.
    for (int n = 1; n <= brelux::kPropertyCount; ++n)
        EXPECT_STREQ(meta->property(first + n - 1).name(), brelux::kProperties[n - 1].name);
    EXPECT_STREQ(meta->property(first + brelux::kPropertyCount).name(), "instantSearch");
    EXPECT_EQ(brelux::kProperties.front().dispatchId, 0x6803001B);
    EXPECT_EQ(brelux::kProperties.back().dispatchId, 0x68030000);
    EXPECT_STREQ(brelux::eventByDispatchId(2)->name, "MudaCodigo");
    for (const brelux::EventIdentity& event : brelux::kEvents)
        EXPECT_GE(meta->indexOfSignal(QByteArray(event.name) + "()"), 0) << event.name;

    // Reading and writing by number.
    EXPECT_EQ(control->setPropertyByDispatchId(0x68030008, QStringLiteral("Clientes")), 0);
    EXPECT_EQ(control->Caption(), "Clientes");
    EXPECT_EQ(control->propertyByDispatchId(0x68030008), QStringLiteral("Clientes"));
    EXPECT_EQ(control->propertyByDispatchId(0x6803001B), true);
    // The id one above the table's front entry names no property: reading gives an invalid
    // QVariant, and writing returns MemberNotFound.
    EXPECT_FALSE(control->propertyByDispatchId(0x6803001C).isValid());
    EXPECT_EQ(control->setPropertyByDispatchId(0x6803001C, 1), brelux::errors::MemberNotFound);
}

TEST_F(Properties, ClickOnTheSurfaceRaisesClick) {
    QSignalSpy clicks(control, &ZiredBrelux::Click);
    host.show();
    // On a caption (which leaves clicks to the control) and on the frame.
    QTest::mouseClick(fraResultado(control), Qt::LeftButton, {}, QPoint(5, 5));
    // The click at (5, 5) on fraResultado raises Click once.
    EXPECT_EQ(clicks.count(), 1);
    // Not on a part that uses the click.
    QTest::mouseClick(tdbChave(control), Qt::LeftButton);
    // The count stays at 1 because the key box keeps its click and Click is not raised.
    EXPECT_EQ(clicks.count(), 1);
}

// --- Saved properties -------------------------------------------------------------------------

// Records each read and write of the control, in order.
class RecordingBag final : public brelux::PropertyBag {
public:
    // defaultValue is optional because a write may come without a default; the following test
    // expects none for "Conex".
    struct Call {
        QString key;
        QVariant value;
        std::optional<QVariant> defaultValue;
    };
    // Records the key and returns the default, so readProperties sees every key as absent and
    // falls back to its defaults. The recorded value is left empty.
    QVariant read(const QString& key, const QVariant& defaultValue) const override {
        reads.push_back({key, QVariant(), defaultValue});
        return defaultValue;
    }
    void write(const QString& key, const QVariant& value,
               const std::optional<QVariant>& defaultValue) override {
        writes.push_back({key, value, defaultValue});
    }
    // mutable because read() is const but still has to append to the record.
    mutable std::vector<Call> reads;
    std::vector<Call> writes;
};

// Writes into the recording bag first and then reads from it, and checks that both passes use the
// same 29 keys in the same order with the listed defaults. The connection is saved under "Conex",
// not "Conexao".
TEST_F(Properties, KeysOrderAndDefaultsOfReadingAndWriting) {
    // A QVariant holding a null QString, so the defaults are compared by type as well as by value.
    const QVariant noText = QString();
    const std::vector<std::pair<QString, std::optional<QVariant>>> expected = {
        {"Enabled", true},
        {"FVisible", true},
        {"CVisible", true},
        {"Tabela", noText},
        {"eSQL", false},
        {"Conex", std::nullopt},
        {"Condicao", noText},
        {"Nome", noText},
        {"Docto", noText},
        {"ContReg", 0},
        {"Caption", QStringLiteral("Cliente/Fornecedor")},
        {"BackColor", quint32(0x8000000F)},
        {"SemCadastro", false},
        {"Aux_Nome", noText},
        {"Aux_CNPJ", noText},
        {"Aux_InsEst", noText},
        {"Aux_Ender", noText},
        {"Aux_Bairro", noText},
        {"Aux_Cep", 0},
        {"Aux_Cidade", noText},
        {"Aux_UF", noText},
        {"Aux_Fone", noText},
        {"CarregaCombo", noText},
        {"FileAvi", noText},
        {"CodigoCartao", noText},
        {"URL", noText},
        {"Cartao", false},
        {"MostraCartao", false},
        {"instantSearch", false},  // one more, after the 28
    };
    RecordingBag bag;
    control->writeProperties(bag);
    control->readProperties(bag);
    // Both sizes are asserted before the loop indexes the writes and reads by i.
    ASSERT_EQ(bag.writes.size(), expected.size());
    ASSERT_EQ(bag.reads.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(bag.writes[i].key, expected[i].first);
        EXPECT_EQ(bag.writes[i].defaultValue, expected[i].second);
        EXPECT_EQ(bag.reads[i].key, expected[i].first);
        // Reading passes an empty text as the default for "Conex", although writing passes no
        // default at all.
        EXPECT_EQ(bag.reads[i].defaultValue, expected[i].second.value_or(noText));
    }
}

// A control made in code shows what a loaded control without "Caption", "Nome" and "Docto" shows;
// the design texts are for a control placed in a design, whose saved design keeps them.
TEST_F(Properties, DesignTextsOnlyInADesign) {
    // A bag holding only Tabela makes Caption, Nome and Docto fall back to their defaults, which
    // match a control made in code.
    ZiredBrelux loaded(&host);
    loaded.readProperties(brelux::MapPropertyBag({{"Tabela", "clifor"}}));
    for (const ZiredBrelux* c : std::initializer_list<const ZiredBrelux*>{control, &loaded}) {
        EXPECT_EQ(c->Caption(), "Cliente/Fornecedor");
        EXPECT_EQ(c->Nome(), "");
        EXPECT_EQ(c->Docto(), "");
    }

    // initProperties replaces the three defaults with the design texts checked below.
    control->initProperties();
    EXPECT_EQ(control->Caption(), "Propriedade CAPTION");
    EXPECT_EQ(control->Nome(), "Propriedade NOME");
    EXPECT_EQ(control->Docto(), "Propriedade CNPJ");
    brelux::MapPropertyBag bag;
    control->writeProperties(bag);
    // Only what differs from the defaults is stored, and "Conex" always.
    EXPECT_EQ(bag.values(), (QVariantMap{{"Caption", "Propriedade CAPTION"},
                                         {"Nome", "Propriedade NOME"},
                                         {"Docto", "Propriedade CNPJ"},
                                         {"Conex", QString()}}));
    // A new control restores the design texts from the bag alone.
    ZiredBrelux fresh(&host);
    fresh.readProperties(bag);
    EXPECT_EQ(fresh.Caption(), "Propriedade CAPTION");
    EXPECT_EQ(fresh.Nome(), "Propriedade NOME");
    EXPECT_EQ(fresh.Docto(), "Propriedade CNPJ");
}

// A bag of a host's own that hands back what it holds, whatever the default's type.
class RawBag final : public brelux::PropertyBag {
public:
    explicit RawBag(QVariantMap values) : values_(std::move(values)) {}
    // Hands back the stored value with whatever type it was saved in, so any range or type check
    // has to be done by the control.
    QVariant read(const QString& key, const QVariant& defaultValue) const override {
        return values_.value(key, defaultValue);
    }
    // Writing is discarded; this bag is used only as a source.
    void write(const QString&, const QVariant&, const std::optional<QVariant>&) override {}

private:
    QVariantMap values_;
};

// A saved number that does not fit its property reads as the key's default, from a map, from an
// INI file (as text) and from a host's own bag; one that fits reads as itself.
TEST_F(Properties, SavedNumbersThatDoNotFitReadAsTheDefault) {
    // BackColor's default, as listed in KeysOrderAndDefaultsOfReadingAndWriting.
    constexpr qint64 kButtonFace = 0x8000000F;
    struct Case {
        const char* name;
        const char* key;
        QVariant saved;
        qint64 read;
    };
    // ContReg and Aux_Cep accept signed 32-bit values: 2147483647 fits, but 2^31 and -2^31-1 fall
    // back to 0. BackColor accepts 0 to 0xFFFFFFFF. For example, 2^32 + 0xFF = 4294967551 is above
    // 4294967295, so it reads as kButtonFace instead of wrapping to 0xFF. Fractional values such
    // as 2.5 fall back to the default, while 1310100.0 is accepted.
    const std::vector<Case> cases = {
        {"ContReg 2^31", "ContReg", qint64(1) << 31, 0},
        {"ContReg 10^12", "ContReg", qint64(1000000000000), 0},
        {"ContReg eleven nines", "ContReg", QStringLiteral("99999999999"), 0},
        {"ContReg 0xFFFFFFFF", "ContReg", quint32(0xFFFFFFFF), 0},
        {"ContReg below -2^31", "ContReg", -(qint64(1) << 31) - 1, 0},
        {"ContReg not a number", "ContReg", QStringLiteral("doze"), 0},
        {"ContReg fraction", "ContReg", 2.5, 0},
        {"ContReg fits", "ContReg", qint64(-5), -5},
        {"ContReg fits as text", "ContReg", QStringLiteral("2147483647"), 2147483647},
        {"Aux_Cep 2^31", "Aux_Cep", qint64(1) << 31, 0},
        {"Aux_Cep 10^12", "Aux_Cep", 1e12, 0},
        {"Aux_Cep 0xFFFFFFFF", "Aux_Cep", quint32(0xFFFFFFFF), 0},
        {"Aux_Cep not a number", "Aux_Cep", QStringLiteral("01310-100"), 0},
        {"Aux_Cep fits", "Aux_Cep", 1310100.0, 1310100},
        {"BackColor 2^32 + red", "BackColor", (qint64(1) << 32) + 0xFF, kButtonFace},
        {"BackColor NaN", "BackColor", std::nan(""), kButtonFace},
        {"BackColor 1e20", "BackColor", 1e20, kButtonFace},
        {"BackColor -2^40", "BackColor", -(qint64(1) << 40), kButtonFace},
        {"BackColor -1", "BackColor", -1, kButtonFace},
        {"BackColor fits", "BackColor", qint64(0xFFFFFFFF), 0xFFFFFFFF},
        {"BackColor fits as text", "BackColor", QStringLiteral("255"), 255},
    };
    // The temporary directory and its INI file are removed when the test ends.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each store reads into its own new control, so one store's result cannot affect
        // another's.
        ZiredBrelux fromMap(&host);
        fromMap.readProperties(brelux::MapPropertyBag({{c.key, c.saved}}));
        EXPECT_EQ(fromMap.property(c.key).toLongLong(), c.read);

        ZiredBrelux fromOwnBag(&host);
        fromOwnBag.readProperties(RawBag({{c.key, c.saved}}));
        EXPECT_EQ(fromOwnBag.property(c.key).toLongLong(), c.read);

        // The same file name is reused, and Truncate makes each case start from an empty file.
        const QString file = dir.filePath(QStringLiteral("form.ini"));
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The value is written as raw text through QVariant::toString, so on this path every saved
        // number reaches the control as text.
        ini.write("[seletor]\n" + QByteArray(c.key) + "=" + c.saved.toString().toUtf8() + "\n");
        ini.close();
        // QSettings is opened only after the file is closed, so it parses the contents just
        // written. The "seletor" group matches the section header.
        QSettings settings(file, QSettings::IniFormat);
        ZiredBrelux fromIni(&host);
        fromIni.readProperties(brelux::SettingsPropertyBag(settings, "seletor"));
        EXPECT_EQ(fromIni.property(c.key).toLongLong(), c.read);
    }
}

// readProperties stores values without going through the setters. It announces nothing, raises no
// MudaCodigo, does not look up the Docto (the key box stays empty), shows no box, and loads no
// mode list. It still copies Aux_Nome into the shared DadosAux and builds a connection from the
// "Conex" text.
TEST_F(Properties, ReadingGoesThroughNoSetter) {
    QSignalSpy announced(control, &ZiredBrelux::propertyChanged);
    QSignalSpy changes(control, &ZiredBrelux::MudaCodigo);
    control->readProperties(brelux::MapPropertyBag({{"Docto", "123.456.789-09"},
                                                    {"Tabela", "fornecedores"},
                                                    {"Aux_Nome", "JOSE"},
                                                    {"Conex", "Provider=SQLite;Data Source=x"}}));
    EXPECT_EQ(control->Docto(), "123.456.789-09");
    EXPECT_EQ(tdbChave(control)->text(), "");
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(ui.boxes().empty()) << "no lookup, no mode list";
    EXPECT_EQ(cmbModo(control)->count(), 0);
    EXPECT_EQ(brelux::shared().DadosAux.Nome, "JOSE");
    EXPECT_EQ(control->Conexao()->connectionString(), "Provider=SQLite;Data Source=x");
}

TEST_F(Properties, TheHostsOpenConnectionIsWrittenAsAnEmptyText) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/x.db";
    // Creates an empty file for SQLite to open. The temporary QFile closes when the statement
    // ends.
    QFile(file).open(QIODevice::WriteOnly);
    auto cn = std::make_shared<platform::db::Connection>();
    cn->open("Provider=SQLite;Data Source=" + file);
    control->readProperties(brelux::MapPropertyBag());  // no mode list on this empty file
    control->setLoadingProperties(true);
    control->setConexao(cn);
    control->setLoadingProperties(false);
    brelux::MapPropertyBag bag;
    control->writeProperties(bag);
    // Checked as an empty QString and, separately, with contains, so a missing key cannot pass for
    // an empty one.
    EXPECT_EQ(bag.values().value("Conex"), QString());
    EXPECT_TRUE(bag.values().contains("Conex"));
    // Reading a saved design leaves the host's open connection as it is.
    control->readProperties(brelux::MapPropertyBag({{"Conex", "Provider=SQLite;Data Source=y"}}));
    // A saved "Conex" text does not replace or close the connection the host set.
    EXPECT_EQ(cn->state(), platform::db::State::Open);
}

// Search as the clerk types: off unless asked for, saved as one more key after the 28.
TEST_F(Properties, InstantSearchIsOneMoreKeyAndADesignWithoutItReadsAsOff) {
    // A new control starts with instantSearch off.
    EXPECT_FALSE(control->instantSearch());
    QSignalSpy announced(control, &ZiredBrelux::propertyChanged);
    control->setInstantSearch(true);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].toString(), "instantSearch");

    QTemporaryDir dir;
    QSettings settings(dir.path() + "/form.ini", QSettings::IniFormat);
    // The bag stores each key under the "ZiredBrelux1" group, so keys read back as
    // "ZiredBrelux1/<name>".
    brelux::SettingsPropertyBag bag(settings, "ZiredBrelux1");
    control->writeProperties(bag);
    settings.sync();
    // The INI store holds the boolean as the text "true".
    EXPECT_EQ(settings.value("ZiredBrelux1/instantSearch").toString(), "true");
    ZiredBrelux fresh(&host);
    fresh.readProperties(bag);
    EXPECT_TRUE(fresh.instantSearch());
    // A design without the key resets instantSearch to false rather than keeping the earlier true.
    fresh.readProperties(brelux::MapPropertyBag({{"Nome", "X"}}));
    EXPECT_FALSE(fresh.instantSearch());

    control->setInstantSearch(false);
    control->writeProperties(bag);
    // Writing false again removes the key stored earlier, because false is the default.
    EXPECT_FALSE(settings.contains("ZiredBrelux1/instantSearch"));
}

// Every property through an INI file and back into a fresh control.
TEST_F(Properties, SettingsStoreRoundTrip) {
    QTemporaryDir dir;
    QSettings settings(dir.path() + "/form.ini", QSettings::IniFormat);
    // Gives every property except Conexao a non-default value. ContReg is included because loading
    // is a route that can set it.
    const QVariantMap saved{
        {"Enabled", false},
        {"FVisible", false},
        {"CVisible", true},
        {"Tabela", "clifor"},
        {"eSQL", true},
        {"Condicao", "cf_tipo = 'C'"},
        {"Nome", "MARIA"},
        {"Docto", "1"},
        {"ContReg", 3},
        {"Caption", "Cliente"},
        {"BackColor", 0x00C0FFFFu},
        {"SemCadastro", true},
        {"Aux_Nome", "JOSÉ"},
        {"Aux_CNPJ", "2"},
        {"Aux_InsEst", "3"},
        {"Aux_Ender", "4"},
        {"Aux_Bairro", "5"},
        {"Aux_Cep", 1310100},
        {"Aux_Cidade", "6"},
        {"Aux_UF", "SP"},
        {"Aux_Fone", "7"},
        {"CarregaCombo", "8"},
        {"FileAvi", "9"},
        {"CodigoCartao", "10"},
        {"URL", "11"},
        {"Cartao", true},
        {"MostraCartao", true},
    };
    // Loads the values through a map and saves them through the INI store, so the round trip
    // crosses both kinds of bag.
    control->readProperties(brelux::MapPropertyBag(saved));
    brelux::SettingsPropertyBag bag(settings, "ZiredBrelux1");
    control->writeProperties(bag);
    settings.sync();
    brelux::resetShared();

    // A second QSettings on the same path reads what sync() wrote to disk.
    QSettings again(dir.path() + "/form.ini", QSettings::IniFormat);
    ZiredBrelux fresh(&host);
    fresh.readProperties(brelux::SettingsPropertyBag(again, "ZiredBrelux1"));
    for (const brelux::PropertyIdentity& p : brelux::kProperties) {
        // Conexao is skipped because it is saved under "Conex" and has no entry in saved.
        if (qstrcmp(p.name, "Conexao") == 0) continue;
        EXPECT_EQ(fresh.property(p.name), saved.value(p.name)) << p.name;
    }
    // A value back at its default is removed from the store.
    control->setCaption("Cliente/Fornecedor");
    // Rewriting after Caption returns to its default removes the stored Caption key.
    control->writeProperties(bag);
    EXPECT_FALSE(settings.contains("ZiredBrelux1/Caption"));
}

}  // namespace
