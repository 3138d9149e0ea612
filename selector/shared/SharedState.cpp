/*
 * Holds the library values that every control shares: one SharedState, plus the message and
 * pointer service the controls use. ui() gives the installed service, or else a default
 * QtUiService named after the application. QualificaTabela and AbreRegistros build and open
 * queries; the hourglass pointer shows while a record set opens. IndiceUF maps a state code to its
 * place in a fixed list.
 */
#include "selector/shared/SharedState.h"

#include "selector/shared/SharedState_p.h"

#include "common/AccessMode.h"
#include "platform/db/Error.h"

#include <QCoreApplication>

#include <memory>

namespace brelux {

namespace {

SharedState& state() {
    // Built on first use. This is a function-local static, so it is built after the application
    // object if called later than it.
    static SharedState values;
    return values;
}

platform::UiService*& currentUi() {
    static platform::UiService* service = nullptr;
    return service;
}

platform::UiService& defaultUi() {
    static const std::unique_ptr<platform::UiService> service =
        std::make_unique<platform::QtUiService>(QCoreApplication::applicationName());
    return *service;
}

}  // namespace

SharedState& shared() {
    return state();
}

void resetShared() {
    // Replaces every field with its default. Controls that are already open keep their own
    // members.
    state() = SharedState{};
}

platform::UiService& ui() {
    // setUi(nullptr) goes back to the default service.
    return currentUi() ? *currentUi() : defaultUi();
}

void setUi(platform::UiService* service) {
    currentUi() = service;
}

QString QualificaTabela(const QString& tabela) {
    QString result = QStringLiteral(" ");
    // With eSQLAtual on, TabelaAtual "x" and tabela "T", the result is " x.T ". With eSQLAtual
    // off, it is " T ". The spaces let the result be pasted between SQL words.
    if (state().eSQLAtual) result += state().TabelaAtual + QLatin1Char('.');
    return result + tabela + QLatin1Char(' ');
}

bool AbreRegistros(platform::db::Recordset& registros, const QString& sql,
                   platform::db::Connection& conexao, qint32 modo, const QVariantList& parametros) {
    using platform::MousePointer;
    platform::UiService& service = ui();
    // The pointer is only changed if it isn't already the hourglass, so a nested call does not
    // reset it too early.
    const bool setsPointer = service.pointer() != MousePointer::Hourglass;
    if (setsPointer) service.setPointer(MousePointer::Hourglass);

    try {
        if (registros.state() == platform::db::State::Open) registros.close();
    } catch (const platform::db::Error&) {
        // A record set in an odd state never stops the open.
    }

    QString falha;
    try {
        if (const auto acesso = common::accessMode(modo))
            registros.open(sql, conexao, acesso->cursor, acesso->lock, parametros);
        if (setsPointer) service.setPointer(MousePointer::Default);
        return true;
    } catch (const platform::db::Error& e) {
        falha = e.description();
    } catch (const std::exception& e) {
        falha = QString::fromLocal8Bit(e.what());
    }
    service.setPointer(MousePointer::Default);
    service.message(QStringLiteral("Não foi possível abrir a tabela!") + QChar('\r') + falha,
                    platform::BoxIcon::Stop, platform::BoxButtons::Ok,
                    QStringLiteral("[OCX] - Erro na Abertura"));
    return false;
}

const QStringList& stateCodes() {
    // 27 codes in alphabetical order; IndiceUF uses their positions.
    static const QStringList codes = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
    return codes;
}

qint16 IndiceUF(const QString& uf) {
    const qsizetype position = stateCodes().indexOf(uf);
    // This is the case-sensitive position or -1. For example, "AC" gives 0, "SP" gives 25, and
    // "sp" gives -1.
    return static_cast<qint16>(position);
}

}  // namespace brelux
