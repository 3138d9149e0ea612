#pragma once
// The per-user regional settings with which the suite's programs show and read dates and
// numbers: the short date format and the decimal and digit-grouping symbols, plain and monetary.
//
// They live in the settings store, application "Regional", section "Formats" (so in
// $XDG_CONFIG_HOME/qv-suite/Regional.ini), one key per item. An item that is not set there is
// taken from the system locale: the short date format from LC_TIME, the number symbols from
// LC_NUMERIC and the monetary ones from LC_MONETARY (LC_ALL before each, LANG after each).
//
// A change is announced by raising the counter "ChangeCount" in the same section; every program
// of the suite that watches it (RegionalWatcher) re-reads the settings and applies them.

#include "platform/settings/SettingsStore.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace platform {

enum class RegionalItem {
    ShortDateFormat,        // a date picture: d, dd, M, MM, MMM, yy, yyyy and literal text
    DecimalSymbol,          // between the whole part and the decimals of a number
    GroupingSymbol,         // between groups of three digits of a number
    MonetaryDecimalSymbol,  // the same for amounts of money
    MonetaryGroupingSymbol,
};

// The system's locale for each category of regional settings.
struct SystemLocales {
    QLocale time;
    QLocale numeric;
    QLocale monetary;

    // As the environment gives them (LC_ALL, LC_TIME, LC_NUMERIC, LC_MONETARY, LANG).
    static SystemLocales fromEnvironment();
    // One locale for every category.
    static SystemLocales all(const QLocale& locale) { return {locale, locale, locale}; }
};

class RegionalSettings {
public:
    static constexpr QLatin1String kApplication{"Regional"};
    static constexpr QLatin1String kSection{"Formats"};
    static constexpr QLatin1String kChangeCountKey{"ChangeCount"};

    explicit RegionalSettings(SettingsStore& store,
                              SystemLocales system = SystemLocales::fromEnvironment());
    virtual ~RegionalSettings() = default;
    RegionalSettings(const RegionalSettings&) = delete;
    RegionalSettings& operator=(const RegionalSettings&) = delete;

    static QString keyOf(RegionalItem item);

    // The store's value, or the system's when the store has none.
    QString value(RegionalItem item) const;
    // The system's value alone.
    QString systemValue(RegionalItem item) const;

    // Writes one item to the store; false when the store could not be written. Programs see the
    // new value when the change is announced.
    virtual bool setValue(RegionalItem item, const QString& value);
    // Announces a change: raises the change counter and applies the settings to this program.
    virtual void announceChange();
    // How many changes have been announced for this user so far.
    quint64 changeCount() const;

    // A date in the short date format; a number with the given decimals, the decimal symbol and
    // the grouping symbol every three digits.
    QString formatShortDate(const QDate& date) const;
    QString formatNumber(double value, int decimals) const;

    // Makes the program's default locale (QLocale()) the one that agrees best with the settings:
    // the decimal symbol first, then the grouping symbol, then the short date format, preferring
    // the system's own locale and its language. Widgets are told of the change.
    void applyToProgram() const;
    // The locale applyToProgram chooses.
    QLocale closestLocale() const;

    SettingsStore& store() const { return store_; }

private:
    SettingsStore& store_;
    SystemLocales system_;
};

// Formats a number with the given symbols, digits grouped by three (no grouping when the
// grouping symbol is empty).
QString formatNumber(double value, int decimals, const QString& decimalSymbol,
                     const QString& groupingSymbol);

}  // namespace platform
