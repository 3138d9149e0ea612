#include "selector/control/PropertyBag.h"

#include <QSettings>

namespace brelux {

bool equalsDefault(const QVariant& value, const QVariant& defaultValue) {
    QVariant converted = value;
    if (!converted.convert(defaultValue.metaType())) return false;
    return converted == defaultValue;
}

namespace {
// A stored value in the type of its default (QSettings keeps texts).
QVariant inTypeOf(const QVariant& stored, const QVariant& defaultValue) {
    QVariant converted = stored;
    return converted.convert(defaultValue.metaType()) ? converted : defaultValue;
}
}  // namespace

// --- A QSettings group ------------------------------------------------------------------------

struct SettingsPropertyBag::Private {
    QSettings& settings;
    QString group;
};

SettingsPropertyBag::SettingsPropertyBag(QSettings& settings, const QString& group)
    : d(std::make_unique<Private>(Private{settings, group})) {}

SettingsPropertyBag::~SettingsPropertyBag() = default;

QVariant SettingsPropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const QString path = d->group + QLatin1Char('/') + key;
    if (!d->settings.contains(path)) return defaultValue;
    return inTypeOf(d->settings.value(path), defaultValue);
}

void SettingsPropertyBag::write(const QString& key, const QVariant& value,
                                const std::optional<QVariant>& defaultValue) {
    const QString path = d->group + QLatin1Char('/') + key;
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
