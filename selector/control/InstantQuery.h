#pragma once
// The query of the search while the clerk types (InstantSearch.h): the enabled parties meeting
// the host's condition of which every word of the key matches some field by what it means (see
// MeaningSearch.h): name or alias holding the word whatever its accents and case, document or
// phone by its letters and digits, or the code; or whose code or document is the whole key. They
// come ranked: code or document equal to the key first, then names that begin with the key, then
// the rest, each rank by name. SQLite and PostgreSQL only.

#include "selector/control/MeaningSearch.h"

#include <QString>

#include <optional>

namespace brelux {

// The list shows this many parties; its page reads one more, which tells that there are more.
inline constexpr int kInstantListSize = 8;
inline constexpr int kInstantPageSize = kInstantListSize + 1;

// The first page of what the key finds, as statements run one after the other, each ordered by
// name and limited to a page, so that the database can stop at the page whatever the key: the
// exact ones; for each way a name may begin with the key's first letter (in capitals, small, with
// each of its accents), the names that begin with the key; then every match. The statements' order
// is the ranking; a party may come in more than one (the caller drops the repeats). Empty when the
// key means nothing to look for, holds more words than kMaxMeaningWords, or the dialect is Other
// (an ODBC data source, whose words for "the first rows" differ from server to server).
QList<PartyQuery> instantPage(const QString& chave, const MeaningTarget& target);

// Every match, ranked as the page is, in one statement (for the results window); none when the
// page would be empty.
std::optional<PartyQuery> instantQuery(const QString& chave, const MeaningTarget& target);

}  // namespace brelux
