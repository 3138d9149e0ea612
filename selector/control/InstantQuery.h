#pragma once
// The query of the search as the clerk types (InstantSearch.h): the enabled parties meeting the
// host's condition of which every word of the key matches some field (name or alias holding the
// word, document or phone by its letters and digits, or the code), or whose code or document is
// the whole key. They come ranked: code or document equal to the key first, then names that begin
// with the key, then the rest, each rank by name.

#include "selector/control/SearchQuery.h"

#include <QString>

#include <optional>

namespace brelux {

// The list shows this many parties; its page reads one more, which tells that there are more.
inline constexpr int kInstantListSize = 8;
inline constexpr int kInstantPageSize = kInstantListSize + 1;

// Where the parties are: the party table as the host names it and the host's condition.
struct InstantTarget {
    QString tabela;
    QString condicao;
};

// Every match (limit 0) or the first `limit` of them; none when the key holds no word.
std::optional<PartyQuery> instantQuery(const QString& chave, const InstantTarget& target,
                                       int limit = 0);

}  // namespace brelux
