#include "BulletinItemsWriter.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/iNewsItem.h"

#include "database/Connection.h"

#include <QStringList>

namespace newscore::BulletinItemsWriter {

namespace {

namespace BI = schema::BulletinItems;
using database::Connection;
using database::Identifier;

const QVariant kNoNumber{QMetaType::fromType<float>()};
const QVariant kNoText{QMetaType::fromType<QString>()};

// Never NULL: only an advert break's row has no amendment.
QString amendment(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

bool Write(Connection &connection, int32_t bulletinReference, const QList<std::shared_ptr<iNewsItem>> &runningOrder)
{
    if (!connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(Connection::quote(BI::Table), Connection::quote(BI::BulletinReference)),
                         {bulletinReference}))
        return false;

    QStringList names;
    QStringList marks;
    for (Identifier column : {BI::BulletinReference, BI::Position, BI::ItemReference, BI::ItemType, BI::Locked,
                              BI::ReferenceTime, BI::AudioDuration, BI::BulletinAmends}) {
        names << Connection::quote(column);
        marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Connection::quote(BI::Table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    int32_t position = 0;
    for (const std::shared_ptr<iNewsItem> &item : runningOrder) {
        if (!item)
            continue;
        ++position;
        QVariant referenceTime = kNoNumber;
        QVariant audioDuration = kNoNumber;
        QVariant amends = kNoText;
        switch (item->ItemType()) {
        case nitAdvert: {
            const auto &advert = static_cast<const cNewsAdvert &>(*item);
            referenceTime = advert.ReferenceTime();
            audioDuration = advert.AudioDuration();
            break;
        }
        case nitStory:
            amends = amendment(static_cast<const cNewsStory &>(*item).BulletinAmends());
            break;
        default:
            amends = amendment(QString());
            break;
        }
        if (!connection.exec(insert, {bulletinReference, position, item->Reference(), int32_t(item->ItemType()),
                                      item->Locked() ? 1 : 0, referenceTime, audioDuration, amends}))
            return false;
    }
    return true;
}

} // namespace newscore::BulletinItemsWriter
