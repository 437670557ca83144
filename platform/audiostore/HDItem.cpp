#include "audiostore/HDItem.h"

#include "audiostore/CartFileDetails.h"

#include "services/Clock.h"

#include <cmath>

namespace audiostore {

namespace {

// Day 0 of the day numbers carts keep: 30 December 1899.
const QDate kDayZero(1899, 12, 30);

int unitsIndex(int units)
{
    return units == 2 || units == 3 ? units - 1 : 0;
}

bool isDecimalNumber(const QString &text, int32_t *number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    const int32_t value = trimmed.toInt(&ok, 10);
    if (ok)
        *number = value;
    return ok;
}

} // namespace

HDItem::HDItem()
    : m_format(std::make_shared<audiofile::AudioFormat>())
{
    for (const CartFieldInfo &info : CartFields())
        m_values[size_t(info.field)] = info.defaultValue;
    for (auto &set : m_actions)
        for (auto &action : set)
            action = std::make_shared<TimingPointAction>();
}

HDItem::HDItem(const HDItem &other)
{
    copyFrom(other);
}

HDItem &HDItem::operator=(const HDItem &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

HDItem::~HDItem() = default;

// The live parts (format, actions) are copied, never shared: a copy is a
// cart's details of its own.
void HDItem::copyFrom(const HDItem &other)
{
    m_reference = other.m_reference;
    m_values = other.m_values;
    m_format = std::make_shared<audiofile::AudioFormat>(*other.m_format);
    for (size_t set = 0; set < m_actions.size(); ++set)
        for (size_t point = 0; point < m_actions[set].size(); ++point)
            m_actions[set][point] = std::make_shared<TimingPointAction>(*other.m_actions[set][point]);
    m_log = other.m_log;
    m_createdUtc = other.m_createdUtc;
    m_modifiedUtc = other.m_modifiedUtc;
    m_contentTypeFromName = other.m_contentTypeFromName;
    m_categoryFromName = other.m_categoryFromName;
}

QVariant HDItem::value(CartField field) const
{
    if (field == CartField::FormatKey)
        return m_format->FormatKey();
    return m_values[size_t(field)];
}

void HDItem::setValue(CartField field, const QVariant &value)
{
    const CartFieldInfo &info = CartFieldInfoOf(field);
    const QVariant typed = CartFieldValue(info, value);
    if (field == CartField::FormatKey) {
        m_format->setFormatKey(typed.toString());
        return;
    }
    if (info.group == cfgTiming && m_values[size_t(field)] != typed)
        m_waveformRedraw = true;
    m_values[size_t(field)] = typed;
}

QString HDItem::CustomField(int index) const
{
    if (index < 1 || index > 3)
        return QString();
    return text(DetailSetField(CartField::CustomField1, index));
}

void HDItem::setCustomField(int index, const QString &value)
{
    if (index >= 1 && index <= 3)
        set(DetailSetField(CartField::CustomField1, index), value);
}

// A new number makes the old name wrong: it is emptied, and the store names
// the number from its settings when the item is saved.
void HDItem::setContentTypeNumber(int32_t number)
{
    if (number != ContentTypeNumber())
        set(CartField::ContentTypeName, QString());
    set(CartField::ContentTypeNumber, number);
    m_contentTypeFromName = false;
}

void HDItem::setContentTypeName(const QString &name)
{
    set(CartField::ContentTypeName, name.trimmed());
    m_contentTypeFromName = true;
}

void HDItem::setContentType(const QString &nameOrNumber)
{
    int32_t number = 0;
    if (isDecimalNumber(nameOrNumber, &number))
        setContentTypeNumber(number);
    else
        setContentTypeName(nameOrNumber);
}

int32_t HDItem::CategoryNumber() const
{
    const int32_t stored = integer(CartField::CategoryNumber);
    return stored < 0 ? 0 : stored;
}

void HDItem::setCategoryNumber(int32_t number)
{
    const int32_t stored = number < 0 ? -1 : number;
    if (stored != integer(CartField::CategoryNumber))
        set(CartField::CategoryName, QString());
    set(CartField::CategoryNumber, stored);
    m_categoryFromName = false;
}

void HDItem::setCategoryName(const QString &name)
{
    set(CartField::CategoryName, name.trimmed());
    m_categoryFromName = !name.trimmed().isEmpty();
    if (name.trimmed().isEmpty())
        set(CartField::CategoryNumber, -1);
}

int16_t HDItem::Category() const
{
    const int32_t stored = integer(CartField::CategoryNumber);
    return int16_t(stored < 0 ? -1 : stored);
}

void HDItem::setCategory(const QString &nameOrNumber)
{
    int32_t number = 0;
    if (isDecimalNumber(nameOrNumber, &number))
        setCategoryNumber(number);
    else
        setCategoryName(nameOrNumber);
}

bool HDItem::SetPropertyText(int32_t kind, const QString &text)
{
    if (kind != kPropertyEndType)
        return false;
    int32_t number = 0;
    if (isDecimalNumber(text, &number)) {
        if (number != etNotSpecified && number != etEnds && number != etFades && number != etSustain &&
            number != etSlowFade)
            return false;
        setEndType(number);
        return true;
    }
    static const struct {
        const char *name;
        int32_t type;
    } names[] = {{"not specified", etNotSpecified}, {"ends", etEnds},          {"fades", etFades},
                 {"slow fade", etSlowFade},         {"sustain ending", etSustain}, {"sustain", etSustain}};
    const QString wanted = text.simplified().toLower();
    for (const auto &entry : names) {
        if (wanted == QLatin1String(entry.name)) {
            setEndType(entry.type);
            return true;
        }
    }
    return false;
}

float HDItem::Duration(int units) const
{
    const float start = AudioStart(units);
    const float end = AudioEnd(units) > 0 ? AudioEnd(units) : Length();
    return std::max(0.0f, end - start);
}

float HDItem::IntroDuration(int units) const
{
    return std::max(0.0f, IntroEnd(units) - AudioStart(units));
}

float HDItem::HookDuration(int units) const
{
    return HookEnd(units) > 0 ? std::max(0.0f, HookEnd(units) - HookStart(units)) : 0.0f;
}

float HDItem::TimingPoint(int point) const
{
    switch (point) {
    case kTimingPointExtro:
        return Extro(1);
    case kTimingPointIntroEnd:
        return IntroEnd(1);
    case kTimingPointAudioStart:
        return AudioStart(1);
    case kTimingPointAudioEnd:
        return AudioEnd(1);
    default:
        return 0.0f;
    }
}

std::shared_ptr<TimingPointAction> HDItem::Action(ActionPoint point, int units) const
{
    const int index = static_cast<int>(point);
    if (index < 0 || index >= kTimingPointCount)
        return std::make_shared<TimingPointAction>();
    return m_actions[size_t(unitsIndex(units))][size_t(index)];
}

QDateTime HDItem::LogEntryDate(int n) const
{
    return n >= 1 && n <= m_log.size() ? m_log.at(n - 1).date : QDateTime();
}

QString HDItem::LogEntryText(int n) const
{
    return n >= 1 && n <= m_log.size() ? m_log.at(n - 1).text : QString();
}

QDateTime HDItem::LastModified() const
{
    return m_modifiedUtc.isValid() ? services::toLocal(m_modifiedUtc) : QDateTime();
}

int32_t HDItem::LastModifiedDay() const
{
    const QDateTime local = LastModified();
    return local.isValid() ? int32_t(kDayZero.daysTo(local.date())) : 0;
}

float HDItem::LastModifiedSeconds() const
{
    const QDateTime local = LastModified();
    return local.isValid() ? float(local.time().msecsSinceStartOfDay()) / 1000.0f : 0.0f;
}

bool HDItem::WriteDetailsToFile(const QString &path, int32_t flags, QString *error) const
{
    return WriteCartFileDetails(path, *this, error);
}

bool HDItem::ReadDetailsFromFile(const QString &path, int32_t flags, QString *error)
{
    return ReadCartFileDetails(path, *this, error);
}

} // namespace audiostore
