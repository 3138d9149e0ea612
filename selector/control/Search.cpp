// The search of the selector: the key box's handlers, the punctuation of a typed document, the
// search with its three outcomes and the lookup by document that setting Docto runs.

#include "platform/animation/ClipPlayer.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "selector/control/MeaningSearch.h"
#include "selector/control/SearchQuery.h"
#include "selector/control/ZiredBrelux_p.h"
#include "selector/shared/SharedState_p.h"
#include "selector/windows/FrmBusca.h"
#include "selector/windows/frmClientes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace brelux {

namespace {

bool isPlainDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool plainDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), isPlainDigit);
}

bool isPlainLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Fourteen characters of a CNPJ: the first twelve digits or letters (an alphanumeric CNPJ, in
// either case), the last two digits.
bool cnpjCharacters(const QString& text) {
    // The size is checked first, so the indexing below stays within the text.
    if (text.size() != 14) return false;
    for (qsizetype i = 0; i < 12; ++i)
        if (!isPlainDigit(text[i]) && !isPlainLetter(text[i])) return false;
    return plainDigits(text.right(2));
}

QString textOrEmpty(const platform::db::Field& field) {
    // A null field reads as empty text.
    return field.isNull() ? QString() : field.text();
}

// The data fields of the results grid's columns 1 to 8.
const QStringList& resultColumns() {
    static const QStringList columns = {QStringLiteral("cf_docto"),  QStringLiteral("cf_nome"),
                                        QStringLiteral("cf_codigo"), QStringLiteral("cf_ender"),
                                        QStringLiteral("cf_bairro"), QStringLiteral("cf_cidade"),
                                        QStringLiteral("cf_uf"),     QStringLiteral("cf_apelido")};
    return columns;
}

}  // namespace

// --- The key box ------------------------------------------------------------------------------

void ZiredBreluxPrivate::tdbChave_GotFocus() {
    // A missing or unreadable clip shows nothing and says nothing.
    AnimLogin_->open(fileAvi_);
    // Auto-play starts the clip once it is open.
    AnimLogin_->setAutoPlay(true);
}

void ZiredBreluxPrivate::tdbChave_LostFocus() {
    // Leaving the box punctuates the document only while no party has been found, and searches
    // only when the key is not empty.
    if (!found_) FormataDocto();
    if (!tdbChave_->text().isEmpty()) Pesquisa();
}

void ZiredBreluxPrivate::tdbChave_Enter() {
    FormataDocto();
    Pesquisa();
}

void ZiredBreluxPrivate::FormataDocto() {
    // The check is on the combo box position 3, not on the mode number. Upper-casing makes an
    // alphanumeric CNPJ's letters capitals. "12345678909" becomes "123.456.789-09" and
    // "12abc345000198" becomes "12.ABC.345/0001-98"; any other key is left as typed.
    if (cmbModo_->currentIndex() != 3) return;
    const QString t = tdbChave_->text().toUpper();
    if (t.size() == 14 && cnpjCharacters(t)) {
        tdbChave_->setText(t.mid(0, 2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') +
                           t.mid(5, 3) + QLatin1Char('/') + t.mid(8, 4) + QLatin1Char('-') +
                           t.mid(12, 2));
    } else if (t.size() == 11 && plainDigits(t)) {
        tdbChave_->setText(t.mid(0, 3) + QLatin1Char('.') + t.mid(3, 3) + QLatin1Char('.') +
                           t.mid(6, 3) + QLatin1Char('-') + t.mid(9, 2));
    }
}

// --- The search -------------------------------------------------------------------------------

void ZiredBreluxPrivate::fillLabels(const platform::db::Recordset& registros) {
    lblNome_->setText(registros.field(QStringLiteral("cf_nome")).text());
    // City and state go through textOrEmpty, so a null city shows as "/UF".
    lblCidade_->setText(textOrEmpty(registros.field(QStringLiteral("cf_cidade"))) +
                        QLatin1Char('/') + textOrEmpty(registros.field(QStringLiteral("cf_uf"))));
    lblCNPJ_->setText(registros.field(QStringLiteral("cf_docto")).text());
}

void ZiredBreluxPrivate::showNotFound() {
    ui().message(fraResultado_->title() + QStringLiteral(" não cadastrado! Faça nova pesquisa!"),
                 platform::BoxIcon::Information, platform::BoxButtons::Ok,
                 QStringLiteral("Administração"));
    // Clearing found_ and the key lets the next Pesquisa run.
    found_ = false;
    tdbChave_->clear();
    tdbChave_->setFocus(Qt::OtherFocusReason);
}

void ZiredBreluxPrivate::showSearchFailure(const std::exception& failure) {
    // A database error shows its description; any other exception shows its what() text in the
    // local 8-bit encoding.
    const auto* db = dynamic_cast<const platform::db::Error*>(&failure);
    ui().message(QStringLiteral("Não foi possível realizar a pesquisa.\n\r") +
                     (db ? db->description() : QString::fromLocal8Bit(failure.what())),
                 platform::BoxIcon::Stop, platform::BoxButtons::Ok,
                 QStringLiteral("Procura de ") + fraResultado_->title());
}

void ZiredBreluxPrivate::Pesquisa() {
    // A box or window of this search takes the focus from the key box; that is no new search.
    if (searching_) return;
    searching_ = true;
    // The guard resets searching_ on every return and on an exception.
    const auto done = qScopeGuard([this] { searching_ = false; });

    const QString modo = cmbModo_->currentIndex() >= 0 ? cmbModo_->currentText() : QString();
    const QString chave = tdbChave_->text();
    // Once a party is found, only the walk-in mode searches again until found_ is cleared.
    if (modo != kModeWalkIn && found_) return;

    if (modo == kModeWalkIn) {
        AuxData& aux = shared().DadosAux;
        // The typed key becomes the name only when the auxiliary data has none. The labels are
        // then filled from that data after showRegistration.
        if (aux.Nome.isEmpty()) aux.Nome = chave;
        showRegistration(q);
        lblNome_->setText(aux.Nome);
        lblCidade_->setText(aux.Cidade + QLatin1Char('/') + aux.UF);
        lblCNPJ_->clear();
        found_ = true;
        emit q->MudaCodigo();
        return;
    }

    // sql_ keeps the text with values written in; the bound text and its parameters are what run.
    const PartyQuery query = searchQuery(modo, chave, tabela_, condicao_, dialectOf(*q->Conexao()));
    sql_ = query.text;
    // Nothing found as typed: what the key means, once more.
    showMatches(query, [&](platform::db::Recordset& registros) {
        // The lambda captures modo and chave by reference, which holds because showMatches calls
        // it before Pesquisa returns.
        return openMeaningSearch(registros, modo, chave, tabela_, condicao_, *q->Conexao());
    });
}

void ZiredBreluxPrivate::showMatches(
    const PartyQuery& query, const std::function<bool(platform::db::Recordset&)>& whenNone) {
    platform::db::Recordset registros;
    bool oneParty = false;
    try {
        // AbreRegistros reports its own failure, so this returns without a message.
        if (!AbreRegistros(registros, query.bound, *q->Conexao(), 1, query.parameters)) return;
        // whenNone reopens registros with the meaning search. False means a failure it already
        // reported; true with no rows ends in the not-found message.
        if (registros.eof() && whenNone && !whenNone(registros)) return;
        if (!registros.eof()) {
            registros.moveFirst();
            contReg_ = 0;
            // The rows are counted by walking the record set, then it is rewound.
            for (; !registros.eof(); registros.moveNext()) ++contReg_;
            registros.moveFirst();
        }
        if (registros.eof()) {
            showNotFound();
        } else {
            registros.moveFirst();
            // More than one row opens the results grid; exactly one goes straight to the labels.
            if (contReg_ > 1) {
                // The grid's columns name fields of the record set: a missing one fails here,
                // before the found flag is set.
                for (const QString& column : resultColumns()) registros.field(column);
                found_ = true;
                showResults(registros, resultColumns(), q);
                // After the grid, the record set moves to the row bookmarked in
                // shared().MarcadorEscolhido, so the labels show that row.
                registros.setBookmark(shared().MarcadorEscolhido);
            } else {
                oneParty = true;
            }
            fillLabels(registros);
            found_ = true;
            emit q->MudaCodigo();
        }
    } catch (const std::exception& e) {
        // Once one row was reached, a failure such as a missing field in fillLabels is shown as
        // "not found"; any other failure shows the error.
        if (oneParty) {
            showNotFound();
        } else {
            showSearchFailure(e);
        }
    }
    // Reached after results or a caught failure; the early returns above skip it.
    if (registros.state() == platform::db::State::Open) registros.close();
}

// --- The lookup by document -------------------------------------------------------------------

void ZiredBreluxPrivate::LocalizaDocto(const QString& docto) {
    try {
        // "0" or an empty document clears the lookup. The labels then show the auxiliary data when
        // it has a name.
        if (docto == QLatin1String("0") || docto.isEmpty()) {
            tdbChave_->clear();
            const AuxData& aux = shared().DadosAux;
            if (!aux.Nome.isEmpty()) {
                lblNome_->setText(aux.Nome);
                lblCidade_->setText(aux.Cidade + QLatin1Char('/') + aux.UF);
            } else {
                lblNome_->clear();
                lblCidade_->clear();
            }
            lblCNPJ_->clear();
            foundCode_.clear();
            return;
        }
        const PartyQuery query = doctoQuery(docto, tabela_, condicao_, dialectOf(*q->Conexao()));
        // SQLAtual keeps the text with values written in; the bound form runs.
        shared().SQLAtual = query.text;
        platform::db::Recordset registros;
        if (!AbreRegistros(registros, query.bound, *q->Conexao(), 1, query.parameters)) return;
        // No party clears the key, every label and foundCode_.
        if (registros.eof()) {
            tdbChave_->clear();
            lblNome_->clear();
            lblCNPJ_->clear();
            lblCidade_->clear();
            foundCode_.clear();
        } else {
            lblNome_->setText(registros.field(QStringLiteral("cf_nome")).text());
            lblCNPJ_->setText(registros.field(QStringLiteral("cf_docto")).text());
            lblCidade_->setText(registros.field(QStringLiteral("cf_cidade")).text() +
                                QLatin1Char('/') + registros.field(QStringLiteral("cf_uf")).text());
            // foundCode_ keeps the party's cf_codigo for the caller.
            foundCode_ = registros.field(QStringLiteral("cf_codigo")).text();
        }
        registros.close();
    } catch (const std::exception&) {
        // The lookup ends where it failed, silently.
    }
}

}  // namespace brelux
