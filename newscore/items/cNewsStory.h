#pragma once
// One story in memory: every column of its [Stories] row, its carts, the
// names of its attached files, its publishing destinations, its amendment
// inside one bulletin and its reading time.
//
// Edited flag. Every let of a stored field marks the story edited, even with
// the value it already holds (Hyperlink alone compares first); Category and
// Priority ignore values out of range, and FullStory, CorruptedReason and the
// engine-internal members never mark. Edited is raised only when the flag
// changes, so twenty lets after a clear raise it once. A change of the cart
// list marks the story too, except while GetAudioDuration refreshes it.
//
// Reading time: the body's words at ReadWordsPerMinute, recomputed when Body
// or the speed is set. A body holding "<html>", "<body ", "<font ", "<p>" or
// "<p " (any letter case) is counted as HTML, on its text; any other body is
// counted as it stands, markup included.
//
// Positions of attachments and destinations are 1-based; out of range they
// answer empty text, 0 or nothing. Dates are local OLE dates; 0 is no date.

#include "newscore/items/cStoryDestination.h"
#include "newscore/items/iNewsItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace audiostore {
class DuzoRazAudio;
class HDItemList;
} // namespace audiostore

namespace newscore {

class cNewsStory : public iNewsItem {
    Q_OBJECT
public:
    explicit cNewsStory(QObject *parent = nullptr);
    ~cNewsStory() override;

    // Refreshes every cart from the store and sums the extro times above 0;
    // 0 for no store. Carts the store no longer has keep their old item and
    // add nothing. The refresh does not mark the story.
    float GetAudioDuration(audiostore::DuzoRazAudio *clsPlayoutSysAudio);

    // A different value empties the attachment and destination lists (the
    // file names belong to the old key); every let marks. Copying uses it
    // through ClearReference.
    int32_t Reference() const override { return m_reference; }
    void setReference(int32_t reference);
    // Engine-internal: the key the news database gives a story on its save;
    // it keeps the attachments and destinations the story is saved with.
    void AssignReference(int32_t reference);

    QString GUID() const { return m_guid; }
    void setGUID(const QString &value) { store(m_guid, value); }
    int32_t SourceReference() const { return m_sourceReference; }
    void setSourceReference(int32_t value) { store(m_sourceReference, value); }
    bool HasHighlightWords() const { return m_hasHighlightWords; }
    void setHasHighlightWords(bool value) { store(m_hasHighlightWords, value); }
    double Created() const { return m_created; }
    void setCreated(double date) { store(m_created, date); }
    // A text that is no date is ignored.
    QString CreatedString() const;
    void setCreatedString(const QString &text);
    double LastModified() const { return m_lastModified; }
    void setLastModified(double date) { store(m_lastModified, date); }
    QString LastModifiedString() const;
    // The change stamp of the row when it was read or last saved (see
    // SaveConflicts.h), known only for an object that came from its row.
    bool HasRowStamp() const { return m_hasRowStamp; }
    int64_t RowStamp() const { return m_rowStamp; }
    void setRowStamp(int64_t stamp)
    {
        m_rowStamp = stamp;
        m_hasRowStamp = true;
    }
    // Whether the row carried the story's lock (sfLocked) when it was read
    // or last saved: a lock set since on another workstation keeps this
    // object's save out, and only the lock command of a window that shows
    // the lock takes it off.
    bool RowLocked() const { return m_rowLocked; }
    void setRowLocked(bool locked) { m_rowLocked = locked; }
    // The object stands for no stored row any more (a copy to be saved as a
    // story of its own).
    void forgetRow()
    {
        m_hasRowStamp = false;
        m_rowStamp = 0;
        m_rowLocked = false;
    }
    void setLastModifiedString(const QString &text);
    double StartDate() const { return m_startDate; }
    void setStartDate(double date) { store(m_startDate, date); }
    double EndDate() const { return m_endDate; }
    void setEndDate(double date) { store(m_endDate, date); }
    double KillDate() const { return m_killDate; }
    void setKillDate(double date) { store(m_killDate, date); }

    QString Body() const { return m_body; }
    void setBody(const QString &body);
    QString BodyShort() const { return m_bodyShort; }
    void setBodyShort(const QString &value) { store(m_bodyShort, value); }
    QString WebTitle() const { return m_webTitle; }
    void setWebTitle(const QString &value) { store(m_webTitle, value); }
    QString WebSubTitle() const { return m_webSubTitle; }
    void setWebSubTitle(const QString &value) { store(m_webSubTitle, value); }
    QString WebBody() const { return m_webBody; }
    void setWebBody(const QString &value) { store(m_webBody, value); }
    QString WebBodyShort() const { return m_webBodyShort; }
    void setWebBodyShort(const QString &value) { store(m_webBodyShort, value); }
    QString DABBody() const { return m_dabBody; }
    void setDABBody(const QString &value) { store(m_dabBody, value); }
    QString Notes() const { return m_notes; }
    void setNotes(const QString &value) { store(m_notes, value); }

    // A negative category is ignored.
    int16_t Category() const override { return m_category; }
    void setCategory(int16_t category) override;
    enStoryType StoryType() const { return m_storyType; }
    void setStoryType(enStoryType type) { store(m_storyType, type); }
    // A priority outside 0 to 9 is ignored.
    int16_t Priority() const { return m_priority; }
    void setPriority(int16_t priority);
    static bool IsValidPriority(int priority) { return priority >= 0 && priority <= 9; }
    float ReadDuration() const { return m_readDuration; }
    // The carts' total duration plus the reading time.
    float TotalDuration() const;
    int32_t flags() const { return m_flags; }
    void setflags(int32_t value) { store(m_flags, value); }
    // The story's own cart list; changes to it mark the story.
    audiostore::HDItemList *HDItems() const { return m_hdItems.get(); }

    bool IsEdited() const { return m_edited; }
    void setEdited(bool edited) { setEditedFlag(edited); }

    QString Title() const override { return m_title; }
    void setTitle(const QString &title) override { store(m_title, title); }
    QString Author() const { return m_author; }
    void setAuthor(const QString &value) { store(m_author, value); }
    QString OutCue() const { return m_outCue; }
    void setOutCue(const QString &value) { store(m_outCue, value); }
    QString Cut() const { return m_cut; }
    void setCut(const QString &value) { store(m_cut, value); }
    QString OriginalAudioFile() const { return m_originalAudioFile; }
    void setOriginalAudioFile(const QString &value) { store(m_originalAudioFile, value); }
    QString ExternalReference() const { return m_externalReference; }
    void setExternalReference(const QString &value) { store(m_externalReference, value); }
    // True when the object holds the whole row; only such a story is saved.
    bool FullStory() const { return m_fullStory; }
    void setFullStory(bool full) { m_fullStory = full; }
    // The reasons the save's text checks found; the story is saved all the same.
    QString CorruptedReason() const { return m_corruptedReason; }
    void setCorruptedReason(const QString &reason) { m_corruptedReason = reason; }

    // Attachments: file names in the folder StoryFilesPath, each file named
    // Reference + "-" + the name. Pictures are the "bmp", "gif" and "jpg" files.
    void ClearAttachments() { m_attachments.clear(); }
    int16_t NumberAttachments() const { return int16_t(m_attachments.size()); }
    QString AttachmentFileName(int16_t Index) const;
    QString AttachmentFullFileName(int16_t Index) const;
    int16_t NumberAttachedImages() const;
    // The attachment position of the n-th picture; 0 when there is none.
    int16_t AttachedImageIndex(int16_t ImageIndex) const;
    QString AttachedImageFullFileName(int16_t ImageIndex) const;
    // The first attachment of that name, any letter case; 0 for none.
    int16_t GetAttachedFileIndex(const QString &Filename) const;

    // Marks only when the text differs.
    QString Hyperlink() const { return m_hyperlink; }
    void setHyperlink(const QString &link);

    // Destinations. Adding returns the destination's position (the one
    // already there for a repeated item number, which marks nothing) and 0
    // for none or item number 0.
    int16_t AddDestinationByNumber(int16_t DestinationNumber);
    int16_t AddDestination(const std::shared_ptr<cStoryDestination> &Destination);
    bool RemoveDestination(int16_t DestinationNumber);
    int16_t NumberDestinations() const { return int16_t(m_destinations.size()); }
    std::shared_ptr<cStoryDestination> Destination(int16_t Index) const;

    // The story's amendment inside one bulletin ([BulletinItems]).
    QString BulletinAmends() const { return m_bulletinAmends; }
    void setBulletinAmends(const QString &value) { store(m_bulletinAmends, value); }

    // Engine-internal.
    float ReadWordsPerMinute() const { return m_readWordsPerMinute; }
    void setReadWordsPerMinute(float wordsPerMinute);
    QString StoryFilesPath() const { return m_storyFilesPath; }
    void setStoryFilesPath(const QString &path) { m_storyFilesPath = path; }
    // False for an empty name or one already listed (any letter case).
    bool AddAttachmentName(const QString &name);

    enNewsItemType ItemType() const override { return nitStory; }
    void ResetDates() override;
    void ClearReference() override { setReference(0); }

signals:
    void Edited(bool Edited);

private:
    void setEditedFlag(bool edited);
    template <typename T> void store(T &field, const T &value)
    {
        field = value;
        setEditedFlag(true);
    }
    void updateReadDuration();
    bool isPicture(int index) const;

    int32_t m_reference = 0;
    QString m_guid;
    int32_t m_sourceReference = 0;
    bool m_hasHighlightWords = false;
    double m_created = 0.0;
    double m_lastModified = 0.0;
    int64_t m_rowStamp = 0;
    bool m_hasRowStamp = false;
    bool m_rowLocked = false;
    double m_startDate = 0.0;
    double m_endDate = 0.0;
    double m_killDate = 0.0;
    QString m_title, m_body, m_bodyShort, m_notes, m_bulletinAmends, m_author, m_webTitle, m_webSubTitle,
        m_webBody, m_webBodyShort, m_dabBody, m_outCue, m_cut, m_externalReference, m_originalAudioFile,
        m_hyperlink, m_corruptedReason;
    int16_t m_category = 0;
    enStoryType m_storyType = stStory;
    int16_t m_priority = 0;
    int32_t m_flags = 0;
    float m_readDuration = 0.0f;
    float m_readWordsPerMinute = 0.0f;
    bool m_edited = false;
    bool m_fullStory = false;
    std::unique_ptr<audiostore::HDItemList> m_hdItems;
    QStringList m_attachments;
    QString m_storyFilesPath;
    QList<std::shared_ptr<cStoryDestination>> m_destinations;
    bool m_refreshing = false;
};

} // namespace newscore
