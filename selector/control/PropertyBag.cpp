/*
 * Keeps a control's properties either in a QSettings group or in a QVariantMap; both stores behave
 * the same around defaults. write drops the key when equalsDefault finds the value equal to its
 * default, and stores it otherwise. read returns the default for a missing key and otherwise
 * passes the stored value through inTypeOf. inTypeOf range-checks Int and UInt defaults through
 * wholeNumber and fitted, and converts every other type with QVariant::convert, falling back to
 * the default.
 */
#include "selector/control/PropertyBag.h"

#include <QSettings>

#include <cmath>
#include <limits>

namespace brelux {

bool equalsDefault(const QVariant& value, const QVariant& defaultValue) {
    QVariant converted = value;
    // A value that cannot take the default's type is never equal to it, so it is stored. The text
    // "5" against an int default of 5 converts to 5 and counts as equal.
    if (!converted.convert(defaultValue.metaType())) return false;
    return converted == defaultValue;
}

namespace {

// The stored value as a whole number, when it is one: an integer of any width, a double without
// a fraction, or a decimal text (blanks around allowed).
std::optional<qint64> wholeNumber(const QVariant& stored) {
    switch (stored.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            // Signed integers of any width widen to qint64 without loss.
            return stored.toLongLong();
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong value = stored.toULongLong();
            // An unsigned value above 2^63-1 has no qint64 form, so it reads as its default.
            if (value > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
            return qint64(value);
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double value = stored.toDouble();
            // Doubles from -2^63 up to (not including) 2^63 convert exactly.
            if (!std::isfinite(value) || value != std::trunc(value) || value < -0x1p63 ||
                value >= 0x1p63)
                return std::nullopt;
            return qint64(value);
        }
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            bool ok = false;
            // Only base 10 after trimming: " 42 " gives 42, while "4.2", "0x10" and "" fail.
            const qint64 value = stored.toString().trimmed().toLongLong(&ok, 10);
            if (!ok) return std::nullopt;
            return value;
        }
        default:
            return std::nullopt;
    }
}

template <typename Whole>
QVariant fitted(const QVariant& stored, const QVariant& defaultValue) {
    const std::optional<qint64> value = wholeNumber(stored);
    // For a quint32 default, a stored -1 falls below 0. For a qint32 default, 3000000000 exceeds
    // 2^31-1. Both read as the default.
    if (!value || *value < qint64(std::numeric_limits<Whole>::min()) ||
        *value > qint64(std::numeric_limits<Whole>::max()))
        return defaultValue;
    return QVariant::fromValue(Whole(*value));
}

}  // namespace

QVariant inTypeOf(const QVariant& stored, const QVariant& defaultValue) {
    // Only Int and UInt defaults get the strict whole-number path. Other types take whatever
    // QVariant::convert accepts.
    switch (defaultValue.metaType().id()) {
        case QMetaType::Int:
            return fitted<qint32>(stored, defaultValue);
        case QMetaType::UInt:
            return fitted<quint32>(stored, defaultValue);
        default: {
            QVariant converted = stored;
            return converted.convert(defaultValue.metaType()) ? converted : defaultValue;
        }
    }
}

// --- A QSettings group ------------------------------------------------------------------------

struct SettingsPropertyBag::Private {
    // Held by reference, not owned.
    QSettings& settings;
    QString group;
};

SettingsPropertyBag::SettingsPropertyBag(QSettings& settings, const QString& group)
    : d(std::make_unique<Private>(Private{settings, group})) {}

SettingsPropertyBag::~SettingsPropertyBag() = default;

QVariant SettingsPropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const QString path = d->group + QLatin1Char('/') + key;
    // A missing key returns the default as given, without any conversion.
    if (!d->settings.contains(path)) return defaultValue;
    return inTypeOf(d->settings.value(path), defaultValue);
}

void SettingsPropertyBag::write(const QString& key, const QVariant& value,
                                const std::optional<QVariant>& defaultValue) {
    const QString path = d->group + QLatin1Char('/') + key;
    // Without a default the value is always written.
    if (defaultValue && equalsDefault(value, *defaultValue))
        d->settings.remove(path);
    else
        d->settings.setValue(path, value);
}

// --- A map ------------------------------------------------------------------------------------

struct MapPropertyBag::Private {
    QVariantMap values;
};

MapPropertyBag::MapPropertyBag() : d(std::make_unique<Private>()) {}

MapPropertyBag::MapPropertyBag(const QVariantMap& values)
    : d(std::make_unique<Private>(Private{values})) {}

MapPropertyBag::MapPropertyBag(const MapPropertyBag& other)
    : PropertyBag(), d(std::make_unique<Private>(*other.d)) {}

MapPropertyBag& MapPropertyBag::operator=(const MapPropertyBag& other) {
    *d = *other.d;
    return *this;
}

MapPropertyBag::~MapPropertyBag() = default;

QVariant MapPropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const auto it = d->values.constFind(key);
    // A present key is still converted, so a text "7" stored for an int default reads as 7.
    return it == d->values.cend() ? defaultValue : inTypeOf(*it, defaultValue);
}

void MapPropertyBag::write(const QString& key, const QVariant& value,
                           const std::optional<QVariant>& defaultValue) {
    if (defaultValue && equalsDefault(value, *defaultValue))
        d->values.remove(key);
    else
        d->values.insert(key, value);
}

const QVariantMap& MapPropertyBag::values() const {
    return d->values;
}

}  // namespace brelux
