#pragma once
// What the results window remembers of its last use, per user, in the settings store: application
// "Brelux", section "ResultsWindow". Left and Top place the window's frame, Width and Height are
// its inner size, all in pixels; ColumnWidths holds the columns' widths from the left, in pixels
// separated by blanks, once the user has widened or narrowed a column.

#include "platform/settings/SettingsStore.h"

#include <QRect>

#include <optional>
#include <vector>

namespace brelux {

struct ResultsLayout {
    std::optional<QRect> geometry;  // the frame's top left, with the inner size
    std::vector<int> columnWidths;  // from the left; empty when none is remembered
};

// What is remembered. A value that is missing or not a plausible number leaves its part out: the
// geometry unless all four numbers are there, the widths unless there is one for each of the
// columns.
ResultsLayout readResultsLayout(const platform::SettingsStore& store, int columns);
// False when the store could not be written.
bool writeResultsLayout(platform::SettingsStore& store, const ResultsLayout& layout);

// Column widths for `available` pixels: the natural widths when their sum fits; otherwise the
// widest columns are narrowed to a common width, as far as the sum must shrink, so that the narrow
// ones keep showing their values whole; never below a column's minimum (the grid then scrolls
// across).
std::vector<int> fitColumns(const std::vector<int>& minimum, const std::vector<int>& natural,
                            int available);

}  // namespace brelux
