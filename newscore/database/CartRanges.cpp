/*
 * Decides whether a cart may be altered or counts as captured audio, and keeps the note of the
 * last captured cart in the settings table. Both range checks pass the cart's text to the test
 * supplied by the caller, and the alter check asks the cart rights before that. The note is a
 * single settings value holding two pairs; each getter reads it afresh and extracts its own pair,
 * so nothing is cached between calls.
 */
#include "CartRanges.h"

#include "SettingsTable.h"

#include "audiostore/CartNumber.h"
#include "directory/DirectoryUser.h"

#include "text/Parameters.h"
#include "text/TextRoutines.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

namespace newscore {

namespace {

// The writer and both getters share these names. Changing one would make notes already stored
// unreadable.
const QString kCartPair = QStringLiteral("HDReference");
const QString kCapturedPair = QStringLiteral("CapturedDateXML");

bool inRange(const CartRangeTest &rangeTest, const CartRange &range, const QString &hdReference)
{
    return rangeTest(hdReference, QString::number(range.First), QString::number(range.Last));
}

// The caller's cart rights for the cart (see the header).
bool rightsAllow(const directory::Caller &caller, const QString &hdReference)
{
    const std::shared_ptr<directory::DirectoryUser> &user = caller.user();
    if (!user)
        return caller.isSystem();
    if (user->UserNumber() <= 0 || user->CartRightsExempt())
        return true;
    // The rights speak of cart numbers as numbers: the number the text
    // starts with, rounded (halves to even); 0 when it starts with none.
    return user->CartRights().CanEditCart(ql::vbRoundToInt(ql::vbVal(hdReference)));
}

QString lastCapturedNote(database::Connection *connection)
{
    return ADO_DatabaseFunctions::ReadSettingFromTableADO(connection, kLastCapturedAudioKey, QString()).toString();
}

} // namespace

CartRangeTest AudioStoreRangeTest()
{
    return &audiostore::CartInRange;
}

bool CanAutoAlterAudio(const CartRangeTest &rangeTest, const directory::Caller &caller, const CartRange &alterRange,
                       const QString &hdReference)
{
    // Calling an empty std::function would throw, so a missing audio engine is answered here;
    // AudioInCaptureAudioRange does the same with its short-circuit.
    if (!rangeTest)
        return false;
    if (!rightsAllow(caller, hdReference))
        return false;
    return inRange(rangeTest, alterRange, hdReference);
}

bool AudioInCaptureAudioRange(const CartRangeTest &rangeTest, const CartRange &captureRange,
                              const QString &hdReference)
{
    return rangeTest && inRange(rangeTest, captureRange, hdReference);
}

int32_t SetLastCapturedAudio(database::Connection *connection, const QString &hdReference)
{
    if (hdReference.isEmpty())
        return 0;
    const ql::GlobalUtility &utility = ql::globalUtility();
    // Starts from an empty string, so the earlier note is replaced whole. The "=" and blank
    // separators must match those in the getters, or the pairs could not be extracted.
    QString note = utility.AppendPair(QString(), kCartPair, hdReference, QStringLiteral("="), false,
                                      QStringLiteral(" "));
    // Stored in UTC; GetLastCapturedAudioDate converts it back to local time.
    const QString captured = qlGeneral::FormatISODateTime(ql::dateUtility().NowUTCDayAndTime());
    note = utility.AppendPair(note, kCapturedPair, captured, QStringLiteral("="), false, QStringLiteral(" "));
    return ADO_DatabaseFunctions::WriteSettingToTableADO(connection, kLastCapturedAudioKey, note, QString());
}

QString GetLastCapturedAudio(database::Connection *connection)
{
    const QString note = lastCapturedNote(connection);
    if (note.isEmpty())
        return {};
    return qlGeneral::ExtractParameter(note, kCartPair, QStringLiteral("="), false, QStringLiteral(" "));
}

double GetLastCapturedAudioDate(database::Connection *connection)
{
    const QString note = lastCapturedNote(connection);
    if (note.isEmpty())
        return 0;
    const QString captured =
        qlGeneral::ExtractParameter(note, kCapturedPair, QStringLiteral("="), false, QStringLiteral(" "));
    if (captured.isEmpty())
        return 0;
    const ql::DateUtility &dates = ql::dateUtility();
    const ql::DayAndTime utc = dates.ParseIsoDateTime(captured);
    if (!utc.isValid())
        return 0;
    // The change to local time comes first because an OLE date carries no time zone that a later
    // step could go by.
    return dates.DayAndTimeToDate(dates.UtcDayAndTimeToLocal(utc));
}

} // namespace newscore
