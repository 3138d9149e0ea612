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
    if (left && top && width && height) layout.geometry = QRect(*left, *top, *width, *height);

    const QStringList widths = value(kColumnWidths).split(QLatin1Char(' '), Qt::SkipEmptyParts);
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
    if (written && !layout.columnWidths.empty()) {
        QStringList widths;
        for (int width : layout.columnWidths) widths << QString::number(width);
        written =
            store.setValue(kApplication, kSection, kColumnWidths, widths.join(QLatin1Char(' ')));
    }
    return written;
}

std::vector<int> fitColumns(const std::vector<int>& minimum, const std::vector<int>& natural,
                            int available) {
    std::vector<int> widths(natural.size());
    for (std::size_t i = 0; i < natural.size(); ++i) widths[i] = std::max(natural[i], minimum[i]);
    const long total = std::accumulate(widths.begin(), widths.end(), 0L);
    const long least = std::accumulate(minimum.begin(), minimum.end(), 0L);
    if (total <= available) return widths;
    if (least >= available) return minimum;
    // Each column gives up the same share of what it has beyond its minimum; the pixels lost to
    // rounding go back to the first columns.
    const long spare = total - least, keep = available - least;
    long given = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const long extra = widths[i] - minimum[i];
        widths[i] = minimum[i] + int(extra * keep / spare);
        given += widths[i];
    }
    for (std::size_t i = 0; given < available && i < widths.size(); ++i)
        if (widths[i] < std::max(natural[i], minimum[i])) {
            ++widths[i];
            ++given;
        }
    return widths;
}

}  // namespace brelux
