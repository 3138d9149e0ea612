#pragma once
// What the selector control's tests share: a host window with a control, the selector's shared
// values reset and its boxes recorded by a scripted service, and the demo company database built
// by qv-demodb (SQLite file or PostgreSQL schema) with a few rows of the tests' own.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "selector/control/ZiredBrelux.h"
#include "selector/shared/SharedState_p.h"
#include "selector/windows/FrmBusca.h"
#include "selector/windows/frmClientes.h"
#include "tests/selector/control/ControlParts.h"
#include "tests/support/DbEngines.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace selector_testing {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRecord;
using testing_support::DbEngine;

// A host window with one control; shared values and boxes start empty. A person answers the
// library's windows: in the results window they double-click the row pickRow; the registration
// window they close without storing.
class HostFixture {
public:
    HostFixture() {
        brelux::resetShared();
        brelux::setUi(&ui);
        control = new brelux::ZiredBrelux(&host);
        elsewhere = new QLineEdit(&host);
        elsewhere->setObjectName(QStringLiteral("elsewhere"));
        elsewhere->move(0, control->height());
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [this] { answerWindow(); });
        person.start();
    }
    ~HostFixture() {
        brelux::setUi(nullptr);
        brelux::resetShared();
    }

    // The host window shown and active, so that its parts take the focus.
    void showHost() {
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    platform::ScriptedUiService ui{QStringLiteral("Host")};
    QWidget host;
    brelux::ZiredBrelux* control = nullptr;
    QLineEdit* elsewhere = nullptr;  // a field of the host's own, to leave the control to
    int pickRow = 0;
    int resultsShown = 0;
    // The codes (cf_codigo) of the rows the last results window listed, in its order.
    QStringList resultCodes;
    int registrationShown = 0;

private:
    void answerWindow() {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        const bool first = window != answered;
        answered = window;
        if (auto* busca = qobject_cast<brelux::FrmBusca*>(window)) {
            resultsShown += first;
            QTableView* grid = busca->grdBusca;
            if (first) {
                resultCodes.clear();
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    resultCodes << grid->model()->index(r, kCodeColumn).data().toString();
            }
            const QRect row = grid->visualRect(grid->model()->index(pickRow, 0));
            if (!row.isValid()) return;  // not laid out yet
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row.center());
        } else if (qobject_cast<brelux::frmClientes*>(window)) {
            registrationShown += first;
            window->close();
        }
    }

    static constexpr int kCodeColumn = 2;  // the results grid's data fields: cf_docto, cf_nome, ...
    QTimer person;
    QPointer<QWidget> answered;
};

// The parties the tests look for (codes T01..T04 do not occur in the demo data, whose codes are
// numbers). T03 is disabled; T04's document holds an apostrophe.
inline void insertTestParties(platform::db::Connection& cn, const QString& table = "clifor") {
    const QString insert =
        QStringLiteral(
            "INSERT INTO %1 (cf_codigo, cf_tipo, cf_nome, cf_apelido, cf_docto, cf_fone, "
            "cf_ender, cf_bairro, cf_cidade, cf_uf, cf_desabilitado) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table);
    cn.execute(insert, {"T01", "F", "ANTÔNIO QUÍXOTE", "TONHO QUÍXOTE", "98.765.432/0001-98",
                        "1133334444", "RUA A, 1", "CENTRO", "SÃO PAULO", "SP", "N"});
    cn.execute(insert, {"T02", "C", "MARIA QUÍXOTE", "MARI", "111.444.777-35", "1955556666",
                        "RUA B, 2", "CAMBUÍ", "CAMPINAS", "SP", "N"});
    cn.execute(insert, {"T03", "C", "JOÃO QUÍXOTE DESABILITADO", QVariant(), "222.333.444-05",
                        QVariant(), QVariant(), "GONZAGA", "SANTOS", "SP", "S"});
    cn.execute(insert, {"T04", "C", "PATRICK O'BRIEN QUÍXOTE", QVariant(), "X'1", QVariant(),
                        QVariant(), "CENTRO", "DUBLIN", "EX", "N"});
}

inline int runDemoDb(const QStringList& arguments, const QString& pgPassword = {}) {
    QProcess p;
    if (!pgPassword.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), pgPassword);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(QV_DEMODB_PROGRAM), arguments);
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    if (p.exitCode() != 0) ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.exitCode();
}

// The demo database on each engine, opened on the connection the host gives the control.
class SelectorDb : public ::testing::TestWithParam<DbEngine>, public HostFixture {
protected:
    void SetUp() override {
        if (GetParam() == DbEngine::SQLite) {
            const QString file = dir.path() + QStringLiteral("/empresa.db");
            ASSERT_EQ(runDemoDb({QStringLiteral("--sqlite"), file}), 0);
            cn->open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        } else {
            const auto pg = testing_support::pgServer();
            if (!pg) {
                SKIP_WITHOUT_PG_SERVER();
            }
            schema = testing_support::uniqueTableName("selector").toLower();
            const QString where = QStringLiteral("Host=%1;Port=%2;Database=%3;User ID=%4")
                                      .arg(pg->host)
                                      .arg(pg->port)
                                      .arg(pg->database, pg->user);
            ASSERT_EQ(runDemoDb({QStringLiteral("--pg"), where, QStringLiteral("--schema"), schema},
                                pg->password),
                      0);
            cn->open(QStringLiteral("Provider=PostgreSQL;") + where + QStringLiteral(";Password=") +
                     pg->password + QStringLiteral(";Search Path=") + schema);
        }
        insertTestParties(*cn);
    }
    void TearDown() override {
        if (!schema.isEmpty() && cn->state() == platform::db::State::Open)
            cn->execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    }

    // Parameter 0/15's text (an invalid QVariant: a null text); nullopt: no row at all.
    void setParametro(const std::optional<QVariant>& text) {
        cn->execute(
            QStringLiteral("DELETE FROM parametros WHERE par_tabela = 0 AND "
                           "par_posicao = '15'"));
        if (text)
            cn->execute(QStringLiteral("INSERT INTO parametros (par_tabela, par_posicao, "
                                       "par_descricao) VALUES (0, '15', ?)"),
                        {*text});
    }

    // Card operators B and A, and one without an abbreviation: modes 7-A and 8-B.
    void cardOperators() {
        cn->execute(QStringLiteral("DELETE FROM pos"));
        cn->execute(
            QStringLiteral("INSERT INTO pos (pos_codigo, pos_abrev, pos_descricao) VALUES "
                           "(1, 'B', 'Bê'), (2, 'A', 'Á'), (3, NULL, 'nenhum')"));
    }

    // A control connected to the demo database over the party table, with the modes 1 to 6.
    void connectControl() {
        control->setCaption(brelux::ZiredBrelux::kDefaultCaption);
        control->setTabela(QStringLiteral("clifor"));
        control->setSemCadastro(true);
        control->setConexao(cn);
    }

    void selectMode(const QString& text) {
        const int index = cmbModo(control)->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        cmbModo(control)->setCurrentIndex(index);
    }

    QTemporaryDir dir;
    QString schema;
    std::shared_ptr<platform::db::Connection> cn = std::make_shared<platform::db::Connection>();
};

inline std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return testing_support::engineName(info.param);
}

inline BoxRecord box(const QString& text, BoxIcon icon, const QString& title) {
    return {text, icon, BoxButtons::Ok, BoxAnswer::Ok, title};
}

}  // namespace selector_testing
