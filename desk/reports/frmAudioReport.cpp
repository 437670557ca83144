/*
 * Hosts the audio browser control in a window and connects its signals to the rest of the program:
 * the pad, the cart editor, the import wizard, playback and the news database. Form_Load
 * configures the browser and gives it a source for the saved reports; after that most work starts
 * from a browser signal or a key. Keys pass through an event filter on the window and its
 * controls, so global shortcuts and Escape work wherever the focus is. The report name is kept by
 * the window and changes after a successful save.
 */
#include "frmAudioReport.h"

#include "Report_FN.h"

#include "carts/AudioManipulation_FN.h"
#include "carts/CartWindows.h"
#include "dispatch/Desk4_FN.h"
#include "editors/AudioEditor_FN.h"
#include "frmMain/ImportWizard.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "directory/DirectoryUser.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/items/cNewsAudio.h"
#include "pad/uPad.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "utility/DayAndTime.h"
#include "vb/VirtualKeys.h"
#include "widgets/windows/frmSelectCategory.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace desk {

namespace {

constexpr int32_t kAudioItemType = 42;
constexpr int kDefaultAudioCategory = 100;

// Packs the modifiers into a bit mask: Shift 1, Control 2, Alt 4, so Control with Shift gives 3.
int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// Null when the program has no audio store as well as when the store yields no such cart, so
// callers need only one test.
std::shared_ptr<audiostore::HDItem> storedCart(const QString &cart)
{
    const auto store = programObjects().DuzoRazAudio;
    return store ? audiostore::GetStoredCart(store.get(), cart) : nullptr;
}

// The cart as the import reads it: one the store saved (the store stamps
// its creation), or a catalogue row written elsewhere that lacks only its
// creation date; null for a free cart number.
std::shared_ptr<audiostore::HDItem> cataloguedCart(const QString &cart)
{
    const auto store = programObjects().DuzoRazAudio;
    std::shared_ptr<audiostore::HDItem> item = store ? store->GetHDItem(cart) : nullptr;
    if (!item || (!audiostore::IsStoredCart(item.get()) && !item->LastModifiedUtc().isValid()))
        return nullptr;
    return item;
}

} // namespace

frmAudioReport::frmAudioReport(QWidget *parent)
    : QWidget(parent), Form(static_cast<QWidget &>(*this)), ctlBrowser(new controls::uAudioBrowser(this))
{
    setObjectName(QStringLiteral("frmAudioReport"));
    setWindowTitle(QStringLiteral("Audio Report"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ctlBrowser);
    // The smallest size the report's toolbar and columns need.
    setMinimumSize(606, 166);
    resize(700, 433);

    connect(ctlBrowser, &controls::uAudioBrowser::ItemsToPad, this, &frmAudioReport::ctlBrowser_ItemsToPad);
    connect(ctlBrowser, &controls::uAudioBrowser::ToolbarClick, this, &frmAudioReport::ctlBrowser_ToolbarClick);
    connect(ctlBrowser, &controls::uAudioBrowser::EditCart, this, &frmAudioReport::ctlBrowser_EditCart);
    connect(ctlBrowser, &controls::uAudioBrowser::ImportCD, this, &frmAudioReport::ctlBrowser_ImportCD);
    connect(ctlBrowser, &controls::uAudioBrowser::ImportFiles, this, &frmAudioReport::ctlBrowser_ImportFiles);
    // Choosing a cart and asking to play it share one slot, so both play it.
    connect(ctlBrowser, &controls::uAudioBrowser::CartChosen, this, &frmAudioReport::ctlBrowser_PlayCart);
    connect(ctlBrowser, &controls::uAudioBrowser::PlayCart, this, &frmAudioReport::ctlBrowser_PlayCart);
    // Runs last, so a signal the browser raises while it is being set up already finds its slot.
    Form_Load();
}

void frmAudioReport::Form_Load()
{
    const ProgramObjects &run = programObjects();
    ctlBrowser->setDuzoRazAudio(run.DuzoRazAudio);
    ctlBrowser->Initialise();
    ctlBrowser->setDisplayOption(1, false);
    ctlBrowser->setDisplayOption(2, false);
    ctlBrowser->setDisplayMode(3);
    ctlBrowser->setCurrentUser(loggedOnUser());
    // The reports offered: the saved audio reports, the defaults first.
    ctlBrowser->setReportSource([] {
        controls::uAudioBrowser::ReportList reports;
        // Read anew each time the browser asks, so a report saved meanwhile is offered without
        // reopening the window.
        const Report_FN::ReportDefinitions list = Report_FN::LoadLegacyReportDefinitions(Report_FN::rtAudioReport, false);
        // Element 0 is the empty placeholder, so the reports start at 1.
        for (qsizetype i = 1; i < list.size(); ++i)
            reports.append({list.at(i).Name, list.at(i).LegacySettings});
        return reports;
    });
    ctlBrowser->AddButtonMenu(QStringLiteral("new"), QStringLiteral("dbimportsep"), QStringLiteral("-"));
    // The key given here comes back through ctlBrowser_ToolbarClick, which compares it in lower
    // case; the two must stay the same.
    ctlBrowser->AddButtonMenu(QStringLiteral("new"), QStringLiteral("dbimport"), QStringLiteral("Import into News Database"));
    ctlBrowser->Button(QStringLiteral("savesep"))->setVisible(true);
    QAction *save = ctlBrowser->Button(QStringLiteral("save"));
    save->setVisible(true);
    save->setToolTip(QStringLiteral("Save this Report's Settings"));
    // Comes after the browser has been set up, so the controls made by then are covered;
    // eventFilter picks up later ones.
    previewKeysOf(this);
}

// Covers the widget and its descendants at any depth. Calling it again does no harm, since Qt
// moves a filter that is already installed instead of adding it twice.
void frmAudioReport::previewKeysOf(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void frmAudioReport::setReportName(const QString &name)
{
    m_reportName = name;
    setWindowTitle(QStringLiteral("Audio Report - '%1'").arg(name));
}

bool frmAudioReport::BrowserReady()
{
    return ctlBrowser->ReportChoice();
}

void frmAudioReport::BrowserRun()
{
    ctlBrowser->RunReport();
}

void frmAudioReport::ctlBrowser_ItemsToPad(const std::shared_ptr<audiostore::HDItemList> &items)
{
    // Tested before the pad is asked for, so that a missing list does not bring up the pad window.
    if (!items)
        return;
    controls::uPad *pad = ShowPadWindow();
    if (!pad)
        return;
    pad->AddHDItems(*items);
}

// Only the save key sets Handled; the database import leaves it as the browser passed it.
void frmAudioReport::ctlBrowser_ToolbarClick(const QString &key, bool &Handled)
{
    const QString lower = key.toLower();
    if (lower == QStringLiteral("save")) {
        Handled = true;
        saveReport();
    } else if (lower == QStringLiteral("dbimport")) {
        importIntoDatabase();
    }
}

// Offers the window's current report name and lets the user be asked for another, as Silent is
// false. The browser's settings go in as the settings text, and the XML node stays empty because
// audio reports are kept in a list file.
void frmAudioReport::saveReport()
{
    const QString saved = Report_FN::SaveReportDefinition(Report_FN::rtAudioReport, m_reportName,
                                                          QStringLiteral("hditems"), ctlBrowser->CurrentSettings(),
                                                          QString(), false);
    // A save that stored nothing keeps the name the window had.
    if (!saved.isEmpty())
        setReportName(saved);
}

// Adds the browser's carts to the news database, all under one category. The user can back out at
// the question, where No is the default button, or at the category chooser; nothing has been
// written by then.
void frmAudioReport::importIntoDatabase()
{
    if (services::msgBox(QStringLiteral("Are you sure you want to import these Carts into the Database"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return;
    const std::shared_ptr<newscore::cNewsDB> db = newsProgram().NewsDB;
    if (!db)
        return;
    // Falls back to 100 when nobody is logged on or the user has no preference stored; the chooser
    // starts from this value.
    int16_t category = kDefaultAudioCategory;
    if (const auto user = loggedOnUser())
        category = int16_t(user->Preferences().GetValue(QStringLiteral("AudioDefaultCategory"), kDefaultAudioCategory).toInt());
    QString unusedTitle;
    ql::frmSelectCategory chooser(this);
    if (!chooser.SelectCategory(db->AudioCategories(), kAudioItemType, category, QString(), unusedTitle))
        return;
    const QStringList carts = ctlBrowser->CartList();
    if (carts.isEmpty())
        return;
    int added = 0;
    for (const QString &cart : carts) {
        if (!AudioManipulation_FN::CanEditCart(cart, true))
            continue;
        // A cart the database already refers to is skipped, so its existing item is not
        // overwritten or doubled.
        if (db->GetAudioReferenceByHDRef(cart) > 0)
            continue;
        auto audio = std::make_shared<newscore::cNewsAudio>();
        audio->setCategory(category);
        audio->setHDReference(cart);
        // A cart without a usable catalogue entry is still saved, with just its category and
        // reference set.
        if (const auto item = cataloguedCart(cart)) {
            audio->setTitle(item->Title());
            // Both dates in the program's local time, as the item keeps them.
            const double modified = item->LastModified().isValid() ? ql::dateTimeToOle(item->LastModified()) : 0.0;
            const double created =
                item->Created().isValid() ? ql::dateTimeToOle(services::toLocal(item->Created())) : 0.0;
            // Zero stands for no date here. An item lacking its creation date takes the modified
            // date for both; if both are missing, both stay 0.
            audio->setLastModified(modified);
            audio->setCreated(created == 0.0 ? modified : created);
        }
        // Only successful saves count. With 10 carts, 3 of them already in the database and 1
        // failing to save, the message reports 6.
        if (db->SaveAudio(audio, false))
            ++added;
    }
    if (added > 0)
        services::msgBox(QStringLiteral("%1 cart(s) were added to the Database").arg(added), services::vbInformation);
    else
        services::msgBox(QStringLiteral("No carts were added to the database!"), services::vbExclamation);
}

void frmAudioReport::ctlBrowser_EditCart(const QString &cart)
{
    // The editor opens only for a cart the store really holds; for any other number the request is
    // ignored.
    if (storedCart(cart))
        AudioEditor_FN::EditHDItem(nullptr, cart);
}

void frmAudioReport::ctlBrowser_ImportCD(const QString &cart)
{
    // Differs from ctlBrowser_ImportFiles only in the number passed, 1 for a CD and 2 for files.
    DisplayImportWizard(nullptr, 1, cart, QStringList(), QString());
}

void frmAudioReport::ctlBrowser_ImportFiles(const QString &cart)
{
    DisplayImportWizard(nullptr, 2, cart, QStringList(), QString());
}

void frmAudioReport::ctlBrowser_PlayCart(const QString &cart)
{
    AudioManipulation_FN::PlayStoredCart(cart);
}

// Sees a key press before the control it is meant for; answering true keeps it from that control.
bool frmAudioReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && keyDown(static_cast<QKeyEvent *>(event)))
        return true;
    // The filter put on a new child also receives that child's own ChildAdded events, so nested
    // controls are reached as they are built.
    if (event->type() == QEvent::ChildAdded) {
        // Controls made later (menus, editors) preview their keys too.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

// Offers the key to the program's global shortcuts first, together with the selected cart, and
// handles Escape only if they leave it. True tells eventFilter to swallow the key.
bool frmAudioReport::keyDown(QKeyEvent *event)
{
    int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    if (keyCode != 0)
        keyCode = Desk4_FN::ProcessGlobalKey(keyCode, shiftOf(event->modifiers()), ctlBrowser->SelectedCart(), false,
                                             false);
    // A code of 0 counts as dealt with, so neither the Escape handling nor the focused control
    // gets the key.
    if (keyCode == 0)
        return true;
    if (event->key() != Qt::Key_Escape)
        return false;
    // Escape takes two steps during a running operation: the first press stops it, and a press
    // once it has ended closes the window.
    if (ctlBrowser->OperationInProgress())
        ctlBrowser->Stop();
    else
        Unload();
    return true;
}

// Leaves both arguments alone, so it does not hold up the closing. A running operation is stopped
// before the browser is shut down.
void frmAudioReport::Form_QueryUnload(bool &, int)
{
    if (ctlBrowser->OperationInProgress())
        ctlBrowser->Stop();
    ctlBrowser->ShutDown();
}

} // namespace desk
