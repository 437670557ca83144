/*
 * Draws 16 x 16 category icons and fills an image list with one for each item of a directory tree.
 * BuildIconImageList first drops the entries under its prefix, then RenderItemIcons walks the tree
 * and adds each icon under the prefix plus the item number. GetItemImageKey forms the same key
 * through keyOf, so lookups must use the prefix the list was built with. Icons take their
 * background from the list's mask colour at drawing time, so that colour must be set beforehand.
 */
#include "CategoryIcons.h"

#include "vb/OleColour.h"

#include <QPainter>

namespace ql {

namespace {

constexpr int kIconSize = 16;

QString keyOf(const directory::DirectoryTree::Ptr &item, const QString &prefix)
{
    return prefix + QString::number(item->ItemNumber());
}

} // namespace

QImage DrawCategoryIcon(int32_t backColour, int32_t style, int32_t lineColour, const QColor &maskColour)
{
    // With a white mask, a white category is drawn as (254, 254, 254).
    QColor fill = oleColourToQColor(backColour);
    // The category colour must not vanish into the mask: one step darker.
    if (fill.rgb() == maskColour.rgb())
        fill = QColor(qMax(0, fill.red() - 1), qMax(0, fill.green() - 1), qMax(0, fill.blue() - 1));

    QImage icon(kIconSize, kIconSize, QImage::Format_RGB32);
    icon.fill(maskColour);
    if (style == isCircle) {
        const QColor line = oleColourToQColor(lineColour);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(kIconSize / 2.0, kIconSize / 2.0);
        p.setPen(QPen(fill, 2));
        p.setBrush(fill);
        // Radius 6 plus half the pen reaches 7 from the centre at 8, so the disc spans 1 to 15 and
        // fits the icon.
        p.drawEllipse(centre, 6, 6);
        p.setPen(QPen(line, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 6, 6);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        return icon;
    }

    // The square is drawn pixel for pixel: a filled box (2,2)-(13,13), then
    // either an outline with the corners of the box in the line colour, or,
    // for a negative (system) line colour, no outline and cut corners.
    const QRgb fillRgb = fill.rgb();
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x)
            icon.setPixel(x, y, fillRgb);
    const QPoint corners[] = {{2, 2}, {2, 13}, {13, 2}, {13, 13}};
    if (lineColour < 0) {
        for (const QPoint &c : corners)
            icon.setPixel(c, maskColour.rgb());
        return icon;
    }
    const QRgb line = oleColourToQColor(lineColour).rgb();
    // The sides stop at 2 and 13, so (1, 1) and the other outermost corners keep the mask colour
    // and the outline looks rounded.
    for (int i = 2; i <= 13; ++i) {
        icon.setPixel(1, i, line);
        icon.setPixel(i, 1, line);
        icon.setPixel(14, i, line);
        icon.setPixel(i, 14, line);
    }
    for (const QPoint &c : corners)
        icon.setPixel(c, line);
    return icon;
}

void RenderItemIcons(const directory::DirectoryTree::Ptr &item, const QString &prefix, int32_t style,
                     ImageList &list, int32_t lineColour)
{
    if (!item)
        return;
    list.Add(keyOf(item, prefix), DrawCategoryIcon(item->BackColour(), style, lineColour, list.MaskColour()));
    // Children count from 1, and a parent's icon is added before theirs.
    for (int16_t i = 1; i <= item->ChildCount(); ++i)
        RenderItemIcons(item->Child(i), prefix, style, list, lineColour);
}

void BuildIconImageList(const directory::DirectoryTree::Ptr &root, const QString &prefix, int32_t style,
                        ImageList &list, int32_t lineColour)
{
    // Counting down keeps the positions still to be visited valid after a removal.
    for (int i = list.Count(); i >= 1; --i) {
        if (!list.KeyAt(i).startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (!list.Remove(i))
            return; // bound to a view: leave the list as it is
    }
    list.setImageSize(QSize(kIconSize, kIconSize));
    RenderItemIcons(root, prefix, style, list, lineColour);
}

bool CopyCategoryIcons(const ImageList &source, ImageList &target)
{
    // Stops at the first entry the target refuses; those added before it stay there.
    for (int i = 1; i <= source.Count(); ++i)
        if (!target.Add(source.KeyAt(i), source.Item(i)))
            return false;
    return true;
}

QString GetItemImageKey(const directory::DirectoryTree::Ptr &item, const QString &prefix, const ImageList &list)
{
    if (!item)
        return {};
    // The item's own icon is used only if the list holds it; otherwise the drawn icon's key is
    // returned, without checking that it is in the list.
    if (!item->IconReference().isEmpty() && list.Contains(item->IconReference()))
        return item->IconReference();
    return keyOf(item, prefix);
}

} // namespace ql
