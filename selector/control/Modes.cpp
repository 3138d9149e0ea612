// The search-mode list: the fixed modes, the card operators' modes from the table "pos", and the
// order that company parameter 0/15 gives them.

#include "common/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "selector/control/SearchQuery.h"
#include "selector/control/ZiredBrelux_p.h"
#include "selector/shared/SharedState_p.h"

#include <QComboBox>

namespace brelux {

namespace {

// A mode list that does not fit the mode table.
struct WrongModeList : std::exception {};

// A whole number, blanks around it allowed.
int modeNumber(const QString& element) {
    const QString digits = common::trimBlanks(element);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        throw WrongModeList();
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok) throw WrongModeList();
    return number;
}

}  // namespace

// Fills tabelaModos_ with number → "-label" entries, joins the card modes with parameter 0/15 into
// listaModos_, then fills cmbModo_ from that list. A failed record set returns at once, before
// cmbModo_ is cleared. A wrong element throws and leaves the items added before it, with nothing
// selected.
void ZiredBreluxPrivate::MontaModos() {
    using platform::BoxButtons;
    using platform::BoxIcon;
    const QString administration = QStringLiteral("Administração");
    // Items go in without a selection (a combo box selects its first item by itself); the first
    // is selected at the end, with the list's click handling, as a user would.
    const auto noSelection = [this] { cmbModo_->setCurrentIndex(-1); };
    try {
        // Fixed modes are numbered 1, 2, … in the order of kFixedModes. Each keeps its text from
        // the first '-' on, so "X-Label" is stored as "-Label".
        tabelaModos_.clear();
        // Each fixed mode under its number, as "-<label>".
        for (const QString& modo : kFixedModes)
            tabelaModos_.emplace(int(tabelaModos_.size()) + 1,
                                 modo.sliced(modo.indexOf(QLatin1Char('-'))));

        QString cardModes;
        if (mostraCartao_) {
            sql_ = QStringLiteral("select pos_abrev from ") +
                   QualificaTabela(QStringLiteral("pos")) +
                   QStringLiteral(" where not pos_abrev is null order by pos_abrev ");
            platform::db::Recordset registros;
            if (!AbreRegistros(registros, sql_, *q->Conexao(), 1)) return;
            // Card modes are numbered from 7 in pos_abrev order. With rows "A" and "B" the table
            // gets 7 → "-A" and 8 → "-B", and cardModes ends as "7,8" once the trailing comma is
            // chopped.
            nextMode_ = 7;
            while (!registros.eof()) {
                tabelaModos_[nextMode_] =
                    QLatin1Char('-') + registros.field(QStringLiteral("pos_abrev")).text();
                registros.moveNext();
                cardModes += QString::number(nextMode_) + QLatin1Char(',');
                ++nextMode_;
            }
            if (!cardModes.isEmpty()) cardModes.chop(1);
        }

        shared().SQLAtual = QStringLiteral(" select par_descricao from ") +
                            QualificaTabela(QStringLiteral("parametros")) +
                            QStringLiteral(" where par_tabela = 0 and par_posicao = '15'");
        QString parametro;
        {
            platform::db::Recordset registros;
            if (!AbreRegistros(registros, shared().SQLAtual, *q->Conexao(), 1)) return;
            if (!registros.eof())
                parametro = registros.field(QStringLiteral("par_descricao")).text();
            else
                ui().message(QStringLiteral("O Parâmetro 0/15 não esta configurado corretamente."),
                             BoxIcon::Stop, BoxButtons::Ok, administration);
        }

        cmbModo_->clear();
        QString lista;
        // With parametro "1,2,3" and cardModes "7,8", cartao_ puts the card modes first
        // ("7,8,1,2,3"); otherwise they go last ("1,2,3,7,8"). A missing parameter row has already
        // been reported and leaves the card modes alone.
        if (parametro.isEmpty())
            lista = cardModes;
        else if (cardModes.isEmpty())
            lista = parametro;
        else
            lista = cartao_ ? cardModes + QLatin1Char(',') + parametro
                            : parametro + QLatin1Char(',') + cardModes;
        // An empty list gives no elements, rather than one empty element that modeNumber would
        // reject.
        listaModos_ = lista.isEmpty() ? QStringList() : lista.split(QLatin1Char(','));

        for (const QString& elemento : std::as_const(listaModos_)) {
            // Only the exact text "6" is subject to semCadastro_. tabelaModos_.at(6) throws
            // std::out_of_range if there are fewer than six fixed modes, and the catch below
            // treats that as a wrong list.
            if (elemento == QLatin1String("6")) {
                if (semCadastro_) cmbModo_->addItem(elemento + tabelaModos_.at(6), 6);
            } else {
                const int modo = modeNumber(elemento);
                const auto row = tabelaModos_.find(modo);
                if (row == tabelaModos_.end()) throw WrongModeList();
                // The item shows the element as written plus its label. Its data is the mode
                // number that selectedMode reads back.
                cmbModo_->addItem(elemento + row->second, modo);
            }
            // Adding to an empty combo box selects that item, so the selection is cleared after
            // every add.
            noSelection();
        }
    } catch (const std::exception&) {
        noSelection();
        ui().message(
            QStringLiteral("Parâmetro 0/15 esta configurado Errado, Exemplo ( 1,2,3,4,5,6 )"),
            BoxIcon::Information, BoxButtons::Ok, administration);
        return;
    }
    if (cmbModo_->count() > 0) {
        cmbModo_->setCurrentIndex(0);
        cmbModo_Click();
    }
}

void ZiredBreluxPrivate::cmbModo_Click() {
    // Modes 1 to 6, and no selection (0), do nothing. A card mode passes its item text as the URL
    // and emits WebService.
    if (selectedMode() <= 6) return;
    q->setURL(cmbModo_->currentText());
    emit q->WebService();
}

int ZiredBreluxPrivate::selectedMode() const {
    const int index = cmbModo_->currentIndex();
    return index < 0 ? 0 : cmbModo_->itemData(index).toInt();
}

}  // namespace brelux
