#include "frmBulletinEditorSend.h"

#include "forms/Forms.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "config/ProfileLocations.h"
#include "errors/ErrorReporting.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "pad/uPad.h"
#include "services/Interaction.h"
#include "stationlog/AdvertLogImporter.h"
#include "stationlog/StationLogDatabase.h"
#include "text/HtmlToText.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/TimeText.h"
#include "widgets/windows/frmDatePicker.h"

#include <QLocale>
#include <algorithm>

namespace desk {

namespace {

using stationlog::LogHourStamp;
using stationlog::StationLogItem;
using stationlog::StationLogItemList;

constexpr float kHour = 3600.0f;
// The picker shows the date, the hours and the minutes.
constexpr int32_t kPickDateHoursMinutes = 7;
// The station database is opened for reading and writing.
constexpr int32_t kOpenReadWrite = 3;
const QString kSendAction = QStringLiteral("sending the Bulletin to the Station Database Log");

QString location(int32_t kind)
{
    const auto &general = programObjects().DuzoRazGeneral;
    return general ? general->GetLocation(kind) : QString();
}

// An entry of the running order with the values every such entry starts with.
StationLogItem itemEntry(int32_t kind, int32_t classCode, float duration)
{
    StationLogItem item;
    item.ItemType = kind;
    item.ClassCode = classCode;
    item.Duration = duration;
    item.PlayLength = item.Length();
    item.SetLevels(0, 0);
    return item;
}

void appendStory(StationLogItemList &list, const newscore::cNewsStory &story)
{
    const QString text = qlGeneral::HtmlToText(story.Body());
    auto finish = [&](StationLogItem item) {
        item.Title = story.Title();
        item.Text1 = story.OutCue();
        item.Text = text;
        list.Append(item);
    };
    const audiostore::HDItemList *carts = story.HDItems();
    const int count = carts ? carts->Count() : 0;
    if (count == 0) {
        finish(itemEntry(stationlog::sliText, 2, story.ReadDuration()));
        return;
    }
    // Each cart with its own length, so the hour adds up for several carts.
    for (int position = 1; position <= count; ++position) {
        const std::shared_ptr<audiostore::HDItem> cart = carts->Item(position);
        StationLogItem item = itemEntry(stationlog::sliCart, 2, cart ? cart->Duration() : 0.0f);
        item.HDReference = cart ? cart->HDReference() : QString();
        finish(item);
    }
}

// The break's own entry, or the consecutive adverts imported at its time.
void appendBreak(StationLogItemList &list, const newscore::cNewsAdvert &advert, const LogHourStamp &stamp,
                 const StationLogItemList *adverts)
{
    StationLogItem breakEntry = itemEntry(stationlog::sliAdvertBreak, 1, advert.AudioDuration());
    breakEntry.Time = advert.ReferenceTime();
    QList<StationLogItem> taken;
    if (adverts)
        if (int32_t position = adverts->FindFirst(stationlog::sliAdvertBreak, breakEntry.Time); position > 0)
            for (; position <= adverts->Count(); ++position) {
                StationLogItem item = adverts->Item(position);
                if (item.ItemType != stationlog::sliAdvertBreak || item.Time != breakEntry.Time)
                    break;
                item.ClassCode = 2;
                item.Day = stamp.Day;
                item.SetLevels(50, 50);
                taken.append(item);
            }
    if (taken.isEmpty()) {
        list.Append(breakEntry);
        return;
    }
    taken.last().SetLevels(0, 0);
    for (const StationLogItem &item : taken)
        list.Append(item);
}

// The stamp as the question shows it: the date and the hour.
QString stampText(const LogHourStamp &stamp)
{
    return QLocale().toString(ql::dateOfDayNumber(stamp.Day), QLocale::ShortFormat) + QLatin1Char(' ') +
           ql::formatSeconds(stamp.Time, ql::tsTimeOfDay);
}

} // namespace

ql::DayAndTime ProposedLogHour(float bulletinTime, const ql::DayAndTime &now)
{
    if (bulletinTime < 0.0f) {
        const float hourStart = kHour * float(int(now.Seconds / kHour));
        return ql::DateUtility().AddSeconds(kHour, {now.Day, hourStart});
    }
    return {now.Seconds < bulletinTime ? now.Day : now.Day + 1, bulletinTime};
}

StationLogItemList BuildLogHour(const newscore::cNewsBulletin &bulletin, const LogHourStamp &stamp,
                                const StationLogItemList *adverts)
{
    StationLogItemList list;
    StationLogItem header;
    header.ItemType = stationlog::sliHourHeader;
    header.Day = stamp.Day;
    header.Time = stamp.Time;
    header.Stamp = stamp;
    header.Title = QStringLiteral("Orvella News Bulletin for ") + ql::formatSeconds(stamp.Time, ql::tsHMS);
    header.ClassCode = 2;
    header.SetLevels(50, 50);
    header.HeaderOption1 = 1.0;
    list.Append(header);

    for (int16_t index = 1; index <= bulletin.NumberItems(); ++index) {
        const auto item = bulletin.NewsItem(index);
        if (!item)
            continue;
        switch (item->ItemType()) {
        case newscore::nitStory:
            if (auto story = std::dynamic_pointer_cast<newscore::cNewsStory>(item); story && story->Reference() != 0)
                appendStory(list, *story);
            break;
        case newscore::nitAudio:
            if (auto audio = std::dynamic_pointer_cast<newscore::cNewsAudio>(item); audio && audio->Reference() != 0) {
                StationLogItem entry = itemEntry(stationlog::sliCart, 2, audio->AudioDuration());
                entry.Title = audio->Title();
                entry.Text1 = audio->OutCue();
                entry.HDReference = audio->HDReference();
                list.Append(entry);
            }
            break;
        case newscore::nitAdvert:
            if (auto advert = std::dynamic_pointer_cast<newscore::cNewsAdvert>(item))
                appendBreak(list, *advert, stamp, adverts);
            break;
        default:
            break;
        }
    }
    return list;
}

bool SendBulletinToLog(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "SendBulletinToLog");
    if (!bulletin)
        return false;
    ql::DateUtility dates;
    const ql::DayAndTime now = dates.DateToDayAndTime(dates.CurrentDateTime());
    ql::DayAndTime chosen{0, 0.0f};
    {
        ql::frmDatePicker picker(ql::mainForm());
        picker.SelectDate(ProposedLogHour(bulletin->BulletinTime(), now), kPickDateHoursMinutes, chosen);
    }
    if (chosen.Day <= 0)
        return false;
    const LogHourStamp stamp{chosen.Day, chosen.Seconds};

    stationlog::StationLogDatabase database;
    if (database.Open(location(config::plStationDatabaseFolder), location(config::plNewsDatabaseConnection),
                      bulletin->StationDatabase(), kOpenReadWrite) != 0) {
        qlGeneral::WriteTrace(database.LastError(), qlGeneral::kTraceStepLevel);
        return false;
    }
    if (database.ItemAt(database.HourPosition(stamp))) {
        if (services::msgBox(stampText(stamp) + QStringLiteral(" already exists in the log.\n\n"
                                                               "Are you sure you want to overwrite that hour?"),
                             services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
            return false;
    }

    std::unique_ptr<stationlog::AdvertLogImporter> importer;
    if (bulletin->ImportAdverts()) {
        importer = std::make_unique<stationlog::AdvertLogImporter>();
        if (const auto &general = programObjects().DuzoRazGeneral)
            importer->SetAudioStore(general->DuzoRazAudio().get());
        importer->SetDatabase(&database);
        importer->SetConfigurationValue(database.Configuration().MaximumAdvertsPerBreak());
        importer->Import(database.GetAdvertLog(stamp.Day, 0), false, -1, -1.0f);
    }
    const StationLogItemList hour = BuildLogHour(*bulletin, stamp, importer ? &importer->List() : nullptr);
    // The old hour goes in the same transaction as the new one is written,
    // so a failed write leaves the log as it was.
    if (database.WriteHour(hour, stamp, true))
        services::msgBox(QStringLiteral("Your Bulletin has been successfully sent to the Station Database Log"),
                         services::vbInformation);
    else
        qlGeneral::ReportProblem(kSendAction, database.LastError(), false);
    return true;
}

bool SendBulletinToPad(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "SendBulletinToPad");
    frmMain *main = MainWindow();
    if (!bulletin || !main)
        return false;
    main->DisplayPad();
    Form *window = Forms::Find(QString::fromLatin1(WindowKinds::frmPad));
    controls::uPad *pad = window ? window->window().findChild<controls::uPad *>() : nullptr;
    if (!pad)
        return true; // the pad window is not in this build: DisplayPad said so
    const StationLogItemList hour = BuildLogHour(*bulletin, {0, 0.0f}, nullptr);
    pad->Clear();
    for (const StationLogItem &entry : hour.Items()) {
        if (entry.ItemType == stationlog::sliHourEnd || entry.ItemType == stationlog::sliHourHeader ||
            entry.HDReference.isEmpty())
            continue;
        pad->AddEntry(entry.HDReference, false);
        if (bulletin->PadPauses() != 0)
            pad->AddEntry(controls::uPad::kPause, false);
    }
    pad->Refresh();
    if (!pad->SaveListFile(bulletin->PadList()))
        qlGeneral::ReportProblem(QStringLiteral("saving the Pad List ") + bulletin->PadList(), QString(), false);
    return true;
}

} // namespace desk
