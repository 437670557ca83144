#pragma once
// The stored fields of a cart, one table for every place that handles them
// all: the item's values, the catalogue's columns, and the details text the
// store writes into a cart's audio file. Fields that come three times (the
// detail sets 1 to 3) have one entry per set.

#include "audiostore/StoreFlags.h"

#include "database/Identifier.h"
#include "database/TableDefinition.h"

#include <QVariant>
#include <vector>

namespace audiostore {

enum class CartField : int {
    // cfgDescription
    Title,
    Artist1, Artist2, Artist3,
    Description1, Description2, Description3,
    ContentTypeNumber, ContentTypeName,
    CategoryNumber, CategoryName,
    Length,
    BackColour, ForeColour,
    // cfgTiming
    AudioStart1, AudioStart2, AudioStart3,
    AudioEnd1, AudioEnd2, AudioEnd3,
    IntroStart1, IntroStart2, IntroStart3,
    IntroMid1, IntroMid2, IntroMid3,
    IntroEnd1, IntroEnd2, IntroEnd3,
    HookStart1, HookStart2, HookStart3,
    HookEnd1, HookEnd2, HookEnd3,
    Extro1, Extro2, Extro3,
    LoopStart, LoopEnd, LoopCount, LoopWaitForEnd,
    EndType,
    // cfgNotes
    Notes, WebNotes, DABText, URL, OnlineStoreRef,
    CustomField1, CustomField2, CustomField3,
    KillDate,
    // cfgRights
    CutID, ProductTitle, MusicTitle, RecordLabel, RecordNumber, ISRC, Composer, Performer, Publisher,
    RightsManagementRef, CopyrightCode, OriginalSource, AltTotalDuration, AltMusicDuration,
    // cfgLog
    LogTotal,
    // cfgPictures
    PictureCount,
    // cfgAudioFile
    FileName, FileType, FormatKey, AudioFileLength, SourceFile,
    Count
};
inline constexpr int kCartFieldCount = static_cast<int>(CartField::Count);

enum class CartValueKind { Text, Integer, Real, Boolean };

struct CartFieldInfo {
    CartField field;
    database::Identifier column; // the catalogue column, also the key in a file's details text
    CartValueKind kind;
    int32_t size;                // characters of a text column; 0 for long text and numbers
    CartFieldGroup group;
    QVariant defaultValue;       // what a new, empty item holds
};

// Every field, in the order of CartField.
const std::vector<CartFieldInfo> &CartFields();
const CartFieldInfo &CartFieldInfoOf(CartField field);
// The field of a column or details key (any letter case); false when none.
bool CartFieldByName(const QString &name, CartField *field);

// A field of detail set 1 moved to set `units` (2 or 3; any other value
// means set 1). Fields that are not per set come back unchanged.
CartField DetailSetField(CartField first, int units);

// A value as seconds or another real: true only for a finite number (text
// such as "nan" or "inf", and a number too large for a float, are none).
bool FiniteReal(const QVariant &value, float *real);

// A stored value in the field's own type (text, int, float, bool); a null or
// unreadable value (for a real, one that is no finite number) gives the
// field's default.
QVariant CartFieldValue(const CartFieldInfo &info, const QVariant &stored);
// A value as text that CartFieldValue reads back the same: reals with nine
// significant digits, Booleans as 1 or 0, the rest as they are.
QString CartFieldText(const CartFieldInfo &info, const QVariant &value);

// The catalogue column type of a value kind.
database::FieldType CartColumnType(const CartFieldInfo &info);

} // namespace audiostore
