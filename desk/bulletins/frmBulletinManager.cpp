#include "frmBulletinManager.h"

#include "BulletinChooser.h"
#include "BulletinSaving.h"
#include "RunningOrderItemEditing.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/AreaEvents.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/WindowPlacement.h"

#include "directory/DirectoryUser.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "setup/cSettings.h"
#include "vb/VbMath.h"

#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <exception>

namespace desk {

const QString frmBulletinManager::kPositionPreference = QStringLiteral("BulletinManager.Position");

namespace {

newscore::cNewsDB *newsDB()
{
    return newsProgram().NewsDB.get();
}

// The main window's client area, where the manager has to fit.
QWidget *mainClientArea()
{
    frmMain *main = MainWindow();
    return main && main->MdiArea() ? main->MdiArea()->viewport() : nullptr;
}

int paneSetting()
{
    const auto &settings = newsProgram().ProgramSettings;
    return managerlayout::PaneCount(settings ? settings->BulletinManagerNumberBulletins : 0);
}

QVariant preference(const QString &name, const QVariant &defaultValue)
{
    const auto user = loggedOnUser();
    return user ? user->Preferences().GetPreference(name, defaultValue) : defaultValue;
}

void setPreference(const QString &name, const QVariant &value)
{
    if (const auto user = loggedOnUser())
        user->Preferences().SetPreference(name, value);
}

} // namespace

frmBulletinManager::frmBulletinManager(QWidget *parent)
    : QWidget(parent)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmBulletinManager"));
    setWindowTitle(QStringLiteral("Bulletin Manager"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Form_Load();
}

frmBulletinManager::~frmBulletinManager()
{
    for (newscore::uBulletin *pane : m_panes)
        pane->disconnect(this);
}

QString frmBulletinManager::ReferencePreference(int16_t Index)
{
    return QStringLiteral("BulletinManager.BulletinReference") + QString::number(Index);
}

newscore::uBulletin *frmBulletinManager::ctlBulletin(int16_t Index) const
{
    return Index >= 1 && Index <= m_panes.size() ? m_panes[Index - 1] : nullptr;
}

QFrame *frmBulletinManager::picBulletin(int16_t Index) const
{
    return Index >= 1 && Index <= m_frames.size() ? m_frames[Index - 1] : nullptr;
}

std::shared_ptr<newscore::cNewsBulletin> frmBulletinManager::bulletinOf(int16_t Index) const
{
    newscore::uBulletin *pane = ctlBulletin(Index);
    return pane ? pane->Bulletin() : nullptr;
}

void frmBulletinManager::Form_Load()
{
    qlGeneral::TraceScope trace("frmBulletinManager", "Form_Load");
    bLoading = true;
    ArrangePanes();
    const int count = paneSetting();
    for (int16_t index = 1; index <= count; ++index) {
        addPane(index);
        newscore::uBulletin *pane = ctlBulletin(index);
        const int32_t reference =
            ql::vbRoundToInt(ql::vbVal(preference(ReferencePreference(index), QString()).toString()));
        if (reference > 0) {
            // A bulletin that cannot be read leaves the pane empty; the
            // others still load.
            try {
                pane->setBulletin(newsDB() ? newsDB()->GetBulletin(reference) : nullptr);
            } catch (const std::exception &error) {
                qlGeneral::ReportProblem(QStringLiteral("loading the Bulletin Manager's bulletins"),
                                         QString::fromLocal8Bit(error.what()), false);
            }
        }
        pane->Bulletin()->setEdited(false);
        picBulletin(index)->show();
        pane->show();
        pane->raise();
    }
    bLoading = false;
    Form_Resize();
}

void frmBulletinManager::addPane(int16_t Index)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("picBulletin%1").arg(Index));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *pane = new newscore::uBulletin(this);
    pane->setObjectName(QStringLiteral("ctlBulletin%1").arg(Index));
    pane->InitProperties();
    pane->setEditorMode(true);
    pane->setShowHeader(true);
    pane->setShowButtons(true);
    pane->setNewsDatabase(newsDB());
    m_frames.append(frame);
    m_panes.append(pane);
    connect(pane, &newscore::uBulletin::ItemDoubleClicked, this,
            [this, Index](int16_t item) { ctlBulletin_ItemDoubleClicked(Index, item); });
    connect(pane, &newscore::uBulletin::EditItem, this,
            [this, Index](std::shared_ptr<newscore::iNewsItem> &item) { ctlBulletin_EditItem(Index, item); });
    connect(pane, &newscore::uBulletin::LoadBulletin, this, [this, Index] { ctlBulletin_LoadBulletin(Index); });
    connect(pane, &newscore::uBulletin::SaveBulletin, this,
            [this, Index](bool saveAs) { ctlBulletin_SaveBulletin(Index, saveAs); });
    connect(pane, &newscore::uBulletin::ViewBulletin, this, [this, Index] { ctlBulletin_ViewBulletin(Index); });
}

void frmBulletinManager::ArrangePanes()
{
    QWidget *client = mainClientArea();
    const int mainWidth = client ? toTwips(client, client->width()) : 0;
    m_grid = managerlayout::ArrangeGrid(paneSetting(), mainWidth);
    const managerlayout::WindowSize size = managerlayout::OpeningSize(m_grid);
    // The limits hold the client area; the frame round it is the desktop's.
    setMinimumSize(ql::twips(this, size.minimumWidth), ql::twips(this, managerlayout::kMinimumHeight));
    setMaximumSize(ql::twips(this, managerlayout::kMaximumSize), ql::twips(this, managerlayout::kMaximumSize));
    resize(ql::twips(this, size.width), ql::twips(this, size.height));

    ql::userInterfaceUtility().PlaceWindowFromText(this, preference(kPositionPreference, QString()).toString());
    if (client && (width() > client->width() || height() > client->height())) {
        Desk4_FN::PositionNewWindow(this);
        // A window of its own stands where the client area is on the screen.
        if (isWindow())
            move(client->mapToGlobal(pos()));
    }
}

void frmBulletinManager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmBulletinManager::Form_Resize()
{
    if (bLoading || isMinimized() || m_grid.columns == 0 || m_grid.rows == 0)
        return;
    const QList<managerlayout::TwipsRect> frames =
        managerlayout::PaneFrames(m_grid, toTwips(this, width()), toTwips(this, height()));
    for (int16_t index = 1; index <= PaneCount() && index <= frames.size(); ++index) {
        const managerlayout::TwipsRect &frame = frames[index - 1];
        ql::placeInTwips(picBulletin(index), frame.left, frame.top, frame.width, frame.height);
        const managerlayout::TwipsRect pane = managerlayout::PaneInFrame(frame);
        ql::placeInTwips(ctlBulletin(index), pane.left, pane.top, pane.width, pane.height);
    }
}

void frmBulletinManager::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow() && !m_wasActive)
            Form_Activate();
        m_wasActive = isActiveWindow();
    }
}

void frmBulletinManager::Form_Activate()
{
    qlGeneral::TraceScope trace("frmBulletinManager", "Form_Activate");
    // Every pane shows what is stored now; one that cannot be read stays as
    // it was and the others are still refreshed.
    for (newscore::uBulletin *pane : m_panes) {
        try {
            pane->RefreshBulletin();
        } catch (const std::exception &error) {
            qlGeneral::WriteTrace(QStringLiteral("RefreshBulletin: ") + QString::fromLocal8Bit(error.what()),
                                  qlGeneral::kTraceStepLevel);
        }
    }
}

void frmBulletinManager::LoadBulletin(int16_t Index, int32_t Reference)
{
    newscore::uBulletin *pane = ctlBulletin(Index);
    if (!pane)
        return;
    newscore::cNewsDB *db = newsDB();
    pane->setBulletin(db ? db->GetBulletin(Reference) : nullptr);
}

bool frmBulletinManager::SaveBulletin(int16_t Index, bool SaveAsCopy)
{
    qlGeneral::TraceScope trace("frmBulletinManager", "SaveBulletin");
    newscore::uBulletin *pane = ctlBulletin(Index);
    if (!pane)
        return false;
    BulletinSaveSteps steps;
    steps.redraw = [pane] { pane->UpdateDisplay(); };
    const bool saved = SaveNewsBulletin(newsDB(), pane->Bulletin(), SaveAsCopy, steps);
    // The title and lock a save may change show in the pane's header.
    pane->UpdateDisplay();
    return saved;
}

void frmBulletinManager::ctlBulletin_ItemDoubleClicked(int16_t Index, int16_t ItemIndex)
{
    const auto bulletin = bulletinOf(Index);
    if (!bulletin)
        return;
    auto item = bulletin->NewsItem(ItemIndex);
    ctlBulletin_EditItem(Index, item);
}

void frmBulletinManager::ctlBulletin_EditItem(int16_t Index, std::shared_ptr<newscore::iNewsItem> &Item)
{
    if (newscore::uBulletin *pane = ctlBulletin(Index))
        EditRunningOrderItem(*pane, Item);
}

void frmBulletinManager::ctlBulletin_LoadBulletin(int16_t Index)
{
    const int32_t reference = ChooseStoredBulletin();
    if (reference > 0)
        newscore::runReporting(QStringLiteral("loading the bulletin"), [&] { LoadBulletin(Index, reference); });
}

void frmBulletinManager::ctlBulletin_SaveBulletin(int16_t Index, bool SaveAsCopy)
{
    SaveBulletin(Index, SaveAsCopy);
}

void frmBulletinManager::ctlBulletin_ViewBulletin(int16_t Index)
{
    const auto bulletin = bulletinOf(Index);
    if (!bulletin)
        return;
    if (bulletin->IsEdited()) {
        if (services::msgBox(QStringLiteral("You must save this Bulletin before you can View it in the main bulletin "
                                            "window.\n\nDo you want to save this Bulletin"),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return;
        if (!SaveBulletin(Index, false))
            return;
    }
    Desk4_FN::OpenBulletinEditor(bulletin);
}

void frmBulletinManager::Form_QueryUnload(bool &Cancel, int)
{
    qlGeneral::TraceScope trace("frmBulletinManager", "Form_QueryUnload");
    bool anyEdited = false;
    for (int16_t index = 1; index <= PaneCount(); ++index)
        anyEdited = anyEdited || bulletinOf(index)->IsEdited();
    if (!anyEdited)
        return;
    const int answer = services::msgBox(
        QStringLiteral("At least one of the Bulletins has been changed - Do you want to save the changes you made?"),
        services::vbYesNoCancel | services::vbExclamation);
    if (answer == services::vbCancel) {
        Cancel = true;
        if (frmMain *main = MainWindow())
            main->bUnloadCancelled = true;
        return;
    }
    if (answer != services::vbYes)
        return;
    for (int16_t index = 1; index <= PaneCount(); ++index)
        if (bulletinOf(index)->IsEdited() && !SaveBulletin(index, false)) {
            Cancel = true;
            return;
        }
}

void frmBulletinManager::Form_Unload(bool &)
{
    for (int16_t index = 1; index <= PaneCount(); ++index) {
        const auto bulletin = bulletinOf(index);
        const bool remembered = bulletin->Reference() > 0 && bulletin->NumberItems() > 0;
        setPreference(ReferencePreference(index), remembered ? QString::number(bulletin->Reference()) : QString());
        ctlBulletin(index)->setNewsDatabase(nullptr);
    }
    setPreference(kPositionPreference, ql::userInterfaceUtility().WindowPositionText(this));
}

} // namespace desk
