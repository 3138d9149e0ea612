// Prints what the regional settings take from the system locale under this process's environment,
// one item after another: "probe:<short date>|<decimal>|<grouping>|<monetary decimal>|<monetary
// grouping>|". The regional tests run it with chosen locale variables.

#include "platform/regional/RegionalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;  // a store that is never written
    platform::SettingsStore store(dir.path());
    platform::RegionalSettings regional(store);
    QString line = QStringLiteral("probe:");
    for (const platform::RegionalItem item :
         {platform::RegionalItem::ShortDateFormat, platform::RegionalItem::DecimalSymbol,
          platform::RegionalItem::GroupingSymbol, platform::RegionalItem::MonetaryDecimalSymbol,
          platform::RegionalItem::MonetaryGroupingSymbol})
        line += regional.systemValue(item) + QChar('|');
    std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
