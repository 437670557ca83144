// The main window's small audio commands and what it hears from the audio
// side: the carts pane's Import File, Import Files and New Cart buttons and
// "Import Audio", the send window for a cart, the audio store's question
// before a cart that stories use is deleted, the zip and unzip progress, the
// story edit menu's audio marker and the refresh of every audio item of the
// news cart range.
#include "frmMain.h"

#include "frmMain/ImportWizard.h"
#include "zip/ZipProgress.h"

#include "dispatch/Desk4_FN.h"
#include "interfaces/IfrmStory.h"
#include "run/ProgramObjects.h"
#include "sendto/frmSendItem.h"
#include "startup/NewsProgram.h"

#include "carts/AudioManipulation_FN.h"

#include "trace/Trace.h"
#include "widgets/windows/frmZipStatus.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/ItemListFilter.h"
#include "services/Interaction.h"
#include "zip/ZipReader.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace desk {

void frmMain::connectAudioImport()
{
    connect(cmdImportFile, &QPushButton::clicked, this, &frmMain::cmdImportFile_Click);
    connect(cmdImportFiles, &QPushButton::clicked, this, &frmMain::cmdImportFiles_Click);
    connect(cmdNewCart, &QPushButton::clicked, this, &frmMain::cmdNewCart_Click);
    connect(mnu(QStringLiteral("mnuImportAudio")), &QAction::triggered, this, &frmMain::mnuImportAudio_Click);
    connect(mnu(QStringLiteral("mnuStoryInsAudioTag")), &QAction::triggered, this, &frmMain::mnuStoryInsAudioTag_Click);
    connect(mnu(QStringLiteral("mnuUpdateAllAudioFromCarts")), &QAction::triggered, this,
            &frmMain::mnuUpdateAllAudioFromCarts_Click);
}

void frmMain::RegisterAudioCallback()
{
    UnregisterAudioCallback();
    const auto audio = programObjects().DuzoRazAudio;
    if (audio && audio->RegisterCallback(this))
        m_audioCallbackStore = audio;
}

void frmMain::UnregisterAudioCallback()
{
    if (m_audioCallbackStore)
        m_audioCallbackStore->UnregisterCallback(this);
    m_audioCallbackStore.reset();
}

// --- Import commands ----------------------------------------------------------------

void frmMain::cmdImportFile_Click()
{
    QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (cart.isEmpty())
        return;
    ctlCartBrowser->setHDReference(cart);
    Desk4_FN::ImportFileAsNewAudio(cart, 0, QString(), nullptr);
}

void frmMain::cmdImportFiles_Click()
{
    // The wizard's first proposal: its summary takes the carts itself.
    const QString cart = AudioManipulation_FN::FindNextFreePersonalCart();
    if (cart.isEmpty())
        return;
    ctlCartBrowser->setHDReference(cart);
    DisplayImportWizard(this, 2, cart, QStringList(), QString());
}

void frmMain::mnuImportAudio_Click()
{
    // The wizard opens even when the personal area has no free cart.
    DisplayImportWizard(this, 2, AudioManipulation_FN::FindNextFreePersonalCart(), QStringList(), QString());
}

void frmMain::cmdNewCart_Click()
{
    QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (cart.isEmpty())
        return;
    ctlCartBrowser->setHDReference(cart);
    Desk4_FN::NewAudio(this, 0, cart);
}

bool frmMain::PromptToSendCart(const QString &HDReference, const std::shared_ptr<newscore::cSendTo> &SendTo)
{
    const auto audio = programObjects().DuzoRazAudio;
    if (!audio || !SendTo || !audio->IsValidCartNumber(HDReference))
        return false;
    auto *window = new frmSendItem(this);
    window->SendHDItem(audio->GetHDItem(HDReference, audiostore::kLoadForReading), SendTo);
    window->show();
    return true;
}

// --- The audio store's notices ---------------------------------------------------------

int32_t frmMain::Callback(int32_t EventReference, QString &HDReference1, QString &, int32_t, bool &Cancel)
{
    if (EventReference != audiostore::kEventCartAboutToDelete || bUnloading)
        return 0;
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->DatabaseInfo())
        return 0;
    // The stories holding the cart, by the cart in its stored form.
    newscore::ItemListFilter filter;
    filter.kind = newscore::nitStory;
    filter.cart = HDReference1;
    filter.excludeArchive = false;
    auto rows = db->GetStoriesDisplayRS(filter);
    bool used = false;
    QString titles;
    while (rows && rows->next()) {
        used = true;
        const QVariant title = rows->value(QStringLiteral("Title"));
        if (!title.isNull())
            titles += QLatin1Char('\t') + title.toString();
    }
    // Without a whole answer nobody can tell whether stories use the cart,
    // so it stays.
    if (!rows || rows->cutShort()) {
        Cancel = true;
        services::msgBox(QStringLiteral("Cart ") + HDReference1 +
                             QStringLiteral(" has not been deleted: the stories using it could not be read from the "
                                            "news database."),
                         services::vbExclamation);
        return 0;
    }
    if (!used)
        return 0;
    const QString question = QStringLiteral("WARNING! Cart ") + HDReference1 +
                             QStringLiteral(" is in use by these stories:\n\n") + titles +
                             QStringLiteral("\n\nAre you sure you want to delete it?");
    if (services::msgBox(question, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) !=
        services::vbYes)
        Cancel = true;
    return 0;
}

// --- Zip and unzip progress ---------------------------------------------------------------

void frmMain::duZip_UnZipMajorStatus(const QString &status, int32_t, bool &cancel)
{
    ql::frmZipStatus *window = ql::zipStatus();
    window->lblMajor->setText(status);
    ql::zipprogress::ReadMajorStatus(status, m_zipCurrentItem, m_zipItemCount);
    // Cancel is pressed between two steps of the work; the main window may
    // go in the same events when the program is told to close.
    const QPointer<frmMain> alive(this);
    cancel = ql::zipStatusStops() || !alive;
}

void frmMain::duZip_UnZipMinorStatus(const QString &status, int32_t percent, bool &cancel)
{
    ql::frmZipStatus *window = ql::zipStatus();
    window->lblMinor->setText(status);
    window->setMinorProgress(int16_t(std::clamp(percent, 0, 100)));
    window->setMajorProgress(ql::zipprogress::OverallPercent(m_zipCurrentItem, m_zipItemCount, percent));
    const QPointer<frmMain> alive(this);
    cancel = ql::zipStatusStops() || !alive;
}

void frmMain::dzip_ZipMajorStatus(const QString &status, int32_t percent, bool &cancel)
{
    duZip_UnZipMajorStatus(status, percent, cancel);
}

void frmMain::dzip_ZipMinorStatus(const QString &status, int32_t percent, bool &cancel)
{
    duZip_UnZipMinorStatus(status, percent, cancel);
}

void frmMain::ConnectUnzipProgress(zipfile::ZipReader &unzip)
{
    connect(&unzip, &zipfile::ZipReader::UnZipMajorStatus, this, &frmMain::duZip_UnZipMajorStatus,
            Qt::DirectConnection);
    connect(&unzip, &zipfile::ZipReader::UnZipMinorStatus, this, &frmMain::duZip_UnZipMinorStatus,
            Qt::DirectConnection);
}

// --- Menu commands ---------------------------------------------------------------------------

void frmMain::mnuStoryInsAudioTag_Click()
{
    if (auto *story = dynamic_cast<IfrmStory *>(ActiveChild()))
        story->ProcessAction(7);
}

void frmMain::mnuUpdateAllAudioFromCarts_Click()
{
    if (services::msgBox(QStringLiteral("Are you sure you want to update all the Audio for all Carts in the News "
                                        "Range?\n\nThis may take some time if it is a large range!"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return;
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->Settings())
        return;
    if (db->UpdateAudioFromHDRange(QString::number(db->Settings()->AlterAudioRangeStart()),
                                   QString::number(db->Settings()->AlterAudioRangeEnd()), false))
        services::msgBox(QStringLiteral("The Database was successfully updated"), services::vbInformation);
}

} // namespace desk
