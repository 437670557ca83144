// Loading the story window: the set-up in its order, which toolbar buttons
// this workstation shows, the CMS button from "CMSPublish.ini", and the rows
// of the destinations list.
#include "frmStory.h"

#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "icons/CategoryIcons.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/CategoryTreeList.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/DuzoRazAudio.h"
#include "config/IniFile.h"
#include "config/RegistryUtility.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "pad/uPad.h"
#include "players/AudioPlayer_FN.h"
#include "setup/cSettings.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace desk {

namespace {

// Where the posting programs' folders are kept (machine scope).
const QString kEditKey = QStringLiteral("Software\\Quenlow\\Orvella News v4\\Edit");
const QString kDidozaKey = QStringLiteral("Software\\Quenlow\\Utils\\Devarevu Didoza v1");

// The folder with a separator at its end, the program's own for none.
QString programFolder(const QString &folder)
{
    QString path = folder.isEmpty() ? ql::fileSystemUtility().ApplicationFolder() : folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

// The folder shared programs of the maker are installed in: the install
// prefix's lib folder beside the program's bin folder.
QString commonProgramFilesFolder()
{
    return QDir::cleanPath(ql::fileSystemUtility().ApplicationFolder() + QStringLiteral("/../lib"));
}

} // namespace

frmStory::frmStory(QWidget *parent) : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmStory"));
    setWindowTitle(QStringLiteral("Story Window"));
    resize(ql::twips(this, 9255), ql::twips(this, 7155));
    // The window's smallest size, measured on its client area.
    setMinimumSize(ql::twips(this, 8900) - ql::twips(this, 120), ql::twips(this, 7710) - ql::twips(this, 480));
    createControls();
    watchKeys();
    Form_Load();
}

frmStory::~frmStory()
{
    // Unloaded or not, the store and the open-items bar hear of it no more.
    if (m_noticesFrom)
        m_noticesFrom->UnregisterCallback(this);
    if (m_openItemsBar)
        if (ql::MainWindowServices *services = ql::mainWindowServices())
            services->WindowClosed(this);
    if (m_storyEdited)
        disconnect(m_storyEdited);
}

std::shared_ptr<newscore::cNewsDB> frmStory::newsDB() const
{
    return newsProgram().NewsDB;
}

std::shared_ptr<audiostore::DuzoRazAudio> frmStory::audioStore() const
{
    return programObjects().DuzoRazAudio;
}

void frmStory::Form_Load()
{
    qlGeneral::TraceScope trace("frmStory", "Form_Load");
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    // 1-3: the players, the store's notices, the pad's store.
    setPlayers(AudioPlayer_FN::Players());
    if (const auto store = audioStore()) {
        bool result = false;
        if (store->RegisterCallback(this, &result))
            m_noticesFrom = store;
    }
    ctlPad->setDuzoRazAudio(audioStore());
    // 4-5.
    m_bLoading = true;
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->CopyCategoryIcons(imgCats);
    // 6: the categories.
    comboCategory->Clear();
    comboCategory->setImageList(&imgCats);
    if (db)
        ql::AddCategoryTreeToList(comboCategory, QStringLiteral("scat"), db->StoryCategories(), 0);
    comboCategory->SelectItemNumber(1);
    // 7: the priorities keep their positions as item numbers, blank ones left out.
    comboPriority->Clear();
    if (const directory::DirectoryTree::Ptr priorities = db ? db->StoryPriorities() : nullptr) {
        for (int16_t i = 1; i <= priorities->Count(); ++i) {
            const directory::DirectoryTree::Ptr entry = priorities->Item(i);
            if (entry && !entry->Description().trimmed().isEmpty())
                comboPriority->AddItem(entry->Description(), i);
        }
    }
    comboPriority->SelectItemNumber(1);
    // 8.
    Tag = QStringLiteral("-1");
    // 9: half the screen wide and nine tenths of the main window's area
    // high; the dispatcher places it afterwards.
    const QScreen *screen = QGuiApplication::primaryScreen();
    frmMain *main = MainWindow();
    const int height = main && main->MdiArea() ? int(main->MdiArea()->height() * 0.9) : this->height();
    resize(std::max(minimumWidth(), screen ? screen->geometry().width() / 2 : width()),
           std::max(minimumHeight(), height));
    move(x(), 0);
    // 10: the editors start empty and editable.
    for (controls::uWebBrowser *browser : {wbBody, wbNotes, wbWebBody, wbWebBodyShort}) {
        browser->NewBlankDocument();
        browser->setEditMode(true);
    }
    // 11.
    ShowToolbarButtons();
    // 12: the attachments' one column.
    lvwAttachments->clear();
    lvwAttachments->setColumnCount(1);
    lvwAttachments->headerItem()->setText(0, QStringLiteral("FileName"));
    lvwAttachments->headerItem()->setData(0, Qt::UserRole, QStringLiteral("FILENAME"));
    lvwAttachments->setColumnWidth(0, ql::twips(this, 2475 - 315));
    // 13: the destinations' columns and rows.
    lvwDestinations->clear();
    lvwDestinations->setColumnCount(2);
    lvwDestinations->headerItem()->setText(0, QStringLiteral("Destination Name"));
    lvwDestinations->headerItem()->setData(0, Qt::UserRole, QStringLiteral("NAME"));
    lvwDestinations->headerItem()->setText(1, QStringLiteral("Story Sent"));
    lvwDestinations->headerItem()->setData(1, Qt::UserRole, QStringLiteral("SENT"));
    lvwDestinations->setColumnWidth(0, ql::twips(this, 4000));
    lvwDestinations->setColumnWidth(1, ql::twips(this, 2000));
    if (db)
        AddDestinationTreeToList(lvwDestinations, QStringLiteral("dcat"), db->Destinations(), 0, false);
    // 14: a new empty story.
    setNewsStory(nullptr);
    // 15.
    if (db && db->Settings() && !db->Settings()->DisplayImagesPanel())
        ctlStoryImages->hide();
    // 16-17.
    m_bLoading = false;
    if (ql::MainWindowServices *services = ql::mainWindowServices()) {
        services->WindowOpened(windowTitle(), this);
        m_openItemsBar = true;
    }
}

void frmStory::ShowToolbarButtons()
{
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    const newscore::cNewsDBSettings *settings = db ? db->Settings() : nullptr;
    const auto show = [this](const char *key, bool visible) {
        if (QAction *action = Button(QString::fromLatin1(key)))
            action->setVisible(visible);
    };
    const bool internet = db && db->WKX() && !db->WKX()->IndividualStoryDestination.isEmpty();
    show("internet", internet);
    show("internetsep", internet);

    const QString folder = db && db->DatabaseInfo() ? db->DatabaseInfo()->DatabaseLocation() : QString();
    SetUpCmsButton(folder);

    const auto &programSettings = newsProgram().ProgramSettings;
    const bool speak = programSettings && programSettings->BulletinsSpeakToFile;
    show("speak", speak);
    show("speaksep", speak);

    const bool twitter = settings && settings->TwitterEnabled();
    const bool audioBoom =
        settings && settings->AudioBooEnabled() && ql::fileSystemUtility().FileExists(AudioBoomAppPath());
    const bool facebook = settings && settings->FacebookEnabled() && !FacebookAppPath().isEmpty();
    show("twitter", twitter);
    show("audioboom", audioBoom);
    show("facebook", facebook);
    show("socialsep", twitter || audioBoom || facebook);
}

void frmStory::SetUpCmsButton(const QString &folder)
{
    QAction *cms = Button(QStringLiteral("cms"));
    const QString iniPath = folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("CMSPublish.ini"));
    const bool present = !iniPath.isEmpty() && ql::fileSystemUtility().FileExists(iniPath);
    Button(QStringLiteral("cmssep"))->setVisible(present);
    cms->setVisible(present);
    if (!present) {
        cms->setData(QString());
        return;
    }
    const config::IniFile ini(iniPath);
    const QString name = ini.read(QStringLiteral("Destination"), QStringLiteral("CMS"));
    const QString displayName = ini.read(QStringLiteral("Destination"), QStringLiteral("DisplayName"));
    cms->setData(name);
    cms->setToolTip(displayName.isEmpty() ? QStringLiteral("Post to ") + name + QStringLiteral(" CMS")
                                          : QStringLiteral("Post to ") + displayName);
    const QString iconPath = QDir(folder).filePath(QStringLiteral("CMSPublish.ico"));
    if (ql::fileSystemUtility().FileLength(iconPath) > 0) {
        const QImage image(iconPath);
        // A file that is no picture keeps the built-in one.
        if (!image.isNull()) {
            if (!imgToolbar.Contains(QStringLiteral("cmsdynamic")))
                imgToolbar.Add(QStringLiteral("cmsdynamic"), image);
            cms->setIcon(QIcon(QPixmap::fromImage(imgToolbar.Item(QStringLiteral("cmsdynamic")))));
        }
    }
}

QString frmStory::AudioBoomAppPath()
{
    const QString folder = ql::registryUtility().ReadString(config::RegistryRoot::LocalMachine, kEditKey,
                                                            QStringLiteral("AudioBoomAppLocation"));
    return programFolder(folder) + QStringLiteral("Nembrel.exe");
}

QString frmStory::FacebookAppPath()
{
    const QString folder =
        ql::registryUtility().ReadString(config::RegistryRoot::LocalMachine, kDidozaKey, QStringLiteral("AppLocation"));
    const QString configured = programFolder(folder) + QStringLiteral("Balmerly.exe");
    if (ql::fileSystemUtility().FileExists(configured))
        return configured;
    const QString shared =
        commonProgramFilesFolder() + QStringLiteral("/Quenlow Shared/Devarevu Didoza/Balmerly.exe");
    if (ql::fileSystemUtility().FileExists(shared))
        return shared;
    return QString();
}

void frmStory::AddDestinationTreeToList(QTreeWidget *list, const QString &prefix,
                                        const directory::DirectoryTree::Ptr &item, int depth, bool addThisItem)
{
    if (!list || !item)
        return;
    if (addThisItem) {
        auto *row = new QTreeWidgetItem(list);
        row->setData(0, Qt::UserRole, QStringLiteral("c") + QString::number(item->ItemNumber()));
        row->setText(0, QString(std::max(0, 2 * (depth - 1)), QLatin1Char('-')) + item->Description());
        const QString key = imgCats.Contains(item->IconReference()) ? item->IconReference()
                                                                      : prefix + QString::number(item->ItemNumber());
        const QImage icon = imgCats.Item(key);
        if (!icon.isNull())
            row->setIcon(0, QIcon(QPixmap::fromImage(icon)));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        if (item->ForeColour() != directory::DirectoryTree::kNoForeColour) {
            const QColor colour = ql::oleColourToQColor(item->ForeColour());
            row->setForeground(0, colour);
            row->setForeground(1, colour);
        }
    }
    for (int16_t i = 1; i <= item->Count(); ++i)
        AddDestinationTreeToList(list, prefix, item->Item(i), depth + 1, true);
}

} // namespace desk
