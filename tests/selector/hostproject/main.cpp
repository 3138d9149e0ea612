// A module program outside the repository, built against the installed Brelux: it uses every class
// and function of the public headers, so that one the library does not export fails its link, and
// checks that each does what its header says.

#include "brelux/version.h"
#include "common/suite/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"
#include "platform/ui/UiService.h"
#include "selector/control/ControlError.h"
#include "selector/control/ControlIdentity.h"
#include "selector/control/FormLoader.h"
#include "selector/control/PropertyBag.h"
#include "selector/control/ZiredBrelux.h"
#include "selector/shared/SharedState.h"
#include "selector/validation/Validation.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Count of failed checks. main returns 1 when it is above zero, so a single failing check fails
// the program while the later checks still run and print.
int failures = 0;

// Prints one "ok" or "FAILED" line per check and counts the failure instead of stopping, so every
// check in main runs even after an earlier one fails.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// The host's own service: counts the boxes instead of showing them.
class HostUi final : public platform::UiService {
public:
    // The title "Host" is the program title the library's boxes are raised under. uiServices
    // builds a QtUiService with the same title and expects programTitle to give it back.
    HostUi() : UiService(QStringLiteral("Host")) {}
    int boxes = 0;
    QString lastText;
    QString lastTitle;

    // The pointer is only kept in a member, and the file and folder dialogs below return empty
    // text, so nothing here ever waits for a person.
    platform::MousePointer pointer() const override { return pointer_; }
    void setPointer(platform::MousePointer pointer) override { pointer_ = pointer; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString folderName(QWidget*, const QString&, const QString&) override { return {}; }

protected:
    // Every box the library raises through this service ends here. It is counted, its text and
    // title are kept, and it is answered Ok. Checks compare the count with one taken before a call
    // (before + 1) to tell which call raised the box.
    platform::BoxAnswer show(const platform::BoxRecord& box) override {
        ++boxes;
        lastText = box.text;
        lastTitle = box.title;
        return platform::BoxAnswer::Ok;
    }

private:
    platform::MousePointer pointer_ = platform::MousePointer::Default;
};

// A property bag of the host's own, over a map it keeps.
class HostBag final : public brelux::PropertyBag {
public:
    // Returns the stored value, or the default when the key is absent, converted by inTypeOf to
    // the default's type. For example, a stored "12" read with a qint32 default gives qint32 12,
    // as bags checks.
    QVariant read(const QString& key, const QVariant& defaultValue) const override {
        return brelux::inTypeOf(values.value(key, defaultValue), defaultValue);
    }
    // A value equal to its default is removed rather than stored, so the map holds only values
    // that differ from their defaults. With no default given, the value is always stored.
    void write(const QString& key, const QVariant& value,
               const std::optional<QVariant>& defaultValue) override {
        if (defaultValue && brelux::equalsDefault(value, *defaultValue))
            values.remove(key);
        else
            values.insert(key, value);
    }
    // Public so a control can write its design here and a second control can read it back in
    // control().
    QVariantMap values;
};

// A minimal form with only Caption and Tabela and no geometry. forms expects Nome to be empty,
// because a control created by the loader shows no design texts.
const QByteArray kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Pedido</class>
 <widget class="QWidget" name="Pedido">
  <widget class="brelux::ZiredBrelux" name="seletor">
   <property name="Caption"><string>Fornecedor</string></property>
   <property name="Tabela"><string>clifor</string></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>brelux::ZiredBrelux</class>
   <extends>QWidget</extends>
   <header>selector/control/ZiredBrelux.h</header>
  </customwidget>
 </customwidgets>
</ui>
)";

// The version the loaded library reports must equal the headers' macro, be at least 1.0.0, and its
// string must compare at or above "1.0.0".
void version() {
    check(brelux::version() == BRELUX_VERSION && BRELUX_VERSION >= BRELUX_VERSION_CHECK(1, 0, 0) &&
              std::strcmp(BRELUX_VERSION_STRING, "1.0.0") >= 0,
          "the loaded library is the version of its headers");
}

// Runs first after setUi, so ui.boxes == 1 counts only the box from the reported ValidaCPF
// failure. A formatted CPF with report set fails and raises one box titled "Erro!".
void validation(HostUi& ui) {
    check(brelux::checkCpf(QStringLiteral("12345678909")).passes, "checkCpf");
    check(!brelux::checkCnpj(QStringLiteral("11222333000182")).passes, "checkCnpj");
    check(brelux::ValidaCPF(QStringLiteral("12345678909"), false), "a valid CPF passes");
    check(brelux::ValidaCNPJ(QStringLiteral("12ABC34501DE35"), false),
          "an alphanumeric CNPJ passes");
    check(!brelux::ValidaCPF(QStringLiteral("123.456.789-09"), true) && ui.boxes == 1 &&
              ui.lastTitle == QStringLiteral("Erro!"),
          "a reported failure reaches the host's service");
    // 1310100 must format as "01310-100": padded to eight digits, with a hyphen after the fifth.
    // The CEP mask must be ten characters long.
    check(
        brelux::formataCep(1310100) == QStringLiteral("01310-100") && brelux::kCepMask.size() == 10,
        "formataCep");
}

// Row 4 of the identity table must be the Docto property, dispatch identifier 2 must be the
// MudaCodigo event, and the control's programmatic name must be "Brelux.ZiredBrelux".
void identity() {
    const brelux::PropertyIdentity* docto =
        brelux::propertyByDispatchId(brelux::dispatchIdOfRow(4));
    check(docto && std::strcmp(docto->name, "Docto") == 0 &&
              std::strcmp(brelux::eventByDispatchId(2)->name, "MudaCodigo") == 0 &&
              std::strcmp(brelux::kIdentity.programmaticName, "Brelux.ZiredBrelux") == 0,
          "the identity table");
}

// The copy constructor and the copy assignment are both used so that both must be exported for
// this program to link. The number 382 has to appear in what().
void errors() {
    brelux::ControlError error(brelux::errors::SetNotSupportedAtRunTime, QStringLiteral("x"));
    brelux::ControlError copy = error;
    copy = error;
    check(copy.number() == 382 && copy.description() == QStringLiteral("x") &&
              std::strstr(copy.what(), "382") != nullptr,
          "ControlError");
    // Thrown by value and caught as platform::db::Error, which ControlError derives from. The
    // dynamic_cast shows the caught object is still a ControlError.
    try {
        throw copy;
    } catch (const platform::db::Error& e) {
        check(e.number() == 382 && dynamic_cast<const brelux::ControlError*>(&e) != nullptr,
              "a ControlError is caught as the platform's Error");
    }
    // The same copy, assignment, number and description checks for the platform's own error type,
    // with a non-empty what().
    platform::db::Error db(platform::db::errors::Locked, QStringLiteral("y"));
    platform::db::Error dbCopy = db;
    dbCopy = db;
    check(dbCopy.number() == platform::db::errors::Locked &&
              dbCopy.description() == QStringLiteral("y") && std::strlen(dbCopy.what()) > 0,
          "platform::db::Error");
}

// 1 << 40 does not fit a qint32, so reading ContReg with a qint32 default yields the default 0.
// The empty Nome equals its empty default, so the write leaves the key out, while Tabela is
// stored.
void bags(const QString& folder) {
    brelux::MapPropertyBag map({{QStringLiteral("ContReg"), qint64(1) << 40}});
    brelux::MapPropertyBag copy(map);
    copy = map;
    copy.write(QStringLiteral("Tabela"), QStringLiteral("clifor"), QVariant(QString()));
    copy.write(QStringLiteral("Nome"), QString(), QVariant(QString()));
    check(copy.read(QStringLiteral("ContReg"), qint32(0)) == QVariant(qint32(0)) &&
              copy.values().value(QStringLiteral("Tabela")) == QStringLiteral("clifor") &&
              !copy.values().contains(QStringLiteral("Nome")),
          "MapPropertyBag: a number that does not fit reads as the default");

    // The INI file sits in the temporary folder and is removed with it. 255 differs from its
    // default, so it is written and read back as a quint32.
    QSettings settings(folder + QStringLiteral("/form.ini"), QSettings::IniFormat);
    brelux::SettingsPropertyBag ini(settings, QStringLiteral("seletor"));
    ini.write(QStringLiteral("BackColor"), quint32(255), QVariant(quint32(0x8000000F)));
    check(ini.read(QStringLiteral("BackColor"), quint32(0x8000000F)) == QVariant(quint32(255)),
          "SettingsPropertyBag");
    // equalsDefault treats the text "0" as equal to qint32 0, and inTypeOf converts "12" to qint32
    // 12.
    check(brelux::equalsDefault(QStringLiteral("0"), qint32(0)) &&
              brelux::inTypeOf(QStringLiteral("12"), qint32(0)) == QVariant(qint32(12)),
          "equalsDefault and inTypeOf");
}

// The demo company's shape, small: parties, parameter 0/15 and the card operators.
void companyDatabase(platform::db::Connection& cn, const QString& file) {
    // Opening for writing creates an empty file. The temporary QFile closes it again at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);  // an SQLite file must exist
    // Connection string, cursor location and mode are set before open. The "Connection" check
    // below reads each of them back.
    cn.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
    cn.setCursorLocation(platform::db::CursorLocation::Client);
    cn.setMode(1);
    cn.open();
    cn.execute(QStringLiteral(
        "create table clifor (cf_codigo varchar(10), cf_nome varchar(60), cf_apelido varchar(40), "
        "cf_docto varchar(18), cf_fone varchar(16), cf_ender varchar(60), cf_bairro varchar(40), "
        "cf_cidade varchar(40), cf_uf char(2), cf_desabilitado char(1))"));
    // One party. Nine placeholders fill every column but the last, which is fixed at 'N'.
    cn.execute(QStringLiteral("insert into clifor values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
               {"1", "JOSÉ DA SILVA", "ZÉ", "123.456.789-09", "1133334444", "RUA A, 1", "CENTRO",
                "SÃO PAULO", "SP"});
    cn.execute(
        QStringLiteral("create table parametros (par_tabela integer, par_posicao varchar(10), "
                       "par_descricao varchar(60))"));
    // The parameter row 0/15 that MontaModos turns into the control's mode list in control().
    cn.execute(QStringLiteral("insert into parametros values (0, '15', '1,2,3,4,5,6')"));
    // The card operator table, with only the abbreviation column and no rows.
    cn.execute(QStringLiteral("create table pos (pos_abrev varchar(10))"));
    // A second session beside the first, as a worker thread would open it; a cancel with no
    // command running leaves it usable.
    platform::db::Connection beside;
    // A second session opened from cn's settings. The update matches no row, so execute must
    // return 0 affected rows after the cancel.
    beside.openLike(cn);
    beside.cancel();
    check(beside.execute(QStringLiteral("update pos set pos_abrev = 'x' where 1 = 0")) == 0,
          "a connection opened like another, and a cancel");
    beside.close();
    check(cn.state() == platform::db::State::Open &&
              cn.provider() == platform::db::Provider::SQLite && cn.mode() == 1 &&
              cn.cursorLocation() == platform::db::CursorLocation::Client &&
              cn.connectionString().endsWith(file),
          "Connection");
}

// Opens a two-column set over the one party inserted by companyDatabase, so it needs that function
// to have run on the same connection.
void recordsets(platform::db::Connection& cn, HostUi& ui) {
    platform::db::Recordset rs;
    check(brelux::AbreRegistros(rs,
                                QStringLiteral("select cf_codigo, cf_nome from") +
                                    brelux::QualificaTabela(QStringLiteral("clifor")),
                                cn, 1),
          "a record set opens through the library");
    // The moves on a one-row set end on its first row, and the bookmark round trip keeps it there,
    // so both eof and bof must be false below.
    rs.moveLast();
    rs.movePrevious();
    rs.moveNext();
    rs.moveFirst();
    const qint32 mark = rs.bookmark();
    rs.setBookmark(mark);
    const platform::db::Field nome = rs.field(QStringLiteral("cf_nome"));
    // Field 0 is cf_codigo "1", so number() gives 1 and boolean() gives true. at(0, 1) is the same
    // cell as the field named cf_nome.
    check(rs.state() == platform::db::State::Open && !rs.eof() && !rs.bof() &&
              rs.recordCount() == 1 && rs.fieldCount() == 2 &&
              rs.fieldName(1) == QStringLiteral("cf_nome") && nome.name() == rs.fieldName(1) &&
              !nome.isNull() && nome.text() == QStringLiteral("JOSÉ DA SILVA") &&
              nome.value() == QVariant(QStringLiteral("JOSÉ DA SILVA")) &&
              nome.bytes().size() > 0 && rs.field(0).number() == 1 && rs.field(0).boolean() &&
              rs.at(0, 1).text() == nome.text() &&
              rs.cursorType() == platform::db::CursorType::Static &&
              rs.lockType() == platform::db::LockType::ReadOnly && rs.source().contains("clifor"),
          "Recordset and Field");
    rs.close();

    // The box count before the failing open. The library must report the failure with exactly one
    // box under the title "[OCX] - Erro na Abertura".
    const int before = ui.boxes;
    check(!brelux::AbreRegistros(rs, QStringLiteral("select * from nowhere"), cn, 1) &&
              ui.boxes == before + 1 && ui.lastTitle == QStringLiteral("[OCX] - Erro na Abertura"),
          "a failed open is reported");
    // rs is closed after the failed open, so moveFirst must throw ObjectClosed. Reaching
    // check(false) means nothing was thrown.
    try {
        rs.moveFirst();  // closed: the library throws
        check(false, "a closed record set throws");
    } catch (const platform::db::Error& e) {
        check(e.number() == platform::db::errors::ObjectClosed,
              "the library's failure is caught by its type");
    }
    // "SP" must have index 25 among the 27 state codes.
    check(brelux::IndiceUF(QStringLiteral("SP")) == 25 && brelux::stateCodes().size() == 27,
          "IndiceUF and estados");
}

void control(const std::shared_ptr<platform::db::Connection>& cn, HostUi& ui) {
    QWidget window;
    auto* seletor = new brelux::ZiredBrelux(&window);
    int changes = 0;
    int clicks = 0;
    int webServices = 0;
    int announced = 0;
    // The counters are captured by reference. Each one counts one signal, and the checks below
    // compare them with exact numbers.
    QObject::connect(seletor, &brelux::ZiredBrelux::MudaCodigo, [&] { ++changes; });
    QObject::connect(seletor, &brelux::ZiredBrelux::Click, [&] { ++clicks; });
    QObject::connect(seletor, &brelux::ZiredBrelux::WebService, [&] { ++webServices; });
    QObject::connect(seletor, &brelux::ZiredBrelux::propertyChanged, [&] { ++announced; });
    check(seletor->Caption() == brelux::ZiredBrelux::kDefaultCaption && seletor->Nome().isEmpty() &&
              seletor->Docto().isEmpty() && seletor->sizeHint().isValid(),
          "a control made in code shows no design texts");

    // The following 25 setters each count once toward announced, which must equal 25. That
    // includes the ones assigning empty text or false.
    seletor->setEnabled(true);
    seletor->setFVisible(false);
    seletor->setCVisible(true);
    seletor->setTabela(QStringLiteral("clifor"));
    seletor->setSemCadastro(true);
    seletor->setAux_Nome(QStringLiteral("MARIA"));
    seletor->setAux_CNPJ(QStringLiteral("111.444.777-35"));
    seletor->setAux_InsEst(QStringLiteral("1"));
    seletor->setAux_Ender(QStringLiteral("RUA B, 2"));
    seletor->setAux_Bairro(QStringLiteral("CENTRO"));
    seletor->setAux_Cidade(QStringLiteral("OSASCO"));
    seletor->setAux_UF(QStringLiteral("SP"));
    seletor->setAux_Fone(QStringLiteral("1155556666"));
    seletor->setAux_Cep(6010000);
    seletor->seteSQL(false);
    seletor->setNome(QStringLiteral("-"));
    seletor->setCaption(QStringLiteral("Cliente"));
    seletor->setCondicao(QString());
    seletor->setCarregaCombo(QString());
    seletor->setFileAvi(QString());
    seletor->setCodigoCartao(QString());
    seletor->setURL(QString());
    seletor->setCartao(false);
    seletor->setMostraCartao(false);
    seletor->setBackColor(brelux::ZiredBrelux::kButtonFace);
    check(seletor->Enabled() && !seletor->FVisible() && seletor->CVisible() &&
              seletor->Tabela() == QStringLiteral("clifor") && seletor->SemCadastro() &&
              seletor->Aux_Nome() == QStringLiteral("MARIA") &&
              seletor->Aux_CNPJ() == QStringLiteral("111.444.777-35") &&
              seletor->Aux_InsEst() == QStringLiteral("1") &&
              seletor->Aux_Ender() == QStringLiteral("RUA B, 2") &&
              seletor->Aux_Bairro() == QStringLiteral("CENTRO") &&
              seletor->Aux_Cidade() == QStringLiteral("OSASCO") &&
              seletor->Aux_UF() == QStringLiteral("SP") &&
              seletor->Aux_Fone() == QStringLiteral("1155556666") &&
              seletor->Aux_Cep() == 6010000 && !seletor->eSQL() &&
              seletor->Nome() == QStringLiteral("-") &&
              seletor->Caption() == QStringLiteral("Cliente") && seletor->Condicao().isEmpty() &&
              seletor->CarregaCombo().isEmpty() && seletor->FileAvi().isEmpty() &&
              seletor->CodigoCartao().isEmpty() && seletor->URL().isEmpty() && !seletor->Cartao() &&
              !seletor->MostraCartao() &&
              seletor->BackColor() == brelux::ZiredBrelux::kButtonFace && announced == 25,
          "the properties read back what was set, each announced");

    // The mode list from parameter 0/15, then a search and a lookup.
    const int boxes = ui.boxes;
    // Neither setting the host's connection nor building the modes may raise a box, so ui.boxes
    // must stay at the count taken just before.
    seletor->setConexao(cn);
    seletor->MontaModos();
    check(seletor->Conexao() == cn && ui.boxes == boxes, "the host's connection builds the modes");
    seletor->FormataDocto();
    // With no key set, the search finds nothing. The message names the caption "Cliente" set
    // above, and ContReg stays 0.
    seletor->Pesquisa();  // no key: not found
    check(ui.lastText == QStringLiteral("Cliente não cadastrado! Faça nova pesquisa!") &&
              seletor->ContReg() == 0,
          "a search with nothing found says so");
    // Assigning Docto looks the document up. It raises MudaCodigo once (changes goes from 0 to 1)
    // and shows the owner's name from the clifor row.
    seletor->setDocto(QStringLiteral("123.456.789-09"));
    check(changes == 1 && seletor->Nome() == QStringLiteral("JOSÉ DA SILVA"),
          "setting Docto shows its owner and raises MudaCodigo");

    // At run time, assigning ContReg throws a ControlError whose description is the control's own
    // text for that number.
    try {
        seletor->setContReg(5);
    } catch (const brelux::ControlError& e) {
        check(e.number() == brelux::errors::SetNotSupportedAtRunTime &&
                  e.description() == brelux::ZiredBrelux::errorDescription(e.number()),
              "ContReg refuses an assignment");
    }
    // In design mode, assignment by dispatch identifier returns an error number instead of
    // throwing. Row 18 reads back the Nome found by the lookup.
    seletor->setDesignMode(true);
    check(seletor->designMode() &&
              seletor->setPropertyByDispatchId(brelux::dispatchIdOfRow(19), 1) ==
                  brelux::errors::SetNotPermitted &&
              seletor->propertyByDispatchId(brelux::dispatchIdOfRow(18)) ==
                  QVariant(QStringLiteral("JOSÉ DA SILVA")),
          "properties by dispatch identifier");
    seletor->setDesignMode(false);

    // The design is written to the host's bag and then read into a second control. The loading
    // flag around readProperties marks the values as saved properties rather than run-time
    // assignments.
    HostBag saved;
    seletor->writeProperties(saved);
    brelux::ZiredBrelux again(&window);
    again.setLoadingProperties(true);
    again.readProperties(saved);
    again.setLoadingProperties(false);
    check(again.Caption() == QStringLiteral("Cliente") && again.Aux_Cep() == 6010000,
          "the design saved and loaded through a bag of the host's own");
    // initProperties replaces the loaded Caption, Nome and Docto with the design texts a newly
    // placed control shows.
    again.initProperties();
    check(again.Caption() == brelux::ZiredBrelux::kDesignCaption &&
              again.Nome() == brelux::ZiredBrelux::kDesignNome &&
              again.Docto() == brelux::ZiredBrelux::kDesignDocto,
          "a control placed in a design shows the design texts");
    // Nothing above clicks the control or turns card mode on, so neither Click nor WebService may
    // have been raised.
    check(clicks == 0 && webServices == 0, "no click, no card mode");
}

// The loader must build kForm with its control. Then the same loader must fail on an unfinished
// document and leave an error text.
void forms() {
    QBuffer file;
    file.setData(kForm);
    file.open(QIODevice::ReadOnly);
    brelux::FormLoader loader;
    std::unique_ptr<QWidget> form(loader.load(&file));
    auto* seletor =
        form ? form->findChild<brelux::ZiredBrelux*>(QStringLiteral("seletor")) : nullptr;
    check(seletor && seletor->Caption() == QStringLiteral("Fornecedor") &&
              seletor->Tabela() == QStringLiteral("clifor") && seletor->Nome().isEmpty(),
          "a designed form loads");
    QBuffer broken;
    broken.setData("<ui");
    broken.open(QIODevice::ReadOnly);
    check(!loader.load(&broken) && !loader.errorString().isEmpty(), "a broken form says why");
}

// A suite as the launcher lays it out and signs in: <root>/QV/qv.ini naming the company database,
// and the launcher's publication in the settings store; the module in <root>/cadastros.
void session(const QString& folder) {
    // The suite root gets QV and dados folders, plus a separate settings folder for the launcher's
    // publication Logado.ini.
    const QString root = folder + QStringLiteral("/suite");
    QDir().mkpath(root + QStringLiteral("/QV"));
    QDir().mkpath(root + QStringLiteral("/dados"));
    QDir().mkpath(folder + QStringLiteral("/settings"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // An empty database file. The Access entry in qv.ini points at it relative to the QV folder.
    write(root + QStringLiteral("/dados/empresa.db"), {});
    write(
        root + QStringLiteral("/QV/qv.ini"),
        "[Conexao]\r\nBanco=Access\r\nAccess=Provider=SQLite;Data Source=../dados/empresa.db\r\n");
    write(folder + QStringLiteral("/settings/Logado.ini"),
          "[Geral]\ntprincipal=True\ntConectado=True\nusuario=ana\nsenha=Ana2024\nservidor=\n"
          "supervisor=False\n");

    // The module's folder is root/cadastros. launcherFolderBeside must find root/QV from it, and
    // refresh reads the published sign-in before the checks.
    suite::Session module(suite::Session::launcherFolderBeside(root + QStringLiteral("/cadastros")),
                          folder + QStringLiteral("/settings"));
    module.refresh();
    check(module.launcherFolder() == root + QStringLiteral("/QV") &&
              module.settingsFolder() == folder + QStringLiteral("/settings") &&
              module.configFile() == root + QStringLiteral("/QV/qv.ini"),
          "the suite session finds the launcher's folder and configuration");
    check(module.isLauncherRunning() && module.isSignedIn() &&
              module.user() == QStringLiteral("ana") &&
              module.password() == QStringLiteral("Ana2024") && module.server().isEmpty() &&
              !module.isSupervisor(),
          "the suite session reads who the launcher signed in");
    check(module.databaseKind() == QStringLiteral("Access") &&
              module.configValue(QStringLiteral("Conexao"), QStringLiteral("Banco")) ==
                  QStringLiteral("Access") &&
              module.connectionString().contains(QStringLiteral("empresa.db")),
          "the suite session assembles the connection");
    // openConnection returns a connection that must already be open. A platform error here becomes
    // a failed check carrying its description.
    try {
        const std::unique_ptr<platform::db::Connection> connection = module.openConnection();
        check(connection->state() == platform::db::State::Open,
              "the suite session opens the company connection");
    } catch (const platform::db::Error& e) {
        check(false, qPrintable(e.description()));
    }
}

// argc is never above 99 in practice. The guarded calls are compiled and linked, which checks that
// they are exported, without running dialogs or boxes that wait for a person. The qualified calls
// bypass virtual dispatch.
void uiServices(int argc) {
    platform::QtUiService qt(QStringLiteral("Host"));
    qt.setPointer(platform::MousePointer::Hourglass);
    qt.setPointer(platform::MousePointer::Default);
    check(qt.programTitle() == QStringLiteral("Host") &&
              qt.pointer() == platform::MousePointer::Default,
          "QtUiService");
    if (argc > 99) {  // never: the dialogs and boxes wait for a person
        qt.QtUiService::openFileName(nullptr, {}, {}, {});
        qt.QtUiService::folderName(nullptr, {}, {});
        qt.message(QStringLiteral("x"));
    }
}

}  // namespace

// QApplication must exist before any widget. The host's service is installed before the first
// check, so the library's boxes are counted rather than shown.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    HostUi ui;
    brelux::setUi(&ui);
    check(&brelux::ui() == &ui, "the host's UI service is the library's");

    version();
    validation(ui);
    identity();
    errors();
    bags(dir.path());
    // One shared connection is used by companyDatabase, recordsets and control in that order. The
    // later two need the tables the first creates.
    auto cn = std::make_shared<platform::db::Connection>();
    try {
        companyDatabase(*cn, dir.path() + QStringLiteral("/empresa.db"));
        recordsets(*cn, ui);
        control(cn, ui);
        cn->close();
    } catch (const platform::db::Error& e) {
        check(false, qPrintable(e.description()));
    }
    forms();
    session(dir.path());
    uiServices(argc);

    // The host's service is removed before ui goes out of scope.
    brelux::setUi(nullptr);
    return failures == 0 ? 0 : 1;
}
