// Search as the clerk types, the control's side: every edit of the key box starts a search on the
// control's own thread (InstantSearch.h); the newest answer fills the list under the key box
// (InstantList.h); a party chosen there is shown and announced as a party picked in the results
// window is.

#include "platform/db/Error.h"
#include "selector/control/InstantList.h"
#include "selector/control/InstantQuery.h"
#include "selector/control/InstantSearch.h"
#include "selector/control/MeaningSearch.h"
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
    if (!host || host->state() != platform::db::State::Open) return;
    MeaningTarget target{tabela_, condicao_, dialectOf(*host), false};
    InstantStatements statements;
    statements.page = instantPage(text, target);
    if (statements.page.isEmpty()) {
        closeInstantList();
        return;
    }
    // On SQLite the statements through the word index too, until the worker has said whether
    // the index is there.
    if (target.dialect == SqlDialect::SQLite) {
        target.wordIndex = true;
        if (instantWordIndex_ == true)
            statements.page = instantPage(text, target);
        else if (!instantWordIndex_)
            statements.indexedPage = instantPage(text, target);
        statements.indexProbe = wordIndexProbe(tabela_);
    }
    if (!instant_) {
        instant_ = new InstantSearch(q);
        instant_->setStatementHook(instantHook_);
        QObject::connect(instant_, &InstantSearch::answered, q,
                         [this](const InstantPagePtr& page) { instantAnswered(page); });
        QObject::connect(instant_, &InstantSearch::failed, q,
                         [this](const QString& description) { instantFailed(description); });
    }
    instant_->search(host, statements);
}

void ZiredBreluxPrivate::instantAnswered(const InstantPagePtr& page) {
    instantReported_ = false;
    instantWordIndex_ = page->wordIndex;
    // The clerk has moved on (left the key box, pressed Enter): the list has no place now.
    if (!tdbChave_->hasFocus() || !q->isVisible() || searching_) return;
    if (page->entries.empty()) {
        closeInstantList();
        return;
    }
    if (!instantList_) {
        q->window()->installEventFilter(q);
        instantList_ = new InstantList(tdbChave_);
        QObject::connect(instantList_, &InstantList::partyClicked, q,
                         [this](int entry) { instantPick(entry); });
        QObject::connect(instantList_, &InstantList::moreClicked, q, [this] { instantMore(); });
    }
    listed_ = page;
    instantList_->showParties(*page);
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
                instantPick(entry);
            else
                instantMore();
            return true;
        }
        default:
            return false;
    }
}

void ZiredBreluxPrivate::instantPick(int entry) {
    const InstantPagePtr page = listed_;
    closeInstantList();
    if (!page || searching_ || entry < 0 || entry >= int(page->entries.size())) return;
    searching_ = true;
    const auto done = qScopeGuard([this] { searching_ = false; });
    // As after the results window: the count, the found flag, the row picked, its labels.
    const InstantPage::Entry picked = page->entries[std::size_t(entry)];
    platform::db::Recordset& rows = *page->sets[std::size_t(picked.set)];
    try {
        contReg_ = qint32(page->entries.size());
        found_ = true;
        rows.setBookmark(picked.bookmark);
        fillLabels(rows);
        emit q->MudaCodigo();
    } catch (const std::exception& e) {
        showSearchFailure(e);
    }
}

void ZiredBreluxPrivate::instantMore() {
    closeInstantList();
    if (searching_) return;
    platform::db::Connection& conexao = *q->Conexao();
    if (conexao.state() != platform::db::State::Open) return;
    const MeaningTarget target{tabela_, condicao_, dialectOf(conexao),
                               hasWordIndex(conexao, tabela_)};
    const std::optional<PartyQuery> query = instantQuery(tdbChave_->text(), target);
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
    instantWordIndex_.reset();
}

}  // namespace brelux
