#include "newscore/items/cNewsStory.h"

#include "newscore/items/ItemDateText.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "text/HtmlToText.h"
#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFileInfo>

namespace newscore {

namespace {

bool countsAsHtml(const QString &body)
{
    static const char *const markers[] = {"<html>", "<body ", "<font ", "<p>", "<p "};
    for (const char *marker : markers)
        if (body.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

cNewsStory::cNewsStory(QObject *parent) : iNewsItem(parent), m_hdItems(std::make_unique<audiostore::HDItemList>())
{
    connect(m_hdItems.get(), &audiostore::HDItemList::Changed, this, [this] {
        if (!m_refreshing)
            setEditedFlag(true);
    });
}

cNewsStory::~cNewsStory() = default;

void cNewsStory::setEditedFlag(bool edited)
{
    if (m_edited == edited)
        return;
    m_edited = edited;
    emit Edited(edited);
}

float cNewsStory::GetAudioDuration(audiostore::DuzoRazAudio *clsPlayoutSysAudio)
{
    if (!clsPlayoutSysAudio)
        return 0.0f;
    // Later cart changes must mark the story again, whatever happens here.
    struct RefreshGuard {
        bool &flag;
        explicit RefreshGuard(bool &f) : flag(f) { flag = true; }
        ~RefreshGuard() { flag = false; }
    } guard(m_refreshing);

    float sum = 0.0f;
    for (int position = 1; position <= m_hdItems->Count(); ++position) {
        const auto entry = m_hdItems->Item(position);
        if (!entry)
            continue;
        // A cart the store no longer holds keeps its last known details.
        const auto current = audiostore::GetStoredCart(clsPlayoutSysAudio, entry->Reference());
        if (!current)
            continue;
        m_hdItems->Replace(position, current);
        const float extro = current->Extro();
        if (extro > 0.0f)
            sum += extro;
    }
    return sum;
}

void cNewsStory::setReference(int32_t reference)
{
    if (reference != m_reference) {
        m_attachments.clear();
        m_destinations.clear();
    }
    store(m_reference, reference);
}

void cNewsStory::AssignReference(int32_t reference) { store(m_reference, reference); }

QString cNewsStory::CreatedString() const { return GeneralDateText(m_created); }

void cNewsStory::setCreatedString(const QString &text)
{
    if (const auto date = ParseDateText(text))
        store(m_created, *date);
}

QString cNewsStory::LastModifiedString() const { return GeneralDateText(m_lastModified); }

void cNewsStory::setLastModifiedString(const QString &text)
{
    if (const auto date = ParseDateText(text))
        store(m_lastModified, *date);
}

void cNewsStory::setBody(const QString &body)
{
    m_body = body;
    updateReadDuration();
    setEditedFlag(true);
}

void cNewsStory::setReadWordsPerMinute(float wordsPerMinute)
{
    m_readWordsPerMinute = wordsPerMinute;
    updateReadDuration();
}

void cNewsStory::updateReadDuration()
{
    if (m_readWordsPerMinute <= 0.0f || m_body.isEmpty()) {
        m_readDuration = 0.0f;
        return;
    }
    const QString text = countsAsHtml(m_body) ? qlGeneral::HtmlToText(m_body) : m_body;
    const int32_t words = ql::globalUtility().WordCount(text);
    m_readDuration = float(double(words) / double(m_readWordsPerMinute) * 60.0);
}

void cNewsStory::setCategory(int16_t category)
{
    if (category < 0)
        return;
    store(m_category, category);
}

void cNewsStory::setPriority(int16_t priority)
{
    if (!IsValidPriority(priority))
        return;
    store(m_priority, priority);
}

float cNewsStory::TotalDuration() const { return m_hdItems->TotalDuration() + m_readDuration; }

QString cNewsStory::AttachmentFileName(int16_t Index) const
{
    return Index >= 1 && Index <= m_attachments.size() ? m_attachments.at(Index - 1) : QString();
}

QString cNewsStory::AttachmentFullFileName(int16_t Index) const
{
    if (Index < 1 || Index > m_attachments.size())
        return {};
    return QDir(m_storyFilesPath).filePath(QString::number(m_reference) + QLatin1Char('-') + m_attachments.at(Index - 1));
}

bool cNewsStory::isPicture(int index) const
{
    const QString extension = QFileInfo(m_attachments.at(index)).suffix().toLower();
    return extension == QLatin1String("bmp") || extension == QLatin1String("gif") || extension == QLatin1String("jpg");
}

int16_t cNewsStory::NumberAttachedImages() const
{
    int16_t count = 0;
    for (int i = 0; i < m_attachments.size(); ++i)
        if (isPicture(i))
            ++count;
    return count;
}

int16_t cNewsStory::AttachedImageIndex(int16_t ImageIndex) const
{
    if (ImageIndex < 1)
        return 0;
    int16_t seen = 0;
    for (int i = 0; i < m_attachments.size(); ++i)
        if (isPicture(i) && ++seen == ImageIndex)
            return int16_t(i + 1);
    return 0;
}

QString cNewsStory::AttachedImageFullFileName(int16_t ImageIndex) const
{
    const int16_t index = AttachedImageIndex(ImageIndex);
    return index == 0 ? QString() : AttachmentFullFileName(index);
}

int16_t cNewsStory::GetAttachedFileIndex(const QString &Filename) const
{
    if (Filename.isEmpty())
        return 0;
    for (int i = 0; i < m_attachments.size(); ++i)
        if (m_attachments.at(i).compare(Filename, Qt::CaseInsensitive) == 0)
            return int16_t(i + 1);
    return 0;
}

bool cNewsStory::AddAttachmentName(const QString &name)
{
    if (name.isEmpty() || GetAttachedFileIndex(name) != 0)
        return false;
    m_attachments.append(name);
    return true;
}

void cNewsStory::setHyperlink(const QString &link)
{
    if (link == m_hyperlink)
        return;
    store(m_hyperlink, link);
}

int16_t cNewsStory::AddDestinationByNumber(int16_t DestinationNumber)
{
    auto destination = std::make_shared<cStoryDestination>();
    destination->DestinationItemNumber = DestinationNumber;
    return AddDestination(destination);
}

int16_t cNewsStory::AddDestination(const std::shared_ptr<cStoryDestination> &Destination)
{
    if (!Destination || Destination->DestinationItemNumber == 0)
        return 0;
    for (int i = 0; i < m_destinations.size(); ++i)
        if (m_destinations.at(i)->DestinationItemNumber == Destination->DestinationItemNumber)
            return int16_t(i + 1);
    m_destinations.append(Destination);
    setEditedFlag(true);
    return int16_t(m_destinations.size());
}

bool cNewsStory::RemoveDestination(int16_t DestinationNumber)
{
    if (DestinationNumber == 0)
        return false;
    for (int i = 0; i < m_destinations.size(); ++i) {
        if (m_destinations.at(i)->DestinationItemNumber == DestinationNumber) {
            m_destinations.removeAt(i);
            setEditedFlag(true);
            return true;
        }
    }
    return false;
}

std::shared_ptr<cStoryDestination> cNewsStory::Destination(int16_t Index) const
{
    return Index >= 1 && Index <= m_destinations.size() ? m_destinations.at(Index - 1) : nullptr;
}

void cNewsStory::ResetDates()
{
    setLastModified(0.0);
    setCreated(0.0);
}

} // namespace newscore
