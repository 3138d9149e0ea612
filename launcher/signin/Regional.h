#pragma once
// The regional settings the suite needs: day/month/year dates with a four-digit year, the comma
// as decimal symbol and the point as digit-grouping symbol. The sign-in dialog checks them each
// time it opens and, with the user's consent, puts them in place.

#include "launcher/core/AppContext.h"
#include "platform/regional/RegionalSettings.h"

namespace qv {

// True when 5 March 2005 (day 38416 counted from 30 December 1899) shows as "05/03/2005" in the
// short date format and 11.11 shows with a comma.
bool regionalSettingsRight(const platform::RegionalSettings& regional);

// Writes the decimal, grouping, monetary decimal and monetary grouping symbols, announces the
// change, then writes the short date format and announces again. Failed writes go unnoticed: the
// next check finds the settings still wrong.
void MudaFormatos(platform::RegionalSettings& regional);

// Checks the settings; when they are wrong, asks to change them. True when the caller goes on
// (right settings, or changed on Yes); false when the user refused (after telling the user to
// change them through the system's settings).
bool checkRegionalSettings(AppContext& ctx, platform::RegionalSettings& regional);

}  // namespace qv
