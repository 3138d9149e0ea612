// Search as the clerk types, the control's side: every edit of the key box starts a search on the
// control's own thread (InstantSearch.h); the newest answer fills the list under the key box
// (InstantList.h); a party chosen there is shown and announced as a party picked in the results
// window is.

#include "platform/db/Error.h"
#include "selector/control/InstantList.h"
#include "selector/control/InstantQuery.h"
#include "selector/control/InstantSearch.h"
#include "selector/control/ZiredBrelux_p.h"
#include "selector/shared/SharedState.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

namespace brelux {

void ZiredBreluxPrivate::instantTextEdited(const QString& text) {
    if (!instantSearch_ || loading_ || designMode_ || searching_) return;
    const ConnectionPtr host = conexao_;
    std::optional<PartyQuery> query;
    if (host && host->state() == platform::db::State::Open)
        query = instantQuery(text, {tabela_, condicao_}, kInstantPageSize);
    if (!query) {
        closeInstantList();
        return;
    }
    if (!instant_) {
        instant_ = new InstantSearch(q);
        instant_->setStatementHook(instantHook_);
        QObject::connect(instant_, &InstantSearch::answered, q,
                         [this](const RecordsetPtr& rows) { instantAnswered(rows); });
        QObject::connect(instant_, &InstantSearch::failed, q,
                         [this](const QString& description) { instantFailed(description); });
    }
    instant_->search(host, *query);
}

void ZiredBreluxPrivate::instantAnswered(const RecordsetPtr& rows) {
    instantReported_ = false;
    // The clerk has moved on (left the key box, pressed Enter): the list has no place now.
    if (!tdbChave_->hasFocus() || !q->isVisible() || searching_) return;
    if (rows->recordCount() == 0) {
        closeInstantList();
        return;
    }
    if (!instantList_) {
        q->window()->installEventFilter(q);
        instantList_ = new InstantList(tdbChave_);
        QObject::connect(instantList_, &InstantList::partyClicked, q,
                         [this](qint32 bookmark) { instantPick(bookmark); });
        QObject::connect(instantList_, &InstantList::moreClicked, q, [this] { instantMore(); });
    }
    listed_ = rows;
    instantList_->showParties(*rows, kInstantListSize);
}

void ZiredBreluxPrivate::instantFailed(const QString& description) {
    closeInstantList();
    if (instantReported_) return;
    instantReported_ = true;
    ui().message(QStringLiteral("A pesquisa enquanto se digita não está disponível.\n\r") +
                     description +
                     QStringLiteral("\n\rA pesquisa pelo modo selecionado, com Enter, continua "
                                    "disponível."),
                 platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                 QStringLiteral("Procura de ") + fraResultado_->title());
}

bool ZiredBreluxPrivate::instantKey(const QKeyEvent& key) {
    if (!instantList_ || !instantList_->isVisible()) return false;
    switch (key.key()) {
        case Qt::Key_Down:
            instantList_->moveDown();
            return true;
        case Qt::Key_Up:
            instantList_->moveUp();
            return true;
        case Qt::Key_Escape:
            closeInstantList();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // With no entry chosen, Enter is the key box's own.
            const int entry = instantList_->current();
            if (entry < 0) return false;
            if (entry < instantList_->count())
                instantPick(instantList_->bookmark(entry));
            else
                instantMore();
            return true;
        }
        default:
            return false;
    }
}

void ZiredBreluxPrivate::instantPick(qint32 bookmark) {
    const RecordsetPtr rows = listed_;
    const int parties = instantList_ ? instantList_->count() : 0;
    closeInstantList();
    if (!rows || searching_) return;
    searching_ = true;
    const auto done = qScopeGuard([this] { searching_ = false; });
    // As after the results window: the count, the found flag, the row picked, its labels.
    try {
        contReg_ = parties;
        found_ = true;
        rows->setBookmark(bookmark);
        fillLabels(*rows);
        emit q->MudaCodigo();
    } catch (const std::exception& e) {
        showSearchFailure(e);
    }
}

void ZiredBreluxPrivate::instantMore() {
    closeInstantList();
    if (searching_) return;
    const std::optional<PartyQuery> query = instantQuery(tdbChave_->text(), {tabela_, condicao_});
    if (!query) return;
    searching_ = true;
    const auto done = qScopeGuard([this] { searching_ = false; });
    sql_ = query->text;
    showMatches(*query);
}

void ZiredBreluxPrivate::closeInstantList() {
    if (instantList_) instantList_->hide();
    listed_.reset();
    if (instant_) instant_->drop();
}

void ZiredBreluxPrivate::stopInstant() {
    closeInstantList();
    if (instantList_) q->window()->removeEventFilter(q);
    delete instantList_;
    instantList_ = nullptr;
    delete instant_;  // ends its thread and closes its connection
    instant_ = nullptr;
    instantReported_ = false;
}

}  // namespace brelux
