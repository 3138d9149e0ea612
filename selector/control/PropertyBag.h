#pragma once
// Where a host's design keeps a control's properties: keys with values, read with a default (a
// missing key reads as its default) and written with a default (a value equal to its default is
// left out, and an earlier one removed). Two stores: a QSettings group and a QVariantMap.

#include "selector/shared/BreluxExport.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QSettings;

namespace brelux {

class BRELUX_EXPORT PropertyBag {
public:
    virtual ~PropertyBag() = default;
    virtual QVariant read(const QString& key, const QVariant& defaultValue) const = 0;
    // Without a default the value is always stored.
    virtual void write(const QString& key, const QVariant& value,
                       const std::optional<QVariant>& defaultValue) = 0;
};

// A group of a QSettings store (an INI file, say): one key per property. The settings object must
// outlive the bag.
class BRELUX_EXPORT SettingsPropertyBag final : public PropertyBag {
public:
    SettingsPropertyBag(QSettings& settings, QString group);
    QVariant read(const QString& key, const QVariant& defaultValue) const override;
    void write(const QString& key, const QVariant& value,
               const std::optional<QVariant>& defaultValue) override;

private:
    QSettings& settings_;
    QString group_;
};

class BRELUX_EXPORT MapPropertyBag final : public PropertyBag {
public:
    MapPropertyBag() = default;
    explicit MapPropertyBag(QVariantMap values) : values_(std::move(values)) {}
    QVariant read(const QString& key, const QVariant& defaultValue) const override;
    void write(const QString& key, const QVariant& value,
               const std::optional<QVariant>& defaultValue) override;
    const QVariantMap& values() const { return values_; }

private:
    QVariantMap values_;
};

// True when a stored value stands for the default: QSettings gives texts back, so a value is
// compared with the default in the default's own type.
BRELUX_EXPORT bool equalsDefault(const QVariant& value, const QVariant& defaultValue);

}  // namespace brelux
