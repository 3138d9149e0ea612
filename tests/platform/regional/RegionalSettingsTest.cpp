/*
 * Tests how RegionalSettings picks each item. An item not in the store comes from the system
 * locale of its category. The three locales given to the constructor serve dates, numbers and
 * money in that order: here en_US for dates, pt_BR for numbers and de_CH for money. Stored values
 * win and are seen by every RegionalSettings over the same store folder. announceChange counts
 * changes and applies the settings to the process-wide default QLocale. A RegionalWatcher over
 * another store object on the same folder picks up the change. A separate probe process checks
 * that the system values follow the locale environment variables.
 */
#include "platform/regional/RegionalSettings.h"
#include "platform/regional/RegionalWatcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::RegionalItem;
using platform::RegionalSettings;
using platform::SystemLocales;

namespace {

// Several tests change QLocale::setDefault, which affects the whole process. TearDown restores the
// default captured when the fixture was built, so later tests are not affected.
class Regional : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(savedDefault); }

    QTemporaryDir dir;
    // The store folder does not exist yet, and the first test checks that reading alone does not
    // create the file.
    platform::SettingsStore store{dir.path() + "/settings"};
    QLocale savedDefault;
};

TEST_F(Regional, UnsetItemsComeFromTheSystemLocaleOfTheirCategory) {
    RegionalSettings regional(store, {QLocale("en_US"), QLocale("pt_BR"), QLocale("de_CH")});
    EXPECT_EQ(regional.value(RegionalItem::ShortDateFormat), "M/d/yy");
    EXPECT_EQ(regional.value(RegionalItem::DecimalSymbol), ",");
    EXPECT_EQ(regional.value(RegionalItem::GroupingSymbol), ".");
    EXPECT_EQ(regional.value(RegionalItem::MonetaryDecimalSymbol), ".");
    EXPECT_EQ(regional.value(RegionalItem::MonetaryGroupingSymbol),
              QLocale("de_CH").groupSeparator());
    // With these locales, 5 March 2005 prints as "3/5/05" through en_US's M/d/yy. 1234.5 prints as
    // "1.234,50" with pt_BR's symbols.
    EXPECT_EQ(regional.formatShortDate(QDate(2005, 3, 5)), "3/5/05");
    EXPECT_EQ(regional.formatNumber(1234.5, 2), "1.234,50");
    EXPECT_EQ(regional.changeCount(), 0u);
    EXPECT_FALSE(QFile::exists(store.filePath(RegionalSettings::kApplication)));
}

TEST_F(Regional, StoredItemsWinOverTheSystemAndStayInTheStore) {
    RegionalSettings regional(store, SystemLocales::all(QLocale("en_US")));
    ASSERT_TRUE(regional.setValue(RegionalItem::ShortDateFormat, "dd/MM/yyyy"));
    ASSERT_TRUE(regional.setValue(RegionalItem::DecimalSymbol, ","));
    // A stored empty grouping symbol disables grouping, so 1234567.5 prints as "1234567,50".
    ASSERT_TRUE(regional.setValue(RegionalItem::GroupingSymbol, ""));
    EXPECT_EQ(regional.formatShortDate(QDate(2005, 3, 5)), "05/03/2005");
    EXPECT_EQ(regional.formatNumber(1234567.5, 2), "1234567,50");
    EXPECT_EQ(regional.value(RegionalItem::MonetaryDecimalSymbol), ".");  // still the system's

    // Another program of the suite reading the same store sees the same values, whatever its
    // own system locale.
    RegionalSettings other(store, SystemLocales::all(QLocale("de_DE")));
    for (RegionalItem item :
         {RegionalItem::ShortDateFormat, RegionalItem::DecimalSymbol, RegionalItem::GroupingSymbol})
        EXPECT_EQ(other.value(item), regional.value(item))
            << qPrintable(RegionalSettings::keyOf(item));
    // The monetary decimal symbol was never stored, so each object reports its own system locale's
    // symbol.
    EXPECT_EQ(other.value(RegionalItem::MonetaryDecimalSymbol), ",");
    // The value sits in the store under application "Regional", section "Formats".
    EXPECT_EQ(store.value("Regional", "Formats", "DecimalSymbol"), ",");
}

TEST(RegionalFormat, NumbersAreGroupedByThreeAndSignedOnlyWhenNotZero) {
    struct Case {
        double value;
        int decimals;
        const char* decimal;
        const char* grouping;
        const char* expected;
    };
    // Cases: -0.001 rounds to zero at two decimals and loses its sign. The decimal symbol "<>" is
    // inserted whole. An empty grouping symbol leaves 1000 ungrouped.
    const Case cases[] = {
        {11.11, 2, ",", ".", "11,11"},
        {11.11, 2, ".", ",", "11.11"},
        {1234567.891, 2, ",", ".", "1.234.567,89"},
        {123456.0, 0, ",", ".", "123.456"},
        {-1234.5, 1, ",", ".", "-1.234,5"},
        {-0.001, 2, ",", ".", "0,00"},
        {0.5, 3, "<>", "'", "0<>500"},
        {1000.0, 2, ",", "", "1000,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::formatNumber(c.value, c.decimals, c.decimal, c.grouping), c.expected)
            << c.value;
}

TEST_F(Regional, AnnouncingCountsAndAppliesTheSettingsToTheProgram) {
    RegionalSettings regional(store, SystemLocales::all(QLocale("en_US")));
    regional.setValue(RegionalItem::ShortDateFormat, "dd/MM/yyyy");
    regional.setValue(RegionalItem::DecimalSymbol, ",");
    regional.setValue(RegionalItem::GroupingSymbol, ".");
    // Each announcement adds one to changeCount and applies the stored symbols to the default
    // QLocale, so a plain QLocale() afterwards formats 11.11 as "11,11".
    regional.announceChange();
    EXPECT_EQ(regional.changeCount(), 1u);
    regional.announceChange();
    EXPECT_EQ(regional.changeCount(), 2u);
    const QLocale applied;
    EXPECT_EQ(applied.decimalPoint(), ",");
    EXPECT_EQ(applied.groupSeparator(), ".");
    EXPECT_EQ(applied.dateFormat(QLocale::ShortFormat), "dd/MM/yyyy");
    EXPECT_EQ(applied.toString(11.11, 'f', 2), "11,11");

    // A blank grouping symbol leaves the grouping out of the program's numbers.
    regional.setValue(RegionalItem::GroupingSymbol, "");
    // Puts the now-blank grouping symbol into the default locale, giving "1234,5".
    regional.applyToProgram();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1234,5");
}

TEST_F(Regional, AWatcherSeesChangesAnnouncedByAnotherProgram) {
    RegionalSettings mine(store, SystemLocales::all(QLocale("en_US")));
    platform::RegionalWatcher watcher(mine);
    QSignalSpy spy(&watcher, &platform::RegionalWatcher::changed);

    // A second SettingsStore over the same folder stands in for another program with its own store
    // object.
    platform::SettingsStore theirStore(store.folder());
    RegionalSettings theirs(theirStore, SystemLocales::all(QLocale("en_US")));
    theirs.setValue(RegionalItem::DecimalSymbol, ",");
    theirs.setValue(RegionalItem::GroupingSymbol, ".");
    // Resetting to the C locale before and after the announcement means only the watcher can bring
    // "," back into the default locale.
    QLocale::setDefault(QLocale::c());
    theirs.announceChange();
    QLocale::setDefault(QLocale::c());  // as if the announcement came from another process

    ASSERT_TRUE(spy.wait(5000));
    // The signal's first argument carries the change count, which is 1 after the single
    // announcement.
    EXPECT_EQ(spy.last().at(0).toULongLong(), 1u);
    EXPECT_EQ(QLocale().decimalPoint(), ",");  // applied here by the watcher
}

// The system locale as the environment sets it: a small program reports what it reads under a
// chosen environment.
TEST(RegionalEnvironment, SystemValuesFollowTheLocaleVariables) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;  // a null value: unset
        const char* expected;
    };
    // In the first case, dates come from LC_TIME (en_US, M/d/yy) and numbers from LANG (pt_BR, ","
    // and "."), because LC_NUMERIC is removed. Money comes from LC_MONETARY (en_GB, "." and ",").
    const Case cases[] = {
        // Each category from its own variable, LANG for the rest.
        {{{"LC_ALL", nullptr},
          {"LANG", "pt_BR.UTF-8"},
          {"LC_TIME", "en_US.UTF-8"},
          {"LC_NUMERIC", nullptr},
          {"LC_MONETARY", "en_GB.UTF-8"}},
         "probe:M/d/yy|,|.|.|,|"},
        // LC_ALL wins over every other variable.
        {{{"LC_ALL", "pt_BR.UTF-8"},
          {"LANG", "en_US.UTF-8"},
          {"LC_TIME", "en_US.UTF-8"},
          {"LC_NUMERIC", "en_US.UTF-8"},
          {"LC_MONETARY", "en_GB.UTF-8"}},
         "probe:dd/MM/yyyy|,|.|,|.|"},
    };
    for (const Case& c : cases) {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : c.variables) {
            if (value)
                env.insert(name, value);
            else
                env.remove(name);
        }
        probe.setProcessEnvironment(env);
        // Starts the probe at the path named by the QV_REGIONAL_PROBE macro, under the edited
        // environment.
        probe.start(QV_REGIONAL_PROBE, {});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0);
        // trimmed drops the newline the probe prints after its line.
        EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), c.expected);
    }
}

}  // namespace
