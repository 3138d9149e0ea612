#pragma once
// Where a host's design keeps a control's properties: keys with values, read with a default (a
// missing key, or a value that does not fit the default's type, reads as its default) and written
// with a default (a value equal to its default is left out, and an earlier one removed). Two
// stores: a QSettings group and a QVariantMap.
//
// Thread: a bag is used by one thread at a time, the thread of the control that reads or writes
// it (the GUI thread); a SettingsPropertyBag follows the rules of its QSettings.

#include "selector/shared/BreluxExport.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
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
    SettingsPropertyBag(QSettings& settings, const QString& group);
    ~SettingsPropertyBag() override;
    SettingsPropertyBag(const SettingsPropertyBag&) = delete;
    SettingsPropertyBag& operator=(const SettingsPropertyBag&) = delete;

    QVariant read(const QString& key, const QVariant& defaultValue) const override;
    void write(const QString& key, const QVariant& value,
               const std::optional<QVariant>& defaultValue) override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

class BRELUX_EXPORT MapPropertyBag final : public PropertyBag {
public:
    MapPropertyBag();
    explicit MapPropertyBag(const QVariantMap& values);
    MapPropertyBag(const MapPropertyBag& other);
    MapPropertyBag& operator=(const MapPropertyBag& other);
    ~MapPropertyBag() override;

    QVariant read(const QString& key, const QVariant& defaultValue) const override;
    void write(const QString& key, const QVariant& value,
               const std::optional<QVariant>& defaultValue) override;
    const QVariantMap& values() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// True when a stored value stands for the default: QSettings gives texts back, so a value is
// compared with the default in the default's own type.
BRELUX_EXPORT bool equalsDefault(const QVariant& value, const QVariant& defaultValue);

// A stored value in the type of its default, or the default when it has no value of that type:
// a whole number (from a number or a decimal text) outside the range of a 32-bit default, or
// negative for an unsigned one, a fraction, NaN, a text that is not a number.
BRELUX_EXPORT QVariant inTypeOf(const QVariant& stored, const QVariant& defaultValue);

}  // namespace brelux
