/*
 * Resolves each regional item from the settings store, falling back to the system locale of the
 * item's category, and uses the resolved values to format dates and numbers and to choose the
 * program's default locale. value() is the path to the store. announceChange() raises the stored
 * counter that changeCount() reads and then calls applyToProgram(), which installs closestLocale()
 * and posts a locale change. The free formatNumber() groups digits itself instead of going through
 * QLocale.
 */
#include "platform/regional/RegionalSettings.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The locale that the environment names for one category, read the way the C library reads it:
// LC_ALL first, then the category's own variable, then LANG.
QLocale localeFromEnvironment(const char* category) {
    QByteArray name = qgetenv("LC_ALL");
    if (name.isEmpty()) name = qgetenv(category);
    if (name.isEmpty()) name = qgetenv("LANG");
    // An empty name, "C", any "C.<charset>" and "POSIX" all give the C locale; for example, LC_ALL
    // unset and LC_MONETARY "C.UTF-8" give QLocale::c().
    if (name.isEmpty() || name == "C" || name.startsWith("C.") || name == "POSIX")
        return QLocale::c();
    return QLocale(QString::fromLatin1(name));
}

// Each item is read from its own category's locale, so the monetary symbols can differ from the
// plain ones.
QString localeValue(const SystemLocales& system, RegionalItem item) {
    switch (item) {
        case RegionalItem::ShortDateFormat:
            return system.time.dateFormat(QLocale::ShortFormat);
        case RegionalItem::DecimalSymbol:
            return system.numeric.decimalPoint();
        case RegionalItem::GroupingSymbol:
            return system.numeric.groupSeparator();
        case RegionalItem::MonetaryDecimalSymbol:
            return system.monetary.decimalPoint();
        case RegionalItem::MonetaryGroupingSymbol:
            return system.monetary.groupSeparator();
    }
    return {};
}

}  // namespace

SystemLocales SystemLocales::fromEnvironment() {
    // QLocale::system() answers date formats from LC_TIME and number symbols from LC_NUMERIC.
    const QLocale system = QLocale::system();
    // The fields are in the order time, numeric, monetary; the first two come from the same system
    // locale.
    return {system, system, localeFromEnvironment("LC_MONETARY")};
}

RegionalSettings::RegionalSettings(SettingsStore& store, SystemLocales system)
    : store_(store), system_(std::move(system)) {}

QString RegionalSettings::keyOf(RegionalItem item) {
    switch (item) {
        case RegionalItem::ShortDateFormat:
            return QStringLiteral("ShortDateFormat");
        case RegionalItem::DecimalSymbol:
            return QStringLiteral("DecimalSymbol");
        case RegionalItem::GroupingSymbol:
            return QStringLiteral("GroupingSymbol");
        case RegionalItem::MonetaryDecimalSymbol:
            return QStringLiteral("MonetaryDecimalSymbol");
        case RegionalItem::MonetaryGroupingSymbol:
            return QStringLiteral("MonetaryGroupingSymbol");
    }
    return {};
}

QString RegionalSettings::systemValue(RegionalItem item) const {
    return localeValue(system_, item);
}

QString RegionalSettings::value(RegionalItem item) const {
    // The system value is worked out on every call as the fallback, even when the store holds the
    // item.
    return store_.value(kApplication, kSection, keyOf(item), systemValue(item));
}

bool RegionalSettings::setValue(RegionalItem item, const QString& value) {
    return store_.setValue(kApplication, kSection, keyOf(item), value);
}

quint64 RegionalSettings::changeCount() const {
    // A counter that is missing or not a number reads as 0.
    return store_.value(kApplication, kSection, kChangeCountKey).toULongLong();
}

void RegionalSettings::announceChange() {
    // Watchers compare the stored count with the last count they saw, so any change of the number
    // triggers them.
    store_.setValue(kApplication, kSection, kChangeCountKey, QString::number(changeCount() + 1));
    applyToProgram();
}

QString RegionalSettings::formatShortDate(const QDate& date) const {
    // Month and day names, where the picture asks for them, in the language of the time locale.
    return system_.time.toString(date, value(RegionalItem::ShortDateFormat));
}

QString RegionalSettings::formatNumber(double value, int decimals) const {
    return platform::formatNumber(value, decimals, this->value(RegionalItem::DecimalSymbol),
                                  this->value(RegionalItem::GroupingSymbol));
}

QLocale RegionalSettings::closestLocale() const {
    const QString decimal = value(RegionalItem::DecimalSymbol);
    const QString grouping = value(RegionalItem::GroupingSymbol);
    const QString shortDate = value(RegionalItem::ShortDateFormat);
    // The weights 4, 2 and 1 make the decimal symbol outweigh the other two together; a full match
    // scores 7.
    const auto score = [&](const QLocale& locale) {
        return (locale.decimalPoint() == decimal ? 4 : 0) +
               (locale.groupSeparator() == grouping ? 2 : 0) +
               (locale.dateFormat(QLocale::ShortFormat) == shortDate ? 1 : 0);
    };
    // The system's locale, then the others of its language, then every other locale; the first
    // with the highest score wins.
    QList<QLocale> candidates{system_.numeric};
    candidates += QLocale::matchingLocales(system_.numeric.language(), QLocale::AnyScript,
                                           QLocale::AnyTerritory);
    candidates +=
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // The system's numeric locale starts as the best, and only a strictly higher score replaces
    // it. For example, if it scores 6 because its date format differs, only a locale scoring 7 is
    // taken instead.
    QLocale best = candidates.front();
    int bestScore = score(best);
    for (const QLocale& locale : std::as_const(candidates)) {
        if (bestScore == 7) break;
        const int s = score(locale);
        if (s > bestScore) {
            best = locale;
            bestScore = s;
        }
    }
    // With an empty grouping symbol, the chosen locale is told to write no separator.
    if (grouping.isEmpty())
        best.setNumberOptions(best.numberOptions() | QLocale::OmitGroupSeparator);
    return best;
}

void RegionalSettings::applyToProgram() const {
    QLocale::setDefault(closestLocale());
    // The event goes only to an existing application object; without one, only the default locale
    // changes.
    if (QCoreApplication* app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::LocaleChange));
}

QString formatNumber(double value, int decimals, const QString& decimalSymbol,
                     const QString& groupingSymbol) {
    // The digits come from the absolute value, and negative decimals count as 0. For example,
    // -1234567.891 with 2 decimals gives "1234567.89".
    const QString digits = QString::number(std::fabs(value), 'f', std::max(decimals, 0));
    const qsizetype point = digits.indexOf(QChar('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    QString result;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit with a multiple of three digits left. For "1234567"
        // this puts separators before the 2 and the 5, giving 1,234,567.
        if (i > 0 && (whole.size() - i) % 3 == 0) result += groupingSymbol;
        result += whole[i];
    }
    // With 0 decimals there is no point, so no decimal symbol is written.
    if (point >= 0) result += decimalSymbol + digits.mid(point + 1);
    // No sign for a value that rounds to zero.
    const bool zero = std::all_of(digits.begin(), digits.end(),
                                  [](QChar c) { return c == QChar('0') || c == QChar('.'); });
    // For example, -0.004 with 2 decimals gives "0.00", which is all zeros, so it is written
    // without a minus sign; -0.0 is also written unsigned.
    if (std::signbit(value) && !zero) result.prepend(QChar('-'));
    return result;
}

}  // namespace platform
