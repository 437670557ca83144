#include "audiostore/CartField.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace audiostore {

namespace {

using database::FieldType;
using K = CartValueKind;
using F = CartField;

// Text sizes of the catalogue. Longer texts are cut to them when saved.
constexpr int32_t kLineSize = 255;
constexpr int32_t kNameSize = 64;
constexpr int32_t kCodeSize = 32;

// What an empty item holds: "no audio yet" (-1) for the lengths and the
// audio end, no category, and the system colours of a button face and its
// text for the description lines.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kButtonText = int32_t(0x80000012);

std::vector<CartFieldInfo> makeFields()
{
    const QVariant text = QString();
    const QVariant zero = 0;
    const QVariant realZero = 0.0f;
    const QVariant no = false;
    const QVariant none = -1;
    const QVariant realNone = -1.0f;
    return {
        {F::Title, "Title", K::Text, kLineSize, cfgDescription, text},
        {F::Artist1, "Artist1", K::Text, kLineSize, cfgDescription, text},
        {F::Artist2, "Artist2", K::Text, kLineSize, cfgDescription, text},
        {F::Artist3, "Artist3", K::Text, kLineSize, cfgDescription, text},
        {F::Description1, "Description1", K::Text, kLineSize, cfgDescription, text},
        {F::Description2, "Description2", K::Text, kLineSize, cfgDescription, text},
        {F::Description3, "Description3", K::Text, kLineSize, cfgDescription, text},
        {F::ContentTypeNumber, "ContentTypeNumber", K::Integer, 0, cfgDescription, zero},
        {F::ContentTypeName, "ContentTypeName", K::Text, kNameSize, cfgDescription, text},
        {F::CategoryNumber, "CategoryNumber", K::Integer, 0, cfgDescription, none},
        {F::CategoryName, "CategoryName", K::Text, kNameSize, cfgDescription, text},
        {F::Length, "Length", K::Real, 0, cfgDescription, realNone},
        {F::BackColour, "BackColour", K::Integer, 0, cfgDescription, kButtonFace},
        {F::ForeColour, "ForeColour", K::Integer, 0, cfgDescription, kButtonText},

        {F::AudioStart1, "AudioStart1", K::Real, 0, cfgTiming, realZero},
        {F::AudioStart2, "AudioStart2", K::Real, 0, cfgTiming, realZero},
        {F::AudioStart3, "AudioStart3", K::Real, 0, cfgTiming, realZero},
        {F::AudioEnd1, "AudioEnd1", K::Real, 0, cfgTiming, realNone},
        {F::AudioEnd2, "AudioEnd2", K::Real, 0, cfgTiming, realNone},
        {F::AudioEnd3, "AudioEnd3", K::Real, 0, cfgTiming, realNone},
        {F::IntroStart1, "IntroStart1", K::Real, 0, cfgTiming, realZero},
        {F::IntroStart2, "IntroStart2", K::Real, 0, cfgTiming, realZero},
        {F::IntroStart3, "IntroStart3", K::Real, 0, cfgTiming, realZero},
        {F::IntroMid1, "IntroMid1", K::Real, 0, cfgTiming, realZero},
        {F::IntroMid2, "IntroMid2", K::Real, 0, cfgTiming, realZero},
        {F::IntroMid3, "IntroMid3", K::Real, 0, cfgTiming, realZero},
        {F::IntroEnd1, "IntroEnd1", K::Real, 0, cfgTiming, realZero},
        {F::IntroEnd2, "IntroEnd2", K::Real, 0, cfgTiming, realZero},
        {F::IntroEnd3, "IntroEnd3", K::Real, 0, cfgTiming, realZero},
        {F::HookStart1, "HookStart1", K::Real, 0, cfgTiming, realZero},
        {F::HookStart2, "HookStart2", K::Real, 0, cfgTiming, realZero},
        {F::HookStart3, "HookStart3", K::Real, 0, cfgTiming, realZero},
        {F::HookEnd1, "HookEnd1", K::Real, 0, cfgTiming, realZero},
        {F::HookEnd2, "HookEnd2", K::Real, 0, cfgTiming, realZero},
        {F::HookEnd3, "HookEnd3", K::Real, 0, cfgTiming, realZero},
        {F::Extro1, "Extro1", K::Real, 0, cfgTiming, realZero},
        {F::Extro2, "Extro2", K::Real, 0, cfgTiming, realZero},
        {F::Extro3, "Extro3", K::Real, 0, cfgTiming, realZero},
        {F::LoopStart, "LoopStart", K::Real, 0, cfgTiming, realZero},
        {F::LoopEnd, "LoopEnd", K::Real, 0, cfgTiming, realZero},
        {F::LoopCount, "LoopCount", K::Integer, 0, cfgTiming, zero},
        {F::LoopWaitForEnd, "LoopWaitForEnd", K::Boolean, 0, cfgTiming, no},
        {F::EndType, "EndType", K::Integer, 0, cfgTiming, zero},

        {F::Notes, "Notes", K::Text, 0, cfgNotes, text},
        {F::WebNotes, "WebNotes", K::Text, 0, cfgNotes, text},
        {F::DABText, "DABText", K::Text, kLineSize, cfgNotes, text},
        {F::URL, "URL", K::Text, kLineSize, cfgNotes, text},
        {F::OnlineStoreRef, "OnlineStoreRef", K::Text, kLineSize, cfgNotes, text},
        {F::CustomField1, "CustomField1", K::Text, kLineSize, cfgNotes, text},
        {F::CustomField2, "CustomField2", K::Text, kLineSize, cfgNotes, text},
        {F::CustomField3, "CustomField3", K::Text, kLineSize, cfgNotes, text},
        {F::KillDate, "KillDate", K::Integer, 0, cfgNotes, zero},

        {F::CutID, "CutID", K::Text, kNameSize, cfgRights, text},
        {F::ProductTitle, "ProductTitle", K::Text, kLineSize, cfgRights, text},
        {F::MusicTitle, "MusicTitle", K::Text, kLineSize, cfgRights, text},
        {F::RecordLabel, "RecordLabel", K::Text, kLineSize, cfgRights, text},
        {F::RecordNumber, "RecordNumber", K::Text, kNameSize, cfgRights, text},
        {F::ISRC, "ISRC", K::Text, kCodeSize, cfgRights, text},
        {F::Composer, "Composer", K::Text, kLineSize, cfgRights, text},
        {F::Performer, "Performer", K::Text, kLineSize, cfgRights, text},
        {F::Publisher, "Publisher", K::Text, kLineSize, cfgRights, text},
        {F::RightsManagementRef, "RightsManagementRef", K::Text, kLineSize, cfgRights, text},
        {F::CopyrightCode, "CopyrightCode", K::Text, 1, cfgRights, text},
        {F::OriginalSource, "OriginalSource", K::Text, kLineSize, cfgRights, text},
        {F::AltTotalDuration, "AltTotalDuration", K::Real, 0, cfgRights, realZero},
        {F::AltMusicDuration, "AltMusicDuration", K::Real, 0, cfgRights, realZero},

        {F::LogTotal, "LogTotal", K::Integer, 0, cfgLog, zero},
        {F::PictureCount, "PictureCount", K::Integer, 0, cfgPictures, zero},

        {F::FileName, "FileName", K::Text, kLineSize, cfgAudioFile, text},
        {F::FileType, "FileType", K::Integer, 0, cfgAudioFile, zero},
        {F::FormatKey, "FormatKey", K::Text, kLineSize, cfgAudioFile, text},
        {F::AudioFileLength, "AudioFileLength", K::Real, 0, cfgAudioFile, realNone},
        {F::SourceFile, "SourceFile", K::Text, kLineSize, cfgAudioFile, text},
    };
}

} // namespace

const std::vector<CartFieldInfo> &CartFields()
{
    static const std::vector<CartFieldInfo> fields = [] {
        std::vector<CartFieldInfo> made = makeFields();
        Q_ASSERT(int(made.size()) == kCartFieldCount);
        for (int i = 0; i < int(made.size()); ++i)
            Q_ASSERT(int(made[i].field) == i);
        return made;
    }();
    return fields;
}

const CartFieldInfo &CartFieldInfoOf(CartField field)
{
    return CartFields().at(static_cast<size_t>(field));
}

bool CartFieldByName(const QString &name, CartField *field)
{
    static const QHash<QString, CartField> byName = [] {
        QHash<QString, CartField> made;
        for (const CartFieldInfo &info : CartFields())
            made.insert(info.column.toString().toLower(), info.field);
        return made;
    }();
    const auto it = byName.constFind(name.trimmed().toLower());
    if (it == byName.constEnd())
        return false;
    *field = it.value();
    return true;
}

CartField DetailSetField(CartField first, int units)
{
    static const CartField perSet[] = {F::Artist1, F::Description1, F::AudioStart1, F::AudioEnd1,
                                       F::IntroStart1, F::IntroMid1, F::IntroEnd1, F::HookStart1,
                                       F::HookEnd1, F::Extro1, F::CustomField1};
    if (units != 2 && units != 3)
        return first;
    for (CartField candidate : perSet) {
        if (candidate == first)
            return static_cast<CartField>(static_cast<int>(first) + units - 1);
    }
    return first;
}

bool FiniteReal(const QVariant &value, float *real)
{
    bool ok = false;
    // Read as a double first: toFloat turns a value beyond a float's range
    // into an infinity, and takes "nan" and "inf" as numbers.
    const double wide = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                             : value.toDouble(&ok);
    if (!ok || !std::isfinite(wide))
        return false;
    // The largest float's own text (nine digits) reads as a double a little
    // above it: what rounds to the largest float is taken as that float.
    const double largest = double(std::numeric_limits<float>::max());
    if (std::fabs(wide) > largest + std::ldexp(1.0, 103))
        return false;
    *real = float(std::clamp(wide, -largest, largest));
    return true;
}

QVariant CartFieldValue(const CartFieldInfo &info, const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return info.defaultValue;
    bool ok = true;
    switch (info.kind) {
    case CartValueKind::Text:
        return stored.toString();
    case CartValueKind::Integer: {
        const int32_t value = stored.toInt(&ok);
        return ok ? QVariant(value) : info.defaultValue;
    }
    case CartValueKind::Real: {
        float value = 0.0f;
        return FiniteReal(stored, &value) ? QVariant(value) : info.defaultValue;
    }
    case CartValueKind::Boolean:
        if (stored.typeId() == QMetaType::QString) {
            const QString text = stored.toString().trimmed().toLower();
            return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("-1");
        }
        return stored.toBool();
    }
    return info.defaultValue;
}

QString CartFieldText(const CartFieldInfo &info, const QVariant &value)
{
    switch (info.kind) {
    case CartValueKind::Real:
        return QString::number(value.toFloat(), 'g', 9);
    case CartValueKind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

database::FieldType CartColumnType(const CartFieldInfo &info)
{
    switch (info.kind) {
    case CartValueKind::Text:
        return info.size > 0 ? FieldType::NVarChar : FieldType::NText;
    case CartValueKind::Integer:
        return FieldType::Integer;
    case CartValueKind::Real:
        return FieldType::Single;
    case CartValueKind::Boolean:
        return FieldType::Boolean;
    }
    return FieldType::NText;
}

} // namespace audiostore
