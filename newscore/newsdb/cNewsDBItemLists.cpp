// The filtered list members of the news database object, and the capture
// range test the lists and the settings use.

#include "cNewsDB.h"

#include "newscore/database/CartRanges.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/AudioReader.h"
#include "newscore/storage/BulletinLists.h"
#include "newscore/storage/ListConnections.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StoryLists.h"

namespace newscore {

ListSource cNewsDB::listSource()
{
    if (!m_listConnections)
        m_listConnections = std::make_shared<ListConnections>();
    return m_listConnections->For(m_connection);
}

std::optional<ListReading> cNewsDB::GetStoriesDisplayRS(const ItemListFilter &Filter)
{
    return StoryLists(storageContext()).DisplayRows(Filter, listSource());
}

std::optional<ListReading> cNewsDB::GetAudiosDisplayRS(const ItemListFilter &Filter)
{
    return AudioReader(storageContext()).DisplayRows(Filter, listSource());
}

std::optional<ListReading> cNewsDB::GetBulletinsDisplayRS(const ItemListFilter &Filter)
{
    return BulletinLists(storageContext()).DisplayRows(Filter, listSource());
}

bool cNewsDB::AudioInCaptureAudioRange(const QString &HDReference)
{
    if (!m_playout)
        return false;
    const CartRange capture{m_settings->CaptureAudioRangeStart(), m_settings->CaptureAudioRangeEnd()};
    return newscore::AudioInCaptureAudioRange(AudioStoreRangeTest(), capture, HDReference);
}

} // namespace newscore
