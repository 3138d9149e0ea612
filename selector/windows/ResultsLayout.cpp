/*
 * Keeps the results window's place, size and column widths in the settings store, and fits column
 * widths into a given room. Reading takes only whole numbers within kLimit. It leaves the place
 * empty unless all four of its values read, and the widths empty unless every entry reads and
 * there is one per column.
 */
#include "selector/windows/ResultsLayout.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace brelux {

namespace {

const QString kApplication = QStringLiteral("Brelux");
const QString kSection = QStringLiteral("ResultsWindow");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kColumnWidths = QStringLiteral("ColumnWidths");

// Far beyond any screen: a larger number is not a place or a size this window had.
constexpr int kLimit = 100000;

// Trimmed text as a whole number: " 250 " gives 250, while "12px", a value below lowest or one
// above kLimit gives nothing.
std::optional<int> number(const QString& text, int lowest) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < lowest || value > kLimit) return std::nullopt;
    return value;
}

}  // namespace

ResultsLayout readResultsLayout(const platform::SettingsStore& store, int columns) {
    const auto value = [&](const QString& key) { return store.value(kApplication, kSection, key); };
    ResultsLayout layout;
    const auto left = number(value(kLeft), -kLimit), top = number(value(kTop), -kLimit);
    const auto width = number(value(kWidth), 1), height = number(value(kHeight), 1);
    // One missing or unreadable value leaves the whole place unset.
    if (left && top && width && height) layout.geometry = QRect(*left, *top, *width, *height);

    const QStringList widths = value(kColumnWidths).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A list of another length, such as three widths for eight columns, is ignored, and one
    // unreadable entry empties the list.
    if (widths.size() == columns) {
        for (const QString& text : widths) {
            const auto width = number(text, 1);
            if (!width) {
                layout.columnWidths.clear();
                break;
            }
            layout.columnWidths.push_back(*width);
        }
    }
    return layout;
}

bool writeResultsLayout(platform::SettingsStore& store, const ResultsLayout& layout) {
    if (!layout.geometry) return true;
    const QRect& g = *layout.geometry;
    bool written = store.setValues(kApplication, kSection,
                                   {{kLeft, QString::number(g.x())},
                                    {kTop, QString::number(g.y())},
                                    {kWidth, QString::number(g.width())},
                                    {kHeight, QString::number(g.height())}});
    // Widths are written only after the place was written; with none given, widths stored before
    // stay as they were.
    if (written && !layout.columnWidths.empty()) {
        QStringList widths;
        for (int width : layout.columnWidths) widths << QString::number(width);
        written =
            store.setValue(kApplication, kSection, kColumnWidths, widths.join(QLatin1Char(' ')));
    }
    return written;
}

// Example: least {50, 50}, natural {100, 300}, 300 pixels: cap 200 gives {100, 200}, which fits
// exactly, while cap 201 would need 301.
std::vector<int> fitColumns(const std::vector<int>& minimum, const std::vector<int>& natural,
                            int available) {
    const auto capped = [&](int cap) {
        std::vector<int> widths(natural.size());
        for (std::size_t i = 0; i < natural.size(); ++i)
            widths[i] = std::max(minimum[i], std::min(natural[i], cap));
        return widths;
    };
    const auto sum = [](const std::vector<int>& widths) {
        return std::accumulate(widths.begin(), widths.end(), 0L);
    };
    if (natural.empty()) return {};
    // The largest cap whose widths fit (the sum grows with the cap), found by halving.
    int low = 0, high = std::max(0, *std::max_element(natural.begin(), natural.end()));
    // Every column fits uncapped here, so extra room stays unused.
    if (sum(capped(high)) <= available) return capped(high);
    while (low < high) {
        // Rounding up makes low move on each pass; rounding down would repeat forever once high =
        // low + 1.
        const int middle = low + (high - low + 1) / 2;
        if (sum(capped(middle)) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    // When even the least widths exceed the room, low ends at 0, these are the least widths and
    // nothing is handed out.
    std::vector<int> widths = capped(low);
    // The pixels left over go one each to the first of the columns the cap holds back.
    long left = available - sum(widths);
    // Natural {300, 300} in 401 pixels: cap 200 fills 400, so the first column takes the spare
    // pixel, giving {201, 200}.
    for (std::size_t i = 0; left > 0 && i < widths.size(); ++i)
        if (widths[i] == low && natural[i] > low) {
            ++widths[i];
            --left;
        }
    return widths;
}

}  // namespace brelux
