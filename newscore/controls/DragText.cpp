#include "DragText.h"

#include "text/Parameters.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QMimeData>

namespace newscore {

namespace {

const QString kSeparator = QStringLiteral("=");
const QString kDelimiter = QStringLiteral(" ");

int32_t wholeNumber(const QString &value)
{
    return ql::vbRoundToInt(ql::vbVal(value));
}

} // namespace

Qt::DropActions dropActionsOf(int32_t effect)
{
    Qt::DropActions actions = Qt::IgnoreAction;
    if (effect & deCopy)
        actions |= Qt::CopyAction;
    if (effect & deMove)
        actions |= Qt::MoveAction;
    return actions;
}

int32_t dropEffectOf(Qt::DropActions actions)
{
    int32_t effect = deNone;
    if (actions & Qt::CopyAction)
        effect |= deCopy;
    if (actions & Qt::MoveAction)
        effect |= deMove;
    return effect;
}

// --- Builder and reader ---

DragTextBuilder::DragTextBuilder(const QString &tag)
    : m_text(tag)
{
}

DragTextBuilder &DragTextBuilder::add(const QString &name, const QString &value)
{
    m_text = ql::globalUtility().AppendPair(m_text, name, value, kSeparator, false, kDelimiter);
    return *this;
}

DragTextBuilder &DragTextBuilder::add(const QString &name, int32_t value)
{
    return add(name, QString::number(value));
}

DragTextReader::DragTextReader(const QString &text)
    : m_text(text)
{
    int start = 1;
    m_tag = ql::globalUtility().GetToken(m_text, start, kDelimiter);
}

QString DragTextReader::value(const QString &name) const
{
    return qlGeneral::ExtractParameter(m_text, name, kSeparator, false, kDelimiter);
}

QString DragTextReader::valueEx(const QString &name) const
{
    return qlGeneral::ExtractParameterEx(m_text, name, kSeparator, false, kDelimiter, true);
}

int32_t DragTextReader::number(const QString &name) const
{
    return wholeNumber(value(name));
}

int32_t DragTextReader::numberEx(const QString &name) const
{
    return wholeNumber(valueEx(name));
}

// --- The two kinds ---

QString NewsItemDragText::text() const
{
    DragTextBuilder builder(kNewsItemDragTag);
    builder.add(QStringLiteral("Reference"), Reference).add(QStringLiteral("ItemType"), ItemType);
    if (Locked)
        builder.add(QStringLiteral("Locked"), *Locked ? 1 : 0);
    if (BulletinStoryPosition != 0 || RandomBulletinBaseReference != 0)
        builder.add(QStringLiteral("BulletinStoryPosition"), BulletinStoryPosition)
            .add(QStringLiteral("RandomBulletinBaseReference"), RandomBulletinBaseReference);
    return builder.text();
}

std::optional<NewsItemDragText> NewsItemDragText::read(const QString &text)
{
    const DragTextReader reader(text);
    if (!reader.is(kNewsItemDragTag))
        return std::nullopt;
    NewsItemDragText item;
    item.Reference = reader.number(QStringLiteral("Reference"));
    item.ItemType = reader.numberEx(QStringLiteral("ItemType"));
    if (!reader.valueEx(QStringLiteral("Locked")).isEmpty())
        item.Locked = reader.numberEx(QStringLiteral("Locked")) != 0;
    item.BulletinStoryPosition = reader.number(QStringLiteral("BulletinStoryPosition"));
    item.RandomBulletinBaseReference = reader.number(QStringLiteral("RandomBulletinBaseReference"));
    return item;
}

QString CartDragText::text() const
{
    DragTextBuilder builder(kCartDragTag);
    builder.add(QStringLiteral("Reference"), Reference);
    if (StoryHDItemPosition > 0)
        builder.add(QStringLiteral("StoryHDItemPosition"), StoryHDItemPosition);
    return builder.text();
}

int32_t CartDragText::number() const
{
    return wholeNumber(Reference);
}

std::optional<CartDragText> CartDragText::read(const QString &text)
{
    const DragTextReader reader(text);
    if (!reader.is(kCartDragTag))
        return std::nullopt;
    CartDragText cart;
    cart.Reference = reader.valueEx(QStringLiteral("Reference"));
    cart.StoryHDItemPosition = reader.number(QStringLiteral("StoryHDItemPosition"));
    return cart;
}

// --- Carrier ---

std::optional<QString> dragTextOf(const QMimeData *data)
{
    // Only a real plain text: QMimeData::hasText() also answers true for a
    // drag of files, whose addresses would then read as a text.
    if (!data || !(data->hasFormat(QStringLiteral("text/plain")) ||
                   data->hasFormat(QStringLiteral("text/plain;charset=utf-8"))))
        return std::nullopt;
    return data->text();
}

void setDragText(QMimeData &data, const QString &text)
{
    data.clear();
    data.setText(text);
}

} // namespace newscore
