#pragma once
// The details of one cart of the audio store. DuzoRazAudio::GetHDItem hands
// out a cart's item; the caller changes its own copy, and nothing reaches the
// cart before DuzoRazAudio::SaveHDItem stores it back. A written value reads
// back at once.
//
// Times are seconds from the start of the file (single precision).
//
// Units (detail sets). Members marked (units) take a leading detail-set
// number: 1 is the set every caller uses, 2 and 3 the further sets the
// external-editor round trip copies; any other number means set 1. Setters
// take the value first and the set last (setExtro(12.5f) is set 1).
//
// Two naming families. The callers come with two sets of names for the same
// item; both are answered:
//   - the canonical pair ContentTypeNumber / ContentTypeName and
//     CategoryNumber / CategoryName;
//   - ContentType() and Category() give numbers (the editor's cart details
//     and the news database read them so). Category() is negative when the
//     cart has no category, while CategoryNumber() gives 0 for the same
//     stored "none": one stored value, answered in each family's own way;
//   - setting a different number empties the name that went with the old
//     one; the store names the number again when the item is saved;
//   - setContentType(QString) and setCategory(QString) take texts (the
//     import wizard's and the story save's way): a decimal number sets the
//     number, any other text sets the name, and the store finds the number of
//     that name when the item is saved; read such names with
//     ContentTypeName() / CategoryName();
//   - Notes / StudioNotes, DABText / DABNotes, LoopCount / MaxLoops,
//     AltTotalDuration / AlternateTotalDuration, AltMusicDuration /
//     AlternateMusicDuration, Reference / HDReference, and the timing-point
//     actions LinkedCommand / AtStartAction, IntroStartCommand /
//     IntroStartAction ... ExtroCommand / ExtroAction each name one value.
//
// Title, Artist(1) and Description(1) are the three description lines.

#include "audiostore/CartField.h"
#include "audiostore/TimingPointAction.h"

#include "audiofile/AudioFormat.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace audiostore {

// End types of a cart's audio.
enum EndType : int32_t {
    etNotSpecified = 0,
    etEnds = 1,
    etFades = 2,
    etSustain = 4,
    etSlowFade = 8,
};

// Kinds of SetPropertyText.
inline constexpr int32_t kPropertyEndType = 2;

// Flags of WriteDetailsToFile / ReadDetailsFromFile: none are defined; 0 is
// what every caller passes.
inline constexpr int32_t kDetailsDefault = 0;

struct CartLogEntry {
    QDateTime date; // local time, as the caller gave it
    QString text;
    bool operator==(const CartLogEntry &other) const = default;
};

class HDItem {
public:
    HDItem();
    HDItem(const HDItem &other);
    HDItem &operator=(const HDItem &other);
    ~HDItem();

    std::shared_ptr<HDItem> Clone() const { return std::make_shared<HDItem>(*this); }

    // --- The cart -----------------------------------------------------------
    // The cart number (read; the store sets it).
    QString Reference() const { return m_reference; }
    QString HDReference() const { return m_reference; }
    void setReference(const QString &cart) { m_reference = cart; }

    // --- The audio file -----------------------------------------------------
    // Full path of the cart's audio file.
    QString FileName() const { return text(CartField::FileName); }
    void setFileName(const QString &path) { set(CartField::FileName, path); }
    // The audio file type code (audiofile::AudioFileType).
    int32_t FileType() const { return integer(CartField::FileType); }
    void setFileType(int32_t type) { set(CartField::FileType, type); }
    // The format of the cart's audio: a live part of the item, changed in
    // place (its FormatKey is what the store keeps).
    std::shared_ptr<audiofile::AudioFormat> AudioFormat() const { return m_format; }
    // The file the audio was imported from (read; the store sets it).
    QString SourceFile() const { return text(CartField::SourceFile); }
    // The measured length of the audio file; negative when there is none.
    float AudioFileLength() const { return real(CartField::AudioFileLength); }
    void setAudioFileLength(float seconds) { set(CartField::AudioFileLength, seconds); }
    // The length that bounds every timing point: not above 0 means no audio,
    // exactly -1 a new cart. (units) is accepted and not used.
    float Length(int units = 1) const { return real(CartField::Length); }
    void setLength(float seconds, int units = 1) { set(CartField::Length, seconds); }
    // True once a timing point has changed since a waveform view last drew
    // the item (uWaveform::Redraw clears it), so a view showing the points
    // knows to draw them again.
    bool WaveformRedraw() const { return m_waveformRedraw; }
    void setWaveformRedraw(bool redraw) { m_waveformRedraw = redraw; }

    // --- Texts ----------------------------------------------------------------
    QString Title() const { return text(CartField::Title); }
    void setTitle(const QString &value) { set(CartField::Title, value); }
    QString Artist(int units = 1) const { return text(DetailSetField(CartField::Artist1, units)); }
    void setArtist(const QString &value, int units = 1) { set(DetailSetField(CartField::Artist1, units), value); }
    QString Description(int units = 1) const { return text(DetailSetField(CartField::Description1, units)); }
    void setDescription(const QString &value, int units = 1)
    {
        set(DetailSetField(CartField::Description1, units), value);
    }
    QString Notes() const { return text(CartField::Notes); }
    void setNotes(const QString &value) { set(CartField::Notes, value); }
    QString StudioNotes() const { return Notes(); }
    void setStudioNotes(const QString &value) { setNotes(value); }
    QString WebNotes() const { return text(CartField::WebNotes); }
    void setWebNotes(const QString &value) { set(CartField::WebNotes, value); }
    QString DABText() const { return text(CartField::DABText); }
    void setDABText(const QString &value) { set(CartField::DABText, value); }
    QString DABNotes() const { return DABText(); }
    void setDABNotes(const QString &value) { setDABText(value); }
    QString URL() const { return text(CartField::URL); }
    void setURL(const QString &value) { set(CartField::URL, value); }
    QString OnlineStoreRef() const { return text(CartField::OnlineStoreRef); }
    void setOnlineStoreRef(const QString &value) { set(CartField::OnlineStoreRef, value); }
    // Custom fields 1 to 3; other numbers read empty and are not written.
    QString CustomField(int index) const;
    void setCustomField(int index, const QString &value);
    QString CutID() const { return text(CartField::CutID); }
    void setCutID(const QString &value) { set(CartField::CutID, value); }
    QString ProductTitle() const { return text(CartField::ProductTitle); }
    void setProductTitle(const QString &value) { set(CartField::ProductTitle, value); }
    QString MusicTitle() const { return text(CartField::MusicTitle); }
    void setMusicTitle(const QString &value) { set(CartField::MusicTitle, value); }
    QString RecordLabel() const { return text(CartField::RecordLabel); }
    void setRecordLabel(const QString &value) { set(CartField::RecordLabel, value); }
    QString RecordNumber() const { return text(CartField::RecordNumber); }
    void setRecordNumber(const QString &value) { set(CartField::RecordNumber, value); }
    QString ISRC() const { return text(CartField::ISRC); }
    void setISRC(const QString &value) { set(CartField::ISRC, value); }
    QString Composer() const { return text(CartField::Composer); }
    void setComposer(const QString &value) { set(CartField::Composer, value); }
    QString Performer() const { return text(CartField::Performer); }
    void setPerformer(const QString &value) { set(CartField::Performer, value); }
    QString Publisher() const { return text(CartField::Publisher); }
    void setPublisher(const QString &value) { set(CartField::Publisher, value); }
    QString RightsManagementRef() const { return text(CartField::RightsManagementRef); }
    void setRightsManagementRef(const QString &value) { set(CartField::RightsManagementRef, value); }
    // One letter ("C", "D", "L", "P", "S"); empty for none.
    QString CopyrightCode() const { return text(CartField::CopyrightCode); }
    void setCopyrightCode(const QString &value) { set(CartField::CopyrightCode, value.left(1)); }
    QString OriginalSource() const { return text(CartField::OriginalSource); }
    void setOriginalSource(const QString &value) { set(CartField::OriginalSource, value); }

    // --- Content type and category (see the two families above) ------------
    int32_t ContentTypeNumber() const { return integer(CartField::ContentTypeNumber); }
    void setContentTypeNumber(int32_t number);
    QString ContentTypeName() const { return text(CartField::ContentTypeName); }
    void setContentTypeName(const QString &name);
    int16_t ContentType() const { return int16_t(ContentTypeNumber()); }
    void setContentType(int32_t number) { setContentTypeNumber(number); }
    void setContentType(const QString &nameOrNumber);

    // 0 when the cart has no category.
    int32_t CategoryNumber() const;
    // 0 and above: that category; a negative number: none.
    void setCategoryNumber(int32_t number);
    QString CategoryName() const { return text(CartField::CategoryName); }
    void setCategoryName(const QString &name);
    // Negative when the cart has no category.
    int16_t Category() const;
    void setCategory(int32_t number) { setCategoryNumber(number); }
    void setCategory(const QString &nameOrNumber);
    bool HasCategory() const { return integer(CartField::CategoryNumber) >= 0; }

    // True while a number is to be found from a name when the item is saved.
    bool ContentTypeFromName() const { return m_contentTypeFromName; }
    bool CategoryFromName() const { return m_categoryFromName; }

    // --- Codes --------------------------------------------------------------
    // EndType: 0 not specified, 1 ends, 2 fades, 8 slow fade, 4 sustain ending.
    int32_t EndType() const { return integer(CartField::EndType); }
    void setEndType(int32_t type) { set(CartField::EndType, type); }
    // Day number (days since 30 December 1899); 0 for none.
    int32_t KillDate() const { return integer(CartField::KillDate); }
    void setKillDate(int32_t day) { set(CartField::KillDate, day); }
    int32_t PictureCount() const { return integer(CartField::PictureCount); }
    void setPictureCount(int32_t count) { set(CartField::PictureCount, count); }
    // OLE colours of the description lines.
    int32_t BackColour() const { return integer(CartField::BackColour); }
    void setBackColour(int32_t colour) { set(CartField::BackColour, colour); }
    int32_t ForeColour() const { return integer(CartField::ForeColour); }
    void setForeColour(int32_t colour) { set(CartField::ForeColour, colour); }
    // Sets a property from its text; kind 2 (kPropertyEndType) is the end
    // type, given as its number or its name ("Ends", "Fades", "Slow Fade",
    // "Sustain Ending", "Not Specified"). False for another kind or a text
    // that names nothing.
    bool SetPropertyText(int32_t kind, const QString &text);

    // --- Durations ------------------------------------------------------------
    // Reported for copyright; 0 when not set.
    float AltTotalDuration() const { return real(CartField::AltTotalDuration); }
    void setAltTotalDuration(float seconds) { set(CartField::AltTotalDuration, seconds); }
    float AlternateTotalDuration() const { return AltTotalDuration(); }
    void setAlternateTotalDuration(float seconds) { setAltTotalDuration(seconds); }
    float AltMusicDuration() const { return real(CartField::AltMusicDuration); }
    void setAltMusicDuration(float seconds) { set(CartField::AltMusicDuration, seconds); }
    float AlternateMusicDuration() const { return AltMusicDuration(); }
    void setAlternateMusicDuration(float seconds) { setAltMusicDuration(seconds); }
    // (units, read) From the audio start to the audio end (the length when
    // no end is set); from the audio start to the intro end; the hook.
    float Duration(int units = 1) const;
    float IntroDuration(int units = 1) const;
    float HookDuration(int units = 1) const;

    // --- Timing points (units) ---------------------------------------------
    float AudioStart(int units = 1) const { return real(DetailSetField(CartField::AudioStart1, units)); }
    void setAudioStart(float s, int units = 1) { set(DetailSetField(CartField::AudioStart1, units), s); }
    float AudioEnd(int units = 1) const { return real(DetailSetField(CartField::AudioEnd1, units)); }
    void setAudioEnd(float s, int units = 1) { set(DetailSetField(CartField::AudioEnd1, units), s); }
    float IntroStart(int units = 1) const { return real(DetailSetField(CartField::IntroStart1, units)); }
    void setIntroStart(float s, int units = 1) { set(DetailSetField(CartField::IntroStart1, units), s); }
    float IntroMid(int units = 1) const { return real(DetailSetField(CartField::IntroMid1, units)); }
    void setIntroMid(float s, int units = 1) { set(DetailSetField(CartField::IntroMid1, units), s); }
    float IntroEnd(int units = 1) const { return real(DetailSetField(CartField::IntroEnd1, units)); }
    void setIntroEnd(float s, int units = 1) { set(DetailSetField(CartField::IntroEnd1, units), s); }
    // 0 for no hook.
    float HookStart(int units = 1) const { return real(DetailSetField(CartField::HookStart1, units)); }
    void setHookStart(float s, int units = 1) { set(DetailSetField(CartField::HookStart1, units), s); }
    float HookEnd(int units = 1) const { return real(DetailSetField(CartField::HookEnd1, units)); }
    void setHookEnd(float s, int units = 1) { set(DetailSetField(CartField::HookEnd1, units), s); }
    float Extro(int units = 1) const { return real(DetailSetField(CartField::Extro1, units)); }
    void setExtro(float s, int units = 1) { set(DetailSetField(CartField::Extro1, units), s); }
    // How long the newsroom times the cart (a bulletin's running order, an
    // audio item's duration): its extro point, or its length when no extro
    // was ever set, as a recording has none.
    float TimedLength() const { return Extro(1) > 0 ? Extro(1) : std::max(0.0f, Length()); }
    // A timing point by number, of detail set 1: kTimingPointExtro (1) is
    // the extro, the one the story lists read; 0 for numbers not listed.
    float TimingPoint(int point) const;

    // --- Loop -------------------------------------------------------------------
    // 0 when the cart does not loop.
    float LoopStart() const { return real(CartField::LoopStart); }
    void setLoopStart(float s) { set(CartField::LoopStart, s); }
    float LoopEnd() const { return real(CartField::LoopEnd); }
    void setLoopEnd(float s) { set(CartField::LoopEnd, s); }
    // How often the loop plays: below 1 without limit. MaxLoops answers the
    // same value with 0 for "without end".
    int32_t LoopCount() const { return integer(CartField::LoopCount); }
    void setLoopCount(int32_t count) { set(CartField::LoopCount, count); }
    int32_t MaxLoops() const { return LoopCount() < 1 ? 0 : LoopCount(); }
    void setMaxLoops(int32_t count) { setLoopCount(count < 1 ? 0 : count); }
    // Play leaves the loop only at its end.
    bool LoopWaitForEnd() const { return boolean(CartField::LoopWaitForEnd); }
    void setLoopWaitForEnd(bool wait) { set(CartField::LoopWaitForEnd, wait); }

    // --- Timing-point actions (units): live parts of the item ----------------
    std::shared_ptr<TimingPointAction> Action(ActionPoint point, int units = 1) const;
    std::shared_ptr<TimingPointAction> LinkedCommand(int units = 1) const { return Action(ActionPoint::AtStart, units); }
    std::shared_ptr<TimingPointAction> AtStartAction(int units = 1) const { return Action(ActionPoint::AtStart, units); }
    std::shared_ptr<TimingPointAction> IntroStartCommand(int units = 1) const { return Action(ActionPoint::IntroStart, units); }
    std::shared_ptr<TimingPointAction> IntroStartAction(int units = 1) const { return Action(ActionPoint::IntroStart, units); }
    std::shared_ptr<TimingPointAction> IntroMidCommand(int units = 1) const { return Action(ActionPoint::IntroMid, units); }
    std::shared_ptr<TimingPointAction> IntroMidAction(int units = 1) const { return Action(ActionPoint::IntroMid, units); }
    std::shared_ptr<TimingPointAction> IntroEndCommand(int units = 1) const { return Action(ActionPoint::IntroEnd, units); }
    std::shared_ptr<TimingPointAction> IntroEndAction(int units = 1) const { return Action(ActionPoint::IntroEnd, units); }
    std::shared_ptr<TimingPointAction> HookStartCommand(int units = 1) const { return Action(ActionPoint::HookStart, units); }
    std::shared_ptr<TimingPointAction> HookStartAction(int units = 1) const { return Action(ActionPoint::HookStart, units); }
    std::shared_ptr<TimingPointAction> HookEndCommand(int units = 1) const { return Action(ActionPoint::HookEnd, units); }
    std::shared_ptr<TimingPointAction> HookEndAction(int units = 1) const { return Action(ActionPoint::HookEnd, units); }
    std::shared_ptr<TimingPointAction> ExtroCommand(int units = 1) const { return Action(ActionPoint::Extro, units); }
    std::shared_ptr<TimingPointAction> ExtroAction(int units = 1) const { return Action(ActionPoint::Extro, units); }

    // --- Log (entries numbered from 1) --------------------------------------
    int16_t LogEntryCount() const { return int16_t(m_log.size()); }
    QDateTime LogEntryDate(int n) const;
    QString LogEntryText(int n) const;
    void ClearLog() { m_log.clear(); }
    void AddLogEntry(const QDateTime &date, const QString &text) { m_log.append({date, text}); }
    const QList<CartLogEntry> &LogEntries() const { return m_log; }
    int32_t LogTotal() const { return integer(CartField::LogTotal); }
    void setLogTotal(int32_t total) { set(CartField::LogTotal, total); }

    // --- When the cart was made and last saved (the store sets them) --------
    QDateTime Created() const { return m_createdUtc; }           // UTC; invalid when never saved
    QDateTime LastModifiedUtc() const { return m_modifiedUtc; }  // UTC
    // The last save in local time, also as a day number (days since 30
    // December 1899) and the seconds since that day's midnight; 0 and 0 when
    // the cart was never saved.
    QDateTime LastModified() const;
    int32_t LastModifiedDay() const;
    float LastModifiedSeconds() const;
    void setCreatedUtc(const QDateTime &utc) { m_createdUtc = utc; }
    void setLastModifiedUtc(const QDateTime &utc) { m_modifiedUtc = utc; }

    // --- Details kept inside audio files ----------------------------------------
    // Writes this item's details into the audio file (WAV: bext and cart
    // chunks; MP3, Ogg, WMA: tags) by writing a new file beside it and
    // renaming it over the old one. `flags` is kDetailsDefault.
    bool WriteDetailsToFile(const QString &path, int32_t flags = kDetailsDefault, QString *error = nullptr) const;
    // Reads the details an audio file carries into this item (the cart
    // number, file name and lengths stay as they are); false when the file
    // carries none or cannot be read.
    bool ReadDetailsFromFile(const QString &path, int32_t flags = kDetailsDefault, QString *error = nullptr);

    // --- Generic access, for the store ---------------------------------------
    QVariant value(CartField field) const;
    void setValue(CartField field, const QVariant &value);

private:
    QString text(CartField field) const { return m_values[size_t(field)].toString(); }
    int32_t integer(CartField field) const { return m_values[size_t(field)].toInt(); }
    float real(CartField field) const { return m_values[size_t(field)].toFloat(); }
    bool boolean(CartField field) const { return m_values[size_t(field)].toBool(); }
    void set(CartField field, const QVariant &value) { setValue(field, value); }
    void copyFrom(const HDItem &other);

    QString m_reference;
    std::array<QVariant, kCartFieldCount> m_values;
    std::shared_ptr<audiofile::AudioFormat> m_format;
    // Per detail set (1 to 3) and timing point.
    std::array<std::array<std::shared_ptr<TimingPointAction>, kTimingPointCount>, 3> m_actions;
    QList<CartLogEntry> m_log;
    QDateTime m_createdUtc;
    QDateTime m_modifiedUtc;
    bool m_contentTypeFromName = false;
    bool m_categoryFromName = false;
    bool m_waveformRedraw = false;
};

// TimingPoint numbers.
inline constexpr int kTimingPointExtro = 1;
inline constexpr int kTimingPointIntroEnd = 2;
inline constexpr int kTimingPointAudioStart = 3;
inline constexpr int kTimingPointAudioEnd = 4;

} // namespace audiostore
