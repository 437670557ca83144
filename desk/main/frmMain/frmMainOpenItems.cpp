// The open-items bar along the bottom of the main window: one button per
// item window, in the order the windows opened, each with the window's
// caption fitted to it, its full caption as tooltip and the picture of its
// kind. A click shows or minimises the window, the right button opens the
// window pop-up menu; the bar itself lists every loaded window. Also the
// main window taken over by a child window, and the offer to import audio
// from a newly plugged-in drive.
#include "frmMain.h"

#include "AreaEvents.h"
#include "ImportWizard.h"
#include "OpenItemsBar.h"
#include "VolumeWatcher.h"

#include "dispatch/ItemWindows.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "interfaces/IfrmBulletinEditor.h"
#include "interfaces/IfrmContact.h"
#include "interfaces/IfrmImportAudio.h"
#include "interfaces/IfrmStory.h"
#include "interfaces/IfrmVelourEdit.h"
#include "interfaces/IfrmWebBrowser.h"
#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "setup/cSettings.h"

#include "errors/NotAvailable.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Interaction.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace desk {

namespace {

using openitems::ShowState;

// The toolbar image key of a window's kind; none for other windows.
const char *pictureKeyOf(QWidget *window)
{
    if (dynamic_cast<IfrmStory *>(window))
        return "new";
    if (dynamic_cast<IfrmVelourEdit *>(window))
        return "audio";
    if (dynamic_cast<IfrmWebBrowser *>(window))
        return "internet";
    if (dynamic_cast<IfrmContact *>(window))
        return "contact";
    if (dynamic_cast<IfrmBulletinEditor *>(window) || dynamic_cast<IfrmBulletinDisplay *>(window))
        return "bulletin";
    return "";
}

// What shows the window in the client area: its sub-window, or the window
// itself outside it.
QWidget *frameOf(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

ShowState stateOf(const QWidget *frame)
{
    if (frame->isMinimized())
        return ShowState::Minimised;
    return frame->isMaximized() ? ShowState::Maximised : ShowState::Normal;
}

void setState(QWidget *frame, ShowState state)
{
    if (stateOf(frame) == state)
        return;
    switch (state) {
    case ShowState::Minimised:
        frame->showMinimized();
        break;
    case ShowState::Maximised:
        frame->showMaximized();
        break;
    case ShowState::Normal:
        frame->showNormal();
        break;
    }
}

// On top of the other windows, active and focused.
void bringForward(QWidget *window)
{
    QWidget *frame = frameOf(window);
    frame->raise();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        window->activateWindow();
    window->setFocus();
}

} // namespace

void frmMain::connectOpenItems()
{
    connectWindowMenu();
    mfrmOpenWindows = {QPointer<QWidget>()};
    cmdOpenItem = {nullptr};
    // The design's button 1 is there from the start, hidden until a window
    // opens.
    openItemButton(1)->hide();
    new EventHook(picOpenItems, {QEvent::Resize, QEvent::MouseButtonRelease}, [this](QEvent *event) {
        if (event->type() == QEvent::Resize)
            picOpenItems_Resize();
        else
            picOpenItems_MouseUp(static_cast<QMouseEvent *>(event)->button());
    });

    const QList<QPair<const char *, void (frmMain::*)()>> popup = {
        {"mnuPopupWindowsCenter", &frmMain::mnuPopupFullSize_Click},
        {"mnuPopupWindowsRestore", &frmMain::mnuPopupRestore_Click},
        {"mnuPopupWindowsMinimise", &frmMain::mnuPopupMinimise_Click},
        {"mnuPopupWindowsMaximise", &frmMain::mnuPopupMaximise_Click},
        {"mnuPopupWindowsClose", &frmMain::mnuPopupCloseWindow_Click},
    };
    for (const auto &[name, handler] : popup)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this, handler);

    m_volumeWatcher = new VolumeWatcher(
        VolumeWatcher::Host{&VolumeWatcher::SystemVolumes,
                            [this] {
                                const auto &settings = newsProgram().ProgramSettings;
                                return mbLoadComplete && !bUnloading && mbDeviceDetection && settings &&
                                       settings->DetectDeviceInsertion;
                            },
                            [] {
                                for (Form *wizard : ItemWindows::OfKind<IfrmImportAudio>())
                                    if (dynamic_cast<IfrmImportAudio *>(wizard)->Active())
                                        return true;
                                return false;
                            },
                            [this](const QString &mountPoint) { OfferImportFromNewDrive(mountPoint); },
                            &VolumeWatcher::TypingNow},
        this);
    m_volumeWatcher->Start();
}

controls::uHoverButton *frmMain::openItemButton(int k)
{
    while (cmdOpenItem.size() <= k) {
        auto *button = new controls::uHoverButton(picOpenItems);
        const int index = int(cmdOpenItem.size());
        button->setObjectName(QStringLiteral("cmdOpenItem%1").arg(index));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button->setGeometry(ql::twips(this, 4500), 0, ql::twips(this, openitems::kButtonWidth), picOpenItems->height());
        connect(button, &QAbstractButton::clicked, this, [this, index] { cmdOpenItem_Click(index); });
        connect(button, &controls::uHoverButton::MouseUp, this,
                [this, index](Qt::MouseButton mouseButton, Qt::KeyboardModifiers, const QPoint &) {
                    cmdOpenItem_MouseUp(index, mouseButton);
                });
        cmdOpenItem.append(button);
    }
    return cmdOpenItem[k];
}

void frmMain::picOpenItems_Resize()
{
    if (isMinimized() || picOpenItems->height() == 0)
        return;
    const int barHeight = toTwips(picOpenItems, picOpenItems->height());
    const openitems::BarLayout layout = openitems::LayOutBar(int(cmdOpenItem.size()) - 1, barHeight, MainTabsVisible(),
                                                             toTwips(picMainTabs, picMainTabs->width()),
                                                             toTwips(pnlLatestAudioOuter, pnlLatestAudioInner->x()));
    for (int k = 1; k < cmdOpenItem.size(); ++k)
        cmdOpenItem[k]->setGeometry(ql::twips(this, layout.buttonLefts[k - 1]), 0,
                                    ql::twips(this, openitems::kButtonWidth), picOpenItems->height());
    ql::placeInTwips(pnlLatestAudioOuter, layout.latestLeft, layout.latestTop, layout.latestWidth, barHeight);
    pnlLatestAudioInner->resize(ql::twips(this, layout.latestInnerWidth),
                                std::max(0, pnlLatestAudioOuter->height() - 2 * pnlLatestAudioInner->y()));
}

void frmMain::WindowOpened(const QString &Caption, QWidget *Form)
{
    if (!Form)
        return;
    mfrmOpenWindows.append(Form);
    const int n = int(mfrmOpenWindows.size()) - 1;
    controls::uHoverButton *button = openItemButton(n);
    if (n >= 2) {
        const QWidget *previous = cmdOpenItem[n - 1];
        button->move(previous->x() + previous->width() + ql::twips(this, openitems::kButtonGap), 0);
    }
    button->show();
    const QString pictureKey = QString::fromLatin1(pictureKeyOf(Form));
    button->setIcon(ToolbarPicture(*style(), pictureKey));
    button->setProperty("PictureKey", pictureKey);
    // A window that goes without saying so takes its button with it.
    connect(Form, &QObject::destroyed, this, [this, Form] { WindowClosed(Form); });
    UpdateWindowCaption(Caption, Form);
}

void frmMain::UpdateWindowCaption(const QString &Caption, QWidget *Form)
{
    const int k = int(mfrmOpenWindows.indexOf(Form, 1));
    if (k < 1 || !Form)
        return;
    controls::uHoverButton *button = cmdOpenItem[k];
    const int room = button->width() - ql::twips(this, 2 * openitems::kCaptionMargin);
    button->setText(openitems::FitCaption(QFontMetrics(picMainTabs->font()), Caption, room));
    button->setToolTip(Caption);
}

void frmMain::WindowClosed(QWidget *Form)
{
    if (!Form)
        return;
    // A window being destroyed is already gone from its guarded element.
    int k = -1;
    for (int i = 1; i < mfrmOpenWindows.size() && k < 0; ++i)
        if (mfrmOpenWindows[i].data() == Form || mfrmOpenWindows[i].isNull())
            k = i;
    if (k < 1)
        return;
    if (mfrmOpenWindows[k].data() == Form)
        disconnect(Form, &QObject::destroyed, this, nullptr);
    const int n = int(mfrmOpenWindows.size()) - 1;
    for (int j = k; j < n; ++j) {
        mfrmOpenWindows[j] = mfrmOpenWindows[j + 1];
        controls::uHoverButton *to = cmdOpenItem[j];
        const controls::uHoverButton *from = cmdOpenItem[j + 1];
        to->setText(from->text());
        to->setToolTip(from->toolTip());
        to->setIcon(from->icon());
        to->setProperty("PictureKey", from->property("PictureKey"));
    }
    cmdOpenItem[n]->hide();
    mfrmOpenWindows.removeLast();
}

void frmMain::cmdOpenItem_Click(int Index)
{
    if (Index < 1 || Index >= mfrmOpenWindows.size() || !mfrmOpenWindows[Index])
        return;
    QWidget *window = mfrmOpenWindows[Index];
    QWidget *frame = frameOf(window);
    // The active child as the client area last had it, also while another
    // program has the focus.
    const QMdiSubWindow *active = mdiArea->currentSubWindow();
    const bool ownOrNone = !active || active == frame;
    const openitems::ClickOutcome outcome =
        openitems::ButtonClick(stateOf(frame), ownOrNone, active && active->isMaximized());
    setState(frame, outcome.state);
    if (outcome.bringForward)
        bringForward(window);
}

void frmMain::cmdOpenItem_MouseUp(int Index, Qt::MouseButton Button)
{
    if (Button != Qt::RightButton || Index < 1 || Index >= mfrmOpenWindows.size() || !mfrmOpenWindows[Index])
        return;
    mnuPopupWindowsTag = QString::number(Index);
    const openitems::PopupEntries entries = openitems::PopupEntriesFor(stateOf(frameOf(mfrmOpenWindows[Index])));
    mnu(QStringLiteral("mnuPopupWindowsMaximise"))->setEnabled(entries.maximise);
    mnu(QStringLiteral("mnuPopupWindowsMinimise"))->setEnabled(entries.minimise);
    mnu(QStringLiteral("mnuPopupWindowsRestore"))->setEnabled(entries.restore);
    m_menus.menu(QStringLiteral("mnuPopupWindows"))->popup(QCursor::pos());
}

namespace {

// The window the pop-up menu was opened on, or null when it is gone.
QWidget *popupWindow(const QString &tag, const QList<QPointer<QWidget>> &windows)
{
    const int k = tag.toInt();
    if (k < 1 || k >= windows.size())
        return nullptr;
    return windows[k];
}

} // namespace

void frmMain::mnuPopupFullSize_Click()
{
    QWidget *window = popupWindow(mnuPopupWindowsTag, mfrmOpenWindows);
    if (!window)
        return;
    QWidget *frame = frameOf(window);
    setState(frame, ShowState::Normal);
    frame->setGeometry(0, 0, mdiArea->viewport()->width(), mdiArea->viewport()->height());
}

void frmMain::mnuPopupRestore_Click()
{
    QWidget *window = popupWindow(mnuPopupWindowsTag, mfrmOpenWindows);
    if (!window)
        return;
    setState(frameOf(window), ShowState::Normal);
    bringForward(window);
}

void frmMain::mnuPopupMinimise_Click()
{
    if (QWidget *window = popupWindow(mnuPopupWindowsTag, mfrmOpenWindows))
        setState(frameOf(window), ShowState::Minimised);
}

void frmMain::mnuPopupMaximise_Click()
{
    if (QWidget *window = popupWindow(mnuPopupWindowsTag, mfrmOpenWindows))
        setState(frameOf(window), ShowState::Maximised);
}

void frmMain::mnuPopupCloseWindow_Click()
{
    QWidget *window = popupWindow(mnuPopupWindowsTag, mfrmOpenWindows);
    if (!window)
        return;
    // The window's own unload asks about unsaved work and leaves the bar.
    if (auto *form = dynamic_cast<desk::Form *>(window))
        form->Unload(vbFormCode);
    else
        window->close();
}

void frmMain::picOpenItems_MouseUp(Qt::MouseButton Button)
{
    if (Button != Qt::RightButton)
        return;
    QString text = QStringLiteral("News currently has the following Windows open:\n");
    for (const desk::Form *form : Forms::All())
        text += QLatin1Char('\n') + form->Name() + QStringLiteral(" - ") + form->window().windowTitle();
    services::msgBox(text, services::vbInformation);
}

void frmMain::SetSuperMaxmised(bool Maximise, int32_t Level)
{
    mbSuperMaximised = Maximise;
    if (Maximise) {
        setMainTabsVisible(false);
        if (Level > 0) {
            m_menus.toolbar->hide();
            picOpenItems->hide();
        }
    } else {
        if (Level > 0) {
            m_menus.toolbar->show();
            // Shown again, the bar keeps its place above the audio bar.
            picOpenItems->show();
        }
        setMainTabsVisible(true);
    }
}

void frmMain::OfferImportFromNewDrive(const QString &mountPoint)
{
    const int answer = services::msgBox(
        QStringLiteral("A new device has been plugged in, would you like to import any Audio Files from it?"),
        services::vbYesNo | services::vbQuestion);
    if (answer != services::vbYes)
        return;
    DisplayImportWizard(this, 2, QString(), QStringList(), mountPoint);
}

} // namespace desk
