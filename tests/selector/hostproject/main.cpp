// A host program: checks documents, opens a record set through the selector's opener with its own
// UI service, and catches the library's database failures by their type.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/UiService.h"
#include "selector/shared/SharedState.h"
#include "selector/validation/Validacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// The host's own service: counts the boxes instead of showing them.
class HostUi final : public platform::UiService {
public:
    HostUi() : UiService(QStringLiteral("Host")) {}
    int boxes = 0;
    QString lastTitle;

    platform::MousePointer pointer() const override { return pointer_; }
    void setPointer(platform::MousePointer pointer) override { pointer_ = pointer; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString folderName(QWidget*, const QString&, const QString&) override { return {}; }

protected:
    platform::BoxAnswer show(const platform::BoxRecord& box) override {
        ++boxes;
        lastTitle = box.title;
        return platform::BoxAnswer::Ok;
    }

private:
    platform::MousePointer pointer_ = platform::MousePointer::Default;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    check(brelux::ValidaCPF(QStringLiteral("12345678909"), false), "a valid CPF passes");
    check(!brelux::ValidaCPF(QStringLiteral("12345678900"), false), "a wrong CPF fails");
    check(brelux::ValidaCNPJ(QStringLiteral("12ABC34501DE35"), false),
          "an alphanumeric CNPJ passes");

    HostUi ui;
    brelux::setUi(&ui);
    check(!brelux::ValidaCPF(QStringLiteral("123.456.789-09"), true) && ui.boxes == 1 &&
              ui.lastTitle == QStringLiteral("Erro!"),
          "a reported failure reaches the host's service");

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/host.db");
    QFile(file).open(QIODevice::WriteOnly);
    platform::db::Connection cn;
    platform::db::Recordset rs;
    try {
        cn.open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        cn.execute(
            QStringLiteral("create table clifor (cf_codigo varchar(10), cf_nome "
                           "varchar(60))"));
        cn.execute(QStringLiteral("insert into clifor values ('1', 'JOSÉ DA SILVA')"));
        check(brelux::AbreRegistros(rs,
                                    QStringLiteral("select * from") +
                                        brelux::QualificaTabela(QStringLiteral("clifor")),
                                    cn, 1) &&
                  rs.field(QStringLiteral("cf_nome")).text() == QStringLiteral("JOSÉ DA SILVA"),
              "a record set opens through the library");
        check(!brelux::AbreRegistros(rs, QStringLiteral("select * from nowhere"), cn, 1) &&
                  ui.boxes == 2,
              "a failed open is reported");
        rs.moveFirst();  // closed: the library throws
        check(false, "a closed record set throws");
    } catch (const platform::db::Error& e) {
        check(e.number() == platform::db::errors::ObjectClosed,
              "the library's failure is caught by its type");
    }
    brelux::setUi(nullptr);
    return failures == 0 ? 0 : 1;
}
