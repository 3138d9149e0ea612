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

SettingsPropertyBag::SettingsPropertyBag(QSettings& settings, QString group)
    : settings_(settings), group_(std::move(group)) {}

QVariant SettingsPropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const QString path = group_ + QLatin1Char('/') + key;
    if (!settings_.contains(path)) return defaultValue;
    return inTypeOf(settings_.value(path), defaultValue);
}

void SettingsPropertyBag::write(const QString& key, const QVariant& value,
                                const std::optional<QVariant>& defaultValue) {
    const QString path = group_ + QLatin1Char('/') + key;
    if (defaultValue && equalsDefault(value, *defaultValue))
        settings_.remove(path);
    else
        settings_.setValue(path, value);
}

QVariant MapPropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const auto it = values_.constFind(key);
    return it == values_.cend() ? defaultValue : inTypeOf(*it, defaultValue);
}

void MapPropertyBag::write(const QString& key, const QVariant& value,
                           const std::optional<QVariant>& defaultValue) {
    if (defaultValue && equalsDefault(value, *defaultValue))
        values_.remove(key);
    else
        values_.insert(key, value);
}

}  // namespace brelux
