/*
 * Tests how checkRegionalSettings decides, from the system locale and any stored overrides,
 * whether dates and numbers come out in the required Brazilian form. When they don't, it asks the
 * question below. A Yes writes the number items and the date format, each group followed by an
 * announcement; a No shows a pointer to the system settings and writes nothing.
 * NotingRegionalSettings records writes and announcements in order so that sequence can be
 * checked. TearDown restores QLocale's default, because a Yes changes how this process formats
 * numbers and dates.
 */
#include "launcher/signin/Regional.h"
#include "tests/support/LauncherTestContext.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::BoxAnswer;
using platform::BoxIcon;
using platform::RegionalItem;
using platform::RegionalSettings;
using platform::SystemLocales;

namespace {

// The lines are joined by a lone CR, and the box text must match exactly.
const QString kQuestion = QStringLiteral(
    "Suas Configurações Regionais estão diferentes das necessárias \r"
    "para o funcionamento correto do sistema QV-K7. Deseja que\r"
    "elas sejam alteradas para a configuração obrigatória?\r"
    "\r"
    "Configuração obrigatória:\r"
    "-> Estilo de data abreviada: dd/MM/aaaa\r"
    "-> Separador decimal: ','\r"
    "-> Símbolo de agrupamento de dígitos: '.'\r"
    "-> Exibir zeros à esquerda: 0,7");

// The real settings, with every write and announcement noted in order.
class NotingRegionalSettings final : public RegionalSettings {
public:
    using RegionalSettings::RegionalSettings;
    // Each write is noted before the real one runs, so steps shows every write attempted, in call
    // order.
    bool setValue(RegionalItem item, const QString& value) override {
        steps << keyOf(item) + "=" + value;
        return RegionalSettings::setValue(item, value);
    }
    void announceChange() override {
        steps << "announce";
        RegionalSettings::announceChange();
    }
    QStringList steps;
};

class RegionalCheck : public ::testing::Test {
protected:
    // savedDefault holds the default locale from when the fixture was built. Restoring it stops
    // the Yes test's Brazilian formatting from leaking into later tests.
    void TearDown() override { QLocale::setDefault(savedDefault); }

    testing_support::LauncherTestContext t;
    QLocale savedDefault;
};

TEST_F(RegionalCheck, AsksExactlyWhenTheDateOrTheNumberComesOutWrong) {
    struct Case {
        const char* name;
        const char* systemLocale;
        const char* shortDate;  // stored; nullptr leaves the system's
        const char* decimal;    // stored; nullptr leaves the system's
        bool asks;
    };
    const Case cases[] = {
        {"Brazilian system", "pt_BR", nullptr, nullptr, false},
        {"US system", "en_US", nullptr, nullptr, true},
        {"British system: date right, decimal point", "en_GB", nullptr, nullptr, true},
        {"stored Brazilian settings over a US system", "en_US", "dd/MM/yyyy", ",", false},
        {"two-digit year", "pt_BR", "dd/MM/yy", nullptr, true},
        {"no leading zeros", "pt_BR", "d/M/yyyy", nullptr, true},
        {"month before day", "pt_BR", "MM/dd/yyyy", nullptr, true},
        {"other separator", "pt_BR", "dd-MM-yyyy", nullptr, true},
        {"decimal point", "pt_BR", nullptr, ".", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context per case keeps values stored by one case out of the next.
        testing_support::LauncherTestContext fresh;
        RegionalSettings regional(fresh.settings, SystemLocales::all(QLocale(c.systemLocale)));
        if (c.shortDate) regional.setValue(RegionalItem::ShortDateFormat, c.shortDate);
        if (c.decimal) regional.setValue(RegionalItem::DecimalSymbol, c.decimal);
        // No is always queued. Where the check asks, it must return false and show two boxes.
        // Where it doesn't ask, the answer goes unused and the check returns true.
        fresh.ui.queueAnswer(BoxAnswer::No);
        EXPECT_EQ(qv::checkRegionalSettings(fresh.ctx, regional), !c.asks);
        EXPECT_EQ(fresh.ui.boxes().size(), c.asks ? 2u : 0u);
    }
}

TEST_F(RegionalCheck, YesWritesTheFiveItemsInOrderWithTwoAnnouncements) {
    NotingRegionalSettings regional(t.settings, SystemLocales::all(QLocale("en_US")));
    t.ui.queueAnswer(BoxAnswer::Yes);
    EXPECT_TRUE(qv::checkRegionalSettings(t.ctx, regional));

    ASSERT_EQ(t.ui.boxes().size(), 1u);
    const platform::BoxRecord& box = t.ui.boxes()[0];
    EXPECT_EQ(box.text, kQuestion);
    EXPECT_EQ(box.icon, BoxIcon::Stop);
    EXPECT_EQ(box.buttons, platform::BoxButtons::YesNo);
    EXPECT_EQ(box.defaultButton, BoxAnswer::Yes);
    EXPECT_EQ(box.title, "Configurações");

    // The four number items are written and announced together, then the date format is written
    // and announced on its own, which gives two announcements.
    EXPECT_EQ(regional.steps, QStringList({"DecimalSymbol=,", "GroupingSymbol=.",
                                           "MonetaryDecimalSymbol=,", "MonetaryGroupingSymbol=.",
                                           "announce", "ShortDateFormat=dd/MM/yyyy", "announce"}));
    EXPECT_EQ(regional.changeCount(), 2u);
    EXPECT_TRUE(qv::regionalSettingsRight(regional));
    // The program now shows numbers and dates the Brazilian way.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(QLocale().toString(QDate(2005, 3, 5), QLocale::ShortFormat), "05/03/2005");

    // Settings in place: the next check asks nothing.
    t.ui.clear();
    // Same store, same US system: the stored values now override the system's, so this check
    // passes without asking.
    RegionalSettings again(t.settings, SystemLocales::all(QLocale("en_US")));
    EXPECT_TRUE(qv::checkRegionalSettings(t.ctx, again));
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(RegionalCheck, NoPointsToTheSystemSettingsAndChangesNothing) {
    NotingRegionalSettings regional(t.settings, SystemLocales::all(QLocale("en_US")));
    t.ui.queueAnswer(BoxAnswer::No);
    EXPECT_FALSE(qv::checkRegionalSettings(t.ctx, regional));
    ASSERT_EQ(t.ui.boxes().size(), 2u);
    EXPECT_EQ(t.ui.boxes()[0].text, kQuestion);
    EXPECT_EQ(
        t.ui.boxes()[1],
        (platform::BoxRecord{"Atenção, altere as configurações através do painel de controle.",
                             BoxIcon::Stop, platform::BoxButtons::Ok, BoxAnswer::Ok, "QV-K7"}));
    EXPECT_TRUE(regional.steps.isEmpty());
    // A No writes nothing, so the regional settings file is never created.
    EXPECT_FALSE(QFile::exists(t.settings.filePath(RegionalSettings::kApplication)));
}

}  // namespace
