#pragma once
// The audio store's settings, shared by every workstation of the store: its
// content types and categories, normalisation and extro defaults, disc
// lookup, pictures, look-up addresses, custom field names and the audio
// ranges. Got from DuzoRazAudio::DarirarerSettings(). Every read goes to the
// store database, so a change made on another workstation is seen at once;
// every setter writes at once and answers whether it could.
//
// Members that the callers spell two ways answer both: GetContentTypeName /
// ContentTypeName, GetContentTypeAlias / ContentTypeAlias, GetCategoryCount /
// CategoryCount, GetCategoryName / CategoryName, GetDefaultCategory /
// DefaultCategory, NormaliseRMS / NormaliseMode.

#include "audiostore/SettingsTable.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace audiostore {

class HDItem;

// Normalisation modes.
enum NormaliseModeValue : int32_t {
    nmPeak = 0,
    nmRMS = 1,
};

struct AudioRange {
    QString firstCart;
    QString lastCart;
    QString name;
    int32_t normaliseMode = nmPeak;
    int32_t normaliseLevel = 0; // percent; 0 none set
};

class DarirarerSettings {
public:
    explicit DarirarerSettings(std::shared_ptr<database::Connection> connection);

    QString LastError() const { return m_lastError; }

    // --- Content types, numbered from 0 -----------------------------------
    int32_t ContentTypeCount() const;
    QString GetContentTypeName(int32_t index) const;
    QString ContentTypeName(int32_t index) const { return GetContentTypeName(index); }
    // A second name of the content type.
    QString GetContentTypeAlias(int32_t index) const;
    QString ContentTypeAlias(int32_t index) const { return GetContentTypeAlias(index); }
    // Words that suggest the content type in a file's name.
    QString ContentTypeMatchText(int32_t index) const;
    // The content type whose name or alias is `name` (without regard to
    // case or surrounding blanks), else `fallback`.
    int32_t GetContentTypeNumber(const QString &name, int32_t fallback = -1) const;
    bool SetContentType(int32_t number, const QString &name, const QString &alias = {}, const QString &matchText = {});
    // The content type of a cleared cart when categories are not used.
    int32_t DefaultContentType() const;
    bool setDefaultContentType(int32_t number);

    // --- Categories, by kind (7: music); numbered from 0 with gaps ---------
    bool UseCategories() const;
    bool setUseCategories(bool use);
    // One more than the highest category number of the kind.
    int32_t GetCategoryCount(int32_t kind) const;
    int32_t CategoryCount(int32_t kind) const { return GetCategoryCount(kind); }
    // Empty for a number without a category.
    QString GetCategoryName(int32_t kind, int32_t number) const;
    QString CategoryName(int32_t kind, int32_t number) const { return GetCategoryName(kind, number); }
    int32_t GetDefaultCategory(int32_t kind) const;
    int32_t DefaultCategory(int32_t kind) const { return GetDefaultCategory(kind); }
    bool setDefaultCategory(int32_t kind, int32_t number);
    // The number of the kind's category of that name (without regard to
    // case), else `fallback`; also into `result` when given.
    int32_t GetCategoryNumber(int32_t kind, const QString &name, int32_t fallback = -1, int32_t *result = nullptr) const;
    // An empty name removes the category.
    bool SetCategoryName(int32_t kind, int32_t number, const QString &name);

    // --- Normalisation, extro, trimming -----------------------------------
    bool NormaliseOnImport() const;
    bool setNormaliseOnImport(bool on);
    bool NormaliseLocked() const;
    bool setNormaliseLocked(bool locked);
    // Percent; 0 when none is set.
    int32_t NormaliseLevel() const;
    bool setNormaliseLevel(int32_t percent);
    // 1 RMS, 0 peak (NormaliseModeValue).
    int32_t NormaliseRMS() const;
    int32_t NormaliseMode() const { return NormaliseRMS(); }
    bool setNormaliseMode(int32_t mode);
    bool AutoTopDefault() const;
    bool setAutoTopDefault(bool on);
    bool ForceAutoExtro() const;
    bool setForceAutoExtro(bool on);
    // The level, in percent of full level, below which the end of the audio
    // counts as the extro.
    int32_t AutoExtroLevel() const;
    bool setAutoExtroLevel(int32_t percent);

    // --- Audio ranges -------------------------------------------------------
    QList<AudioRange> AudioRanges() const;
    // The first range holding the cart (numeric, inclusive), if any.
    std::optional<AudioRange> AudioRangeOf(const QString &cart) const;
    bool SetAudioRange(const AudioRange &range);
    bool RemoveAudioRange(const QString &firstCart);

    // --- Disc lookup ----------------------------------------------------------
    bool CDDBEnabled() const;
    bool setCDDBEnabled(bool on);
    bool CDDBAutoQuery() const;
    bool setCDDBAutoQuery(bool on);
    QString CDDBServer() const;
    bool setCDDBServer(const QString &server);
    QString CDDBEmail() const;
    bool setCDDBEmail(const QString &email);

    // --- Pictures -------------------------------------------------------------
    // "JPG", "GIF", or anything else for a bitmap.
    QString PictureType() const;
    bool setPictureType(const QString &type);
    // The extension of PictureType's files: "jpg", "gif" or "bmp".
    QString PictureExtension() const;
    // The size of a picture's sized copy; below 1: none.
    int32_t PictureWidth() const;
    bool setPictureWidth(int32_t pixels);
    int32_t PictureHeight() const;
    bool setPictureHeight(int32_t pixels);

    // --- Files beside a cart's audio -------------------------------------------
    bool SingleListFile() const;
    bool setSingleListFile(bool single);
    // Each cart's audio file has a ".LST" companion.
    bool UseListFiles() const;
    bool setUseListFiles(bool use);
    bool UseSnapshots() const;
    bool setUseSnapshots(bool use);
    bool UseTimeStretch() const;
    bool setUseTimeStretch(bool use);
    bool UsePeakFiles() const;
    bool setUsePeakFiles(bool use);
    // Windows that show a cart draw its waveform from the peak data (on
    // unless switched off).
    bool DisplayWaveforms() const;
    bool setDisplayWaveforms(bool show);

    // --- Look-up addresses (empty: no look-up) -----------------------------------
    QString ArtistSearchURL() const;
    bool setArtistSearchURL(const QString &url);
    QString TitleSearchURL() const;
    bool setTitleSearchURL(const QString &url);
    QString ImageSearchURL() const;
    bool setImageSearchURL(const QString &url);
    QString ISRCSearchURL() const;
    bool setISRCSearchURL(const QString &url);
    bool ImageSearchWarning() const;
    bool setImageSearchWarning(bool warn);

    // --- Names and file names ----------------------------------------------------
    // The label of custom field 1 to 3.
    QString CustomFieldName(int32_t index) const;
    bool setCustomFieldName(int32_t index, const QString &name);
    // The template of an exported item's file name; <TITLE>, <ARTIST>,
    // <CART> and <CUTID> are replaced by the item's values.
    QString ExportFileNameTemplate() const;
    bool setExportFileNameTemplate(const QString &text);
    QString ExportFileName(const HDItem &item) const;

private:
    bool write(const QString &name, const QVariant &value);

    std::shared_ptr<database::Connection> m_connection;
    SettingsTable m_values;
    mutable QString m_lastError;
};

} // namespace audiostore
