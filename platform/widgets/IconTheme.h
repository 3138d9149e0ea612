#pragma once
// Pictures of a freedesktop icon theme, decoded once at the size they are shown.

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

#include <vector>

namespace platform {

// The pictures of one freedesktop icon theme: the folder "icons/<name>" with its "index.theme"
// in the first of the XDG data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS) that has it. A
// picture is the PNG file of that name in the theme's folders of the size asked for (else of the
// nearest larger size, else the nearest smaller), decoded once at the size it is shown (times the
// screen's pixel ratio). Where the theme or the picture is missing, the style's standard icon
// stands in. Inherited themes are not searched.
class IconTheme {
public:
    explicit IconTheme(const QString& name);

    const QString& name() const { return name_; }
    // The theme's index was found.
    bool isAvailable() const { return !root_.isEmpty(); }

    // The picture `iconName`, `size` device-independent pixels square.
    QIcon icon(const QString& iconName, int size, QStyle::StandardPixmap fallback);
    // The same picture, or a null pixmap where the theme or the picture is missing.
    QPixmap pixmap(const QString& iconName, int size);
    // The file icon() reads for a picture of `pixels` square, or an empty text.
    QString filePath(const QString& iconName, int pixels) const;

private:
    struct Folder {
        QString path;  // relative to the theme's folder
        int pixels;    // Size times Scale
    };
    // The folders that an index lists ("Directories" and "ScaledDirectories" of its "[Icon
    // Theme]" group), with their sizes.
    static std::vector<Folder> readIndex(const QByteArray& index);

    QString name_;
    QString root_;
    std::vector<Folder> folders_;
    QHash<QString, QPixmap> decoded_;  // by name and pixels
    QHash<QString, QIcon> icons_;      // by name and size
};

}  // namespace platform
