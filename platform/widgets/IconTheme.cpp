/*
 * Finds a named icon theme's index.theme in the generic data folders, reads the folders and each
 * folder's pixel size from it, and serves PNG pictures from those folders. The constructor fills
 * root_ and folders_ once. filePath() ranks the folders around a wanted pixel size and returns the
 * first file that exists. pixmap() decodes that file at the screen's pixel size and caches the
 * result by name and pixels. icon() wraps the pixmap, or a style icon when there is none, and
 * caches it by name and logical size.
 */
#include "platform/widgets/IconTheme.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QtMath>

#include <algorithm>

namespace platform {

std::vector<IconTheme::Folder> IconTheme::readIndex(const QByteArray& index) {
    QList<QByteArray> listed;
    QHash<QByteArray, std::pair<int, int>> sizes;  // folder -> Size, Scale
    QByteArray group;
    // Keys are read in every group. Only the "Icon Theme" group lists folders, and Size and Scale
    // are kept for every other group, to be matched to the listed folders afterwards.
    for (QByteArray line : index.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (group == "Icon Theme") {
            // A folder named in both lists, or named twice, is kept twice.
            if (key == "Directories" || key == "ScaledDirectories") listed += value.split(',');
        } else if (key == "Size") {
            sizes[group].first = value.toInt();
        } else if (key == "Scale") {
            sizes[group].second = value.toInt();
        }
    }
    std::vector<Folder> folders;
    for (const QByteArray& folder : listed) {
        // Listed names are trimmed here because splitting on commas keeps the spaces around them.
        const auto found = sizes.constFind(folder.trimmed());
        // A listed folder with no group of its own, or with no positive Size, is dropped. A
        // missing Scale reads 0 and counts as 1: Size=16 with Scale=2 gives 32 pixels, and Size=16
        // alone gives 16.
        if (found == sizes.cend() || found->first <= 0) continue;
        folders.push_back(
            {QString::fromUtf8(folder.trimmed()), found->first * qMax(1, found->second)});
    }
    return folders;
}

IconTheme::IconTheme(const QString& name) : name_(name) {
    // A rejected name, or an index that is not found or not readable, leaves root_ empty.
    // isAvailable() is then false, and with no folders filePath() finds nothing.
    if (name.isEmpty() || name.contains(QChar('/'))) return;
    const QString index = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("icons/%1/index.theme").arg(name));
    QFile file(index);
    if (index.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    // This is the folder holding index.theme, ending in a slash, so folder paths append to it
    // directly.
    root_ = QFileInfo(index).absolutePath() + QChar('/');
    folders_ = readIndex(file.readAll());
}

QString IconTheme::filePath(const QString& iconName, int pixels) const {
    // A name, never a path out of the theme's folders.
    if (iconName.isEmpty() || iconName.contains(QChar('/'))) return {};
    // The exact size first, then larger sizes from the nearest up, then smaller ones.
    std::vector<const Folder*> order;
    for (const Folder& folder : folders_) order.push_back(&folder);
    // For 24 pixels and folders of 16, 48, 24 and 32, the ranks are (2,-16), (1,48), (0,0) and
    // (1,32), which sort to 24, 32, 48, 16.
    const auto rank = [pixels](const Folder* f) {
        if (f->pixels == pixels) return std::pair(0, 0);
        return f->pixels > pixels ? std::pair(1, f->pixels) : std::pair(2, -f->pixels);
    };
    // The sort is stable, so folders of equal size stay in index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](const Folder* a, const Folder* b) { return rank(a) < rank(b); });
    const QString file = iconName + QStringLiteral(".png");
    for (const Folder* folder : order) {
        const QString path = root_ + folder->path + QChar('/') + file;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QPixmap IconTheme::pixmap(const QString& iconName, int size) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    // A size of 16 at ratio 1.25 asks for 20 pixels. The ceiling keeps the picture from being
    // smaller than the space it fills.
    const int pixels = qCeil(size * ratio);
    const QString key = iconName + QChar('@') + QString::number(pixels);
    // Null results are cached too, so a missing picture is searched for only once.
    if (const auto found = decoded_.constFind(key); found != decoded_.cend()) return *found;

    QPixmap pixmap;
    if (const QString file = filePath(iconName, pixels); !file.isEmpty()) {
        // The format is named and not guessed: guessing loads every image plugin.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        // The picture is scaled to exactly pixels by pixels when the file is another size, for
        // example a 32-pixel picture chosen for 20.
        if (reader.size() != QSize(pixels, pixels)) reader.setScaledSize(QSize(pixels, pixels));
        pixmap = QPixmap::fromImage(reader.read());
        // The ratio makes the pixmap paint at `size` device-independent pixels.
        if (!pixmap.isNull()) pixmap.setDevicePixelRatio(ratio);
    }
    decoded_.insert(key, pixmap);
    return pixmap;
}

QIcon IconTheme::icon(const QString& iconName, int size, QStyle::StandardPixmap fallback) {
    // The key holds the logical size but not the fallback. The icon made on the first call for a
    // name and size, fallback included, is the one returned on later calls.
    const QString key = iconName + QChar('@') + QString::number(size);
    if (const auto found = icons_.constFind(key); found != icons_.cend()) return *found;
    const QPixmap picture = pixmap(iconName, size);
    const QIcon icon =
        picture.isNull() ? QApplication::style()->standardIcon(fallback) : QIcon(picture);
    icons_.insert(key, icon);
    return icon;
}

}  // namespace platform
