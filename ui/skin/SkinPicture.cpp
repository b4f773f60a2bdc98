/*
 * Maps element names to SVG files in the skin resource and reports each element's own size from a
 * per-name cache. It renders elements into pixmaps kept in QPixmapCache under a key built from the
 * name, logical size and pixel ratio.
 */
#include "ui/skin/SkinPicture.h"

#include "ui/skin/SkinResource.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

QString ElementFile(const QString& element)
{
    // An empty name, or one with a slash, maps to no file, so an element can only name a file
    // directly in the skin folder.
    if (element.isEmpty() || element.contains(u'/')) return {};
    return SkinFilePath(element + QStringLiteral(".svg"));
}

}  // namespace

bool HasSkinElement(const QString& element)
{
    const QString file = ElementFile(element);
    return !file.isEmpty() && QFile::exists(file);
}

QSize SkinElementSize(const QString& element)
{
    // Asked by every size hint: the files never change, so each is parsed once.
    static QHash<QString, QSize> sizes;
    const auto known = sizes.constFind(element);
    if (known != sizes.constEnd()) return *known;
    QSize size;
    if (HasSkinElement(element)) size = QSvgRenderer(ElementFile(element)).defaultSize();
    // Unknown elements are cached as an empty size, so they are not looked up again.
    sizes.insert(element, size);
    return size;
}

QPixmap SkinPicture(const QString& element, QSize logicalSize, qreal devicePixelRatio)
{
    if (logicalSize.isEmpty() || devicePixelRatio <= 0 || !HasSkinElement(element)) return {};
    // For example, "play" at 32 x 32 and ratio 2 gives the key "skin/play/32x32@2".
    const QString key = QStringLiteral("skin/%1/%2x%3@%4")
                            .arg(element)
                            .arg(logicalSize.width())
                            .arg(logicalSize.height())
                            .arg(devicePixelRatio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;

    // At ratio 1.5 a 20 x 20 logical size gives a 30 x 30 image, and the expansion keeps it at
    // least 1 x 1.
    QImage image((QSizeF(logicalSize) * devicePixelRatio).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QSvgRenderer(ElementFile(element)).render(&painter);
    }
    picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(devicePixelRatio);
    // QPixmapCache may evict entries under its limit; a later miss renders the element again.
    QPixmapCache::insert(key, picture);
    return picture;
}
