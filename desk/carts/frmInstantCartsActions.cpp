// The instant-cart window's actions and sets: ProcessAction, loading a set,
// the set tree, showing the set on the buttons, new, delete and rename, the
// button style and the two arrangements.

#include "InstantCartsLayout.h"
#include "InstantCartsNetwork.h"
#include "frmInstantCarts.h"

#include "forms/Form.h"
#include "forms/Forms.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "hditem/uHDItem.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/GoodInputBox.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/Players.h"
#include "directory/DirectoryUser.h"
#include "playout/OnAirController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace desk {

using namespace InstantCartsFN;

namespace {

// Runs the instant-cart window's commands and keeps three things in step: the set tree, the
// current set held by CurrentICSet(), and the cart buttons. ProcessAction is the entry point and
// passes most commands on to methods that load, create, rename or delete a set. LoadICSet makes a
// set current, and UpdateDisplay then paints the buttons from it, so the current set has to be
// replaced before the display is refreshed. Tree nodes are found by the key stored on them, which
// is why the tree must be filled before a set is loaded. The network branch of the tree exists
// only between an on-air grant and its end.
constexpr int kKeyRole = Qt::UserRole;
const QString kUntitled = QStringLiteral("Untitled Set");

void trace(const QString &line, int32_t level, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(line, level, indent);
}

QIcon pagesIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

// The key goes under kKeyRole on column 0, apart from the visible text, so a node can be found by
// set even when several sets share a title. An empty key leaves a node that stands for no set.
void makeSetNode(QTreeWidgetItem *node, const QString &key, const QString &text)
{
    node->setData(0, kKeyRole, key);
    node->setText(0, text);
    node->setIcon(0, pagesIcon());
}

} // namespace

// --- Actions -----------------------------------------------------------------------------

bool frmInstantCarts::ProcessAction(int32_t Action, int32_t Index, bool WaitForTimer)
{
    // A delayed request is packed into the timer's Tag property and the call returns at once. The
    // tag holds one request and the timer is restarted, so of two requests made in quick
    // succession only the later one remains.
    if (WaitForTimer) {
        const ql::GlobalUtility &pairs = ql::globalUtility();
        QString tag = pairs.AppendPair(QString(), QStringLiteral("Action"), QString::number(Action));
        tag = pairs.AppendPair(tag, QStringLiteral("Index"), QString::number(Index));
        tmrProcessActionDelay->setProperty("Tag", tag);
        tmrProcessActionDelay->stop();
        tmrProcessActionDelay->start();
        return true;
    }
    frmMain *main = MainWindow();
    switch (Action) {
    case 0: {
        // The old user's signals are cut off before the pointer is replaced. Without that, running
        // this action twice for the same user would connect the slot twice and handle each change
        // twice.
        if (clsCurrentUser)
            clsCurrentUser->disconnect(this);
        clsCurrentUser = loggedOnUser();
        if (clsCurrentUser)
            connect(clsCurrentUser.get(), &directory::DirectoryUser::PreferencesChanged, this,
                    &frmInstantCarts::clsCurrentUser_PreferencesChanged);
        // Remove mode never carries over to a newly logged-on user, and the tab button's highlight
        // has to follow the flag each time it changes.
        mbRemoveMode = false;
        if (main)
            main->SetTabButtonHighlit(2, 10, mbRemoveMode);
        if (!mbSkinnyMode && clsCurrentUser) {
            chkShowSetsLock->setChecked(
                clsCurrentUser->PlayerPreferences().GetPreference(QStringLiteral("InstantCarts.ShowSetsLocked"), true).toBool());
            // Setting the box from code does not emit Qt's clicked signal, so the click handler is
            // called by hand to apply the restored state.
            chkShowSetsLock_Click();
        }
        // The tree comes first because LoadICSet gives up when it finds no node for the wanted
        // key. False leaves the selection to the load that follows.
        RefreshSetTree(false);
        // Without a user there is no remembered set. Shared set 1 is loaded then, unless a shared
        // set is already current, which stays.
        if (clsCurrentUser)
            loadUsersSet();
        else if (CurrentICSet().ICType != ICTypeShared)
            LoadICSet(1, ICTypeShared);
        // The signals only report later changes, so the handlers run once here to take over the
        // new user's present state.
        if (clsCurrentUser) {
            clsCurrentUser_PermissionsChanged();
            clsCurrentUser_PreferencesChanged(7, QString());
        }
        return true;
    }
    case 2:
        // The user is released before the rest on purpose. ApplyButtonStyle then sees no user and
        // turns pictures on in the full layout, and LoadICSet stores no set key, so the departing
        // user's remembered set stays as it was.
        if (clsCurrentUser)
            clsCurrentUser->disconnect(this);
        clsCurrentUser.reset();
        ApplyButtonStyle(true);
        if (CurrentICSet().ICType != ICTypeShared)
            LoadICSet(1, ICTypeShared);
        return true;
    case 3:
        RefreshSetTree(false);
        // Unlike action 0, the fallback without a user is the first personal set, and it is loaded
        // even if another set is current.
        if (clsCurrentUser)
            loadUsersSet();
        else
            LoadICSet(1, ICTypePersonal);
        return true;
    case 4:
        UpdateDisplay();
        return true;
    case 5:
        return NewICSet();
    case 6:
        return DeleteICSet();
    case 7: {
        QTreeWidgetItem *node = treeSets->currentItem();
        // Only sets can be renamed. A node without a parent is one of the category headings. The
        // result is true once renaming has been tried, even if the user cancels it.
        if (!node || !node->parent())
            return false;
        RenameICSet();
        return true;
    }
    case 8: {
        // Buttons are numbered from 1 to kCarts, while the widget arrays start at 0.
        if (Index < 1 || Index > kCarts)
            return false;
        bool cueOnly = false;
        int16_t source = audiostore::psInternal;
        PlayInstantCart(int16_t(Index), cueOnly, source);
        return true;
    }
    case 9:
        // An open audio browser is brought to the front. If there is none, nothing is opened and
        // the action still counts as done.
        if (Form *browser = Forms::Find(QString::fromLatin1(WindowKinds::frmAudioBrowser))) {
            browser->window().show();
            browser->window().raise();
        }
        return true;
    case 10:
        // While this is on, releasing the mouse on a filled button removes its cart instead of
        // playing it.
        mbRemoveMode = !mbRemoveMode;
        if (main)
            main->SetTabButtonHighlit(2, 10, mbRemoveMode);
        return true;
    case 11:
        trace(QStringLiteral("Capture OnAir Control Events"), qlGeneral::kTraceStepLevel);
        // The former controller is disconnected before the new one is fetched, so that capturing
        // twice does not deliver each event twice. With no controller available the pointer stays
        // null and nothing is connected.
        if (evOnAirControl)
            evOnAirControl->disconnect(this);
        evOnAirControl = OnAirInterface();
        if (evOnAirControl) {
            connect(evOnAirControl.get(), &playout::OnAirController::OnAirControlGranted, this,
                    &frmInstantCarts::evOnAirControl_OnAirControlGranted);
            connect(evOnAirControl.get(), &playout::OnAirController::OnAirControlEnded, this,
                    &frmInstantCarts::evOnAirControl_OnAirControlEnded);
            connect(evOnAirControl.get(), &playout::OnAirController::OnAirControlMessage, this,
                    &frmInstantCarts::evOnAirControl_OnAirControlMessage);
        }
        return true;
    case 12:
        trace(QStringLiteral("Release OnAir Control Events"), qlGeneral::kTraceStepLevel);
        if (evOnAirControl)
            evOnAirControl->disconnect(this);
        evOnAirControl.reset();
        // Once disconnected, the controller can no longer announce the end of control, so the
        // handler is called directly to take the network sets out of the tree.
        evOnAirControl_OnAirControlEnded();
        return true;
    default:
        // A number without a case, such as 1, is accepted and does nothing.
        return true;
    }
}

// Gives the key that LoadICSet last stored for this user. It falls back to "p1", the first
// personal set, when there is no user or nothing has been stored.
QString frmInstantCarts::userSetKey() const
{
    return clsCurrentUser ? clsCurrentUser->PlayerPreferences()
                                .GetPreference(QStringLiteral("InstantCarts.CurrentSetKey"), QStringLiteral("p1"))
                                .toString()
                          : QStringLiteral("p1");
}

// Without a user the value is dropped silently, so callers need no check of their own.
void frmInstantCarts::setUserValue(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    if (clsCurrentUser)
        clsCurrentUser->PlayerPreferences().SetPreference(name, value, defaultValue);
}

void frmInstantCarts::loadUsersSet()
{
    loadByKey(userSetKey());
}

// The first letter, in either case, picks the kind of set and the rest is its number: "s3" loads
// shared set 3. A key with no readable number, such as "p", yields 0, which LoadICSet raises to 1.
// An empty key or another letter leaves the current set alone.
void frmInstantCarts::loadByKey(const QString &key)
{
    if (key.isEmpty())
        return;
    const QChar kind = key.at(0).toLower();
    const int16_t number = int16_t(key.mid(1).trimmed().toInt());
    if (kind == QLatin1Char('p'))
        LoadICSet(number, ICTypePersonal);
    else if (kind == QLatin1Char('s'))
        LoadICSet(number, ICTypeShared);
    else if (kind == QLatin1Char('n'))
        LoadICSet(number, ICTypeNetwork);
}

// --- Loading and showing a set ---------------------------------------------------------------

bool frmInstantCarts::LoadICSet(int16_t Reference, int32_t ICType)
{
    trace(QStringLiteral("Start LoadICSet %1,%2").arg(Reference).arg(ICType), qlGeneral::kTraceEntryLevel,
          qlGeneral::tiIndent);
    if (Reference < 1)
        Reference = 1;
    const QString key = SetKey(ICType, Reference);
    // The key is stored before the node is looked up, so it is remembered even when the load then
    // fails. Later loads for this user start from it through loadUsersSet.
    setUserValue(QStringLiteral("InstantCarts.CurrentSetKey"), key, QStringLiteral("p1"));
    // The selection is only moved when another node is current, so a load that started from the
    // tree leaves it untouched.
    if (KeyOf(treeSets->currentItem()) != key) {
        QTreeWidgetItem *node = Node(key);
        if (!node) {
            trace(QStringLiteral("Exit LoadICSet: cannot find node"), qlGeneral::kTraceEntryLevel,
                  qlGeneral::tiOutdent);
            return false;
        }
        treeSets->setCurrentItem(node);
    }
    ICSetRecord record;
    record.Title = kUntitled;
    // A network set is not read from a set file. Only its title is filled in, because
    // UpdateDisplay takes the buttons of such a set from NetworkCartGroups() and not from the
    // record.
    if (ICType == ICTypeNetwork)
        record.Title = NetworkSetTitle(Reference);
    else
        GetICSet(Reference, ICType == ICTypeShared, record);
    // The whole entry is replaced at once, before the two refreshes below, since UpdateDisplay
    // reads the set from here and takes no argument.
    CurrentICSet() = ICSetEntry{Reference, ICType, record};
    UpdateDisplay();
    trace(QStringLiteral("Calling MainWindow.UpdateInstantCartDisplay"), qlGeneral::kTraceEntryLevel);
    if (frmMain *main = MainWindow())
        main->UpdateInstantCartDisplay(0);
    trace(QStringLiteral("Finish LoadICSet"), qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
    return true;
}

// Reads both set files again and reuses the existing nodes, adding or dropping only the difference
// in number. With SelectAfter it also selects a node and runs the tree's click handler. Callers
// that load a set themselves pass false.
void frmInstantCarts::RefreshSetTree(bool SelectAfter)
{
    QTreeWidgetItem *personal = Node(QStringLiteral("personal"));
    QTreeWidgetItem *shared = Node(QStringLiteral("shared"));
    if (!personal || !shared)
        return;
    const ICSetEntry &current = CurrentICSet();
    const QString currentTitle = FieldText(current.Record.Title);
    QTreeWidgetItem *chosen = nullptr;
    for (const auto &[root, isShared] : {std::pair{personal, false}, std::pair{shared, true}}) {
        const int count = SetCount(GetICSetFileName(isShared));
        // Each category keeps at least one node, even for an empty file, so that set 1 can always
        // be found and loaded.
        const int wanted = std::max(count, 1);
        // takeChild only detaches the node, so it has to be deleted here. A new item made with the
        // root as its parent is appended to it and owned by it.
        while (root->childCount() > wanted)
            delete root->takeChild(0);
        while (root->childCount() < wanted)
            new QTreeWidgetItem(root);
        // All nodes are blanked first. The last sort left them in title order, not number order,
        // and a node that gets no record below must not keep the key of some earlier set.
        for (int c = 0; c < root->childCount(); ++c)
            makeSetNode(root->child(c), QString(), QString());
        const int32_t kind = isShared ? ICTypeShared : ICTypePersonal;
        int child = 0;
        // The set number i and the node position child run separately, because a record that
        // cannot be read is skipped without using up a node. If record 2 of 3 fails, sets 1 and 3
        // fill the first two nodes.
        for (int i = 1; i <= count && child < root->childCount(); ++i) {
            ICSetRecord record;
            if (!GetICSet(int16_t(i), isShared, record))
                continue;
            const QString title = FieldText(record.Title);
            makeSetNode(root->child(child), SetKey(kind, i), title);
            // The current set is recognised by kind and title, not by number. Where several sets
            // have the same title, the lowest number wins.
            if (current.ICType == kind && !chosen && title == currentTitle)
                chosen = root->child(child);
            ++child;
        }
        // An empty file still offers an untitled set under number 1, the same number NewICSet
        // gives to the first set it saves.
        if (count == 0)
            makeSetNode(root->child(0), SetKey(kind, 1), kUntitled);
        // Sorting comes last because it goes by the titles just filled in. It moves the nodes
        // without replacing them, so chosen stays valid, but a node's position no longer tells its
        // set number; only the key does.
        root->sortChildren(0, Qt::AscendingOrder);
        root->setExpanded(true);
    }
    if (!SelectAfter)
        return;
    if (chosen) {
        treeSets->setCurrentItem(chosen);
        treeSets_NodeClick(chosen);
    } else {
        QTreeWidgetItem *root = personal->childCount() > 0 ? personal : shared;
        if (root->childCount() > 0)
            treeSets->setCurrentItem(root->child(0));
        treeSets_NodeClick(root);
    }
}

// Paints the title and all the buttons from CurrentICSet(). The widgets are reused from set to
// set, so each branch below has to set or clear everything the previous set may have left on a
// button.
void frmInstantCarts::UpdateDisplay()
{
    trace(QStringLiteral("Start IC:UpdateDisplay"), qlGeneral::kTraceEntryLevel, qlGeneral::tiIndent);
    const ICSetEntry &current = CurrentICSet();
    const QString key = SetKey(current.ICType, current.Reference);
    if (KeyOf(treeSets->currentItem()) != key)
        if (QTreeWidgetItem *node = Node(key))
            treeSets->setCurrentItem(node);
    const QString title = FieldText(current.Record.Title);
    pnlSetTitle->setText(title);
    // In the compact layout the title panel is hidden and the button that opens the set list
    // carries the title instead.
    if (mbSkinnyMode)
        chkShowSets->setText(title);
    const auto &store = programObjects().DuzoRazAudio;
    for (int i = 1; i <= kCarts; ++i) {
        controls::uHDItem *button = hdItem[size_t(i - 1)];
        QLabel *number = pnlICNumber[size_t(i - 1)];
        QLabel *length = pnlLength[size_t(i - 1)];
        std::shared_ptr<audiostore::HDItem> item;
        if (current.ICType == ICTypeNetwork) {
            // Network groups are numbered on through the sets: button 3 of set 1 is group 3, and
            // button 1 of set 2 is group kCarts + 1. The group array is read with this number
            // directly, without subtracting 1. A group of length 0 leaves the button empty.
            const int group = kCarts * (current.Reference - 1) + i;
            if (group >= 1 && group <= kNetworkGroups && NetworkCartGroups()[size_t(group)].Length > 0) {
                // A group stands for no cart: an item of the window's own.
                const NetworkCartGroup &g = NetworkCartGroups()[size_t(group)];
                item = std::make_shared<audiostore::HDItem>();
                item->setTitle(g.Description);
                item->setLength(g.Length);
                item->setAudioFileLength(g.Length);
            }
        } else if (!IsEmptyCart(current.Record, i) && store) {
            item = store->GetHDItem(FieldText(current.Record.Carts[size_t(i - 1)]));
        }
        // Redrawing is off until the button is complete. The matching call is at the end of the
        // loop body, so a continue in between would leave the button switched off.
        button->setRedraw(false);
        if (!item) {
            button->setHDItem(nullptr);
            button->setPictureFile(QString());
            button->setPlayState(false);
            button->setProgress(0);
            number->setEnabled(false);
            length->setEnabled(false);
            length->clear();
            length->hide();
        } else {
            button->setHDItem(item);
            const QString reference = item->Reference();
            // The first picture is used, and only if the store holds one for this cart. Otherwise
            // the empty path takes away the picture of the cart shown before.
            button->setPictureFile(store && !reference.isEmpty() && store->PictureCount(reference) > 0
                                       ? store->GetPictureFile(reference, 1, true)
                                       : QString());
            number->setEnabled(true);
            length->setEnabled(true);
            length->setText(ql::formatSeconds(item->Length(), ql::tsShortDuration));
            // In the compact layout the label depends on the button's height and on whether its
            // page is showing. In the full layout it appears only when the number is drawn on the
            // button itself.
            length->setVisible(mbSkinnyMode ? instantcartslayout::ShowsLengthLabel(true, toTwips(button->height()),
                                                                                   true, pageShown(i))
                                            : mbNumberOnButton);
            int16_t player = 0;
            // A result above 0 is the number of the player that holds this cart, and 0 means none
            // does. Items without a reference are never looked up.
            if (clsICPlayers && !reference.isEmpty()) {
                player = clsICPlayers->PlayerHoldingCart(item->Reference());
                if (!mbSkinnyMode)
                    placeLengthLabel(i, player > 0);
            }
            // Holding a cart and playing it are separate states. A player that has the cart loaded
            // but is not running still shows its progress, without the playing look.
            if (player > 0) {
                showProgress(i, player);
                button->setPlayState(clsICPlayers->Item(player)->State() == audiostore::kPlayerPlaying);
            } else {
                button->setPlayState(false);
                button->setProgress(0);
            }
        }
        button->setRedraw(true);
    }
    // Restarting the timer counts its interval from this refresh, not from an earlier one.
    tmrUpdateDisplay->stop();
    tmrUpdateDisplay->start();
    trace(QStringLiteral("Finish IC:UpdateDisplay"), qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
}

// Turns the player's position into a rounded percentage of the item's length: position 3 of length
// 12 gives 25. The length is read from the button, so the item must have been set on it first. A
// missing player or a length of 0 gives 0 and avoids dividing by zero.
void frmInstantCarts::showProgress(int i, int16_t playerNumber)
{
    controls::uHDItem *button = hdItem[size_t(i - 1)];
    const audiostore::Player *player = clsICPlayers ? clsICPlayers->Item(playerNumber) : nullptr;
    const auto item = button->HDItem();
    const double length = item ? item->Length() : 0.0;
    button->setProgress(player && length > 0 ? int(std::lround(player->Position() / length * 100.0)) : 0);
}

// --- New, delete, rename --------------------------------------------------------------------

bool frmInstantCarts::NewICSet()
{
    QTreeWidgetItem *node = treeSets->currentItem();
    const QString selected = KeyOf(node);
    // The test on the first letter works for headings as well as sets, as the headings' keys are
    // "personal", "shared" and "network". Anything that is neither network nor shared counts as
    // personal.
    if (!node || selected.startsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        return false;
    const bool shared = selected.startsWith(QLatin1Char('s'), Qt::CaseInsensitive);
    ICSetEntry entry;
    entry.ICType = shared ? ICTypeShared : ICTypePersonal;
    // The new set takes the next number of the file it goes into.
    const QString file = GetICSetFileName(shared);
    if (file.isEmpty() || !CanEditICSet(entry))
        return false;
    entry.Reference = int16_t(std::max(1, SetCount(file) + 1));
    entry.Record = ICSetRecord::titled(kUntitled);
    // Saving comes before any change to the tree, so a failed save leaves no node without a set
    // behind it.
    if (!SaveICSet(entry))
        return false;
    const QString key = SetKey(entry.ICType, entry.Reference);
    // An empty file shows one untitled set under that number already.
    QTreeWidgetItem *added = Node(key);
    if (!added) {
        added = new QTreeWidgetItem;
        // With a heading selected the new node goes to the end of that category. With a set
        // selected it goes just before that set. The title order returns at the next
        // RefreshSetTree.
        if (!node->parent())
            node->addChild(added);
        else
            node->parent()->insertChild(node->parent()->indexOfChild(node), added);
    }
    // The node needs its key before LoadICSet runs, which searches for it. The load in turn must
    // precede RenameICSet, which works on the current set.
    makeSetNode(added, key, kUntitled);
    treeSets->setCurrentItem(added);
    LoadICSet(entry.Reference, entry.ICType);
    RenameICSet();
    return true;
}

// The selected node serves for the checks, while the set that is removed is the one in
// CurrentICSet().
bool frmInstantCarts::DeleteICSet()
{
    QTreeWidgetItem *node = treeSets->currentItem();
    if (!node || !node->parent())
        return false;
    // Each category must keep one set, since the rest of the window expects a first set to load.
    if (node->parent()->childCount() == 1) {
        services::msgBox(QStringLiteral("You cannot delete the last Instant Cart Set in a Category"),
                         services::vbExclamation);
        return false;
    }
    if (KeyOf(node).startsWith(QLatin1Char('n'), Qt::CaseInsensitive)) {
        services::msgBox(QStringLiteral("You cannot alter Network Split Cart Groups"), services::vbExclamation);
        return false;
    }
    if (!CanEditICSet(CurrentICSet()))
        return false;
    // The second button is the default, so pressing Enter at once does not delete anything.
    if (services::msgBox(QStringLiteral("Are you sure you want to delete this Instant Cart Set?"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return false;
    // The namespace has to be named here, because inside the class the plain name means this
    // method.
    if (!InstantCartsFN::DeleteICSet(CurrentICSet()))
        return false;
    // The tree is read again from the files rather than losing one node, and a remaining set is
    // selected.
    RefreshSetTree(true);
    return true;
}

void frmInstantCarts::RenameICSet()
{
    ICSetEntry &current = CurrentICSet();
    if (!CanEditICSet(current))
        return;
    // The flag covers the whole time the input box is open. Permission is checked before it is
    // set, so the early return cannot leave it on.
    mbRenaming = true;
    QString text;
    const bool cancelled = ql::GoodInputBox(QStringLiteral("Enter the new title for this Instant Cart Set"),
                                            QStringLiteral("Rename IC Set"), FieldText(current.Record.Title),
                                            kTitleSize, text, this);
    if (!cancelled) {
        const QString old = current.Record.Title;
        // Stored titles have a fixed width: longer text is cut to kTitleSize and shorter text is
        // filled with blanks. FieldText is used wherever the title is shown. The change goes
        // straight into the current set, which is why the old title is kept for a failed save.
        current.Record.Title = text.left(kTitleSize).leftJustified(kTitleSize, QLatin1Char(' '));
        QTreeWidgetItem *node = Node(SetKey(current.ICType, current.Reference));
        // A title that could not be stored is not shown either.
        const bool saved = SaveICSet(current);
        if (!saved)
            current.Record.Title = old;
        const QString shown = FieldText(current.Record.Title);
        if (node)
            node->setText(0, shown);
        pnlSetTitle->setText(shown);
        if (mbSkinnyMode)
            chkShowSets->setText(shown);
    }
    mbRenaming = false;
}

// --- Style and arrangement -----------------------------------------------------------------

void frmInstantCarts::ApplyButtonStyle(bool NumberOnButton)
{
    mbNumberOnButton = NumberOnButton;
    bool pictures = false;
    // Pictures never appear in the compact layout. In the full one they are on when nobody is
    // logged on, and otherwise follow the user's preference, which is off until set.
    if (!mbSkinnyMode)
        pictures = !clsCurrentUser ||
                   clsCurrentUser->AudioWallPreferences().GetPreference(QStringLiteral("ICDisplayPicture"), false).toBool();
    for (int i = 1; i <= kCarts; ++i) {
        controls::uHDItem *button = hdItem[size_t(i - 1)];
        button->setRedraw(false);
        button->setDisplayPicture(pictures);
        button->setText(QString());
        const bool numberSpace = !mbSkinnyMode && !NumberOnButton;
        button->setLeaveNumberSpace(numberSpace);
        button->setNumberSpaceWidth(numberSpace ? 16 : 0);
        button->setNumberSpaceAtRight(numberSpace);
        button->setNumberCaption(!mbSkinnyMode && NumberOnButton ? QString::number(i) : QString());
        if (!mbSkinnyMode) {
            pnlICNumber[size_t(i - 1)]->setVisible(!NumberOnButton);
            // An empty button shows no length, whichever style is chosen.
            pnlLength[size_t(i - 1)]->setVisible(NumberOnButton && !button->CartReference().isEmpty());
        }
        button->setRedraw(true);
    }
    if (mbSkinnyMode) {
        // The compact layout starts again at its first page. Checking the option from code does
        // not count as a click, so the handler is called too. It takes the page number from 1,
        // whereas the array starts at 0.
        optPage[0]->setChecked(true);
        optPage_Click(1);
    }
}

void frmInstantCarts::setSkinnyMode(bool compact)
{
    // The flag is set first because UpdateSettings and ApplyButtonStyle at the end both decide by
    // it.
    mbSkinnyMode = compact;
    if (compact) {
        setMinimumWidth(toPixels(3000));
        chkShowSets->setText(pnlSetTitle->text());
        chkShowSets->setChecked(false);
        treeSets->hide();
        pnlSetTitle->hide();
        chkShowSetsLock->hide();
        fraPages->show();
    } else {
        setMinimumWidth(toPixels(3300));
        chkShowSets->setText(QStringLiteral("Available Sets"));
        pnlSetTitle->show();
        chkShowSetsLock->show();
        fraPages->hide();
        // The full layout has no pages, so all the buttons are shown again, whichever page was
        // last chosen.
        for (controls::uHDItem *button : hdItem)
            button->show();
    }
    UpdateSettings();
    ApplyButtonStyle(mbNumberOnButton);
    Form_Resize();
}

// The set tree uses a small plain font in the compact layout and a larger bold one otherwise. The
// window is arranged again afterwards because the font has changed.
void frmInstantCarts::UpdateSettings()
{
    trace(QStringLiteral("Started InstantCarts.UpdateSettings"), qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    trace(QStringLiteral("Reading TouchScreen setting"), qlGeneral::kTraceStepLevel);
    QFont font = treeSets->font();
    font.setPointSize(mbSkinnyMode ? 8 : 10);
    font.setBold(!mbSkinnyMode);
    treeSets->setFont(font);
    trace(QStringLiteral("Calling Resize"), qlGeneral::kTraceStepLevel);
    Form_Resize();
    trace(QStringLiteral("Finished InstantCarts.UpdateSettings"), qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
}

// --- Network split sets -----------------------------------------------------------------------

void frmInstantCarts::evOnAirControl_OnAirControlGranted()
{
    QTreeWidgetItem *network = Node(QStringLiteral("network"));
    const int32_t flags = evOnAirControl ? evOnAirControl->GrantFlags() : 0;
    if (!(flags & 2) && !(flags & 4)) {
        // Deleting the item also takes it and its children out of the tree, and deleting a null
        // pointer does nothing, so no check is needed.
        delete network;
        return;
    }
    // A repeated grant keeps the existing branch, and only its titles are brought up to date.
    if (!network) {
        network = new QTreeWidgetItem(treeSets, QStringList{QStringLiteral("Network")});
        network->setData(0, kKeyRole, QStringLiteral("network"));
        const QStyle *style = QApplication::style();
        QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
        // Qt draws an expanded tree item with the icon's On state, so the folder appears open or
        // closed by itself.
        icon.addPixmap(style->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Normal, QIcon::On);
        network->setIcon(0, icon);
        for (int n = 1; n <= kNetworkSets; ++n)
            makeSetNode(new QTreeWidgetItem(network), SetKey(ICTypeNetwork, n), QString());
        network->setExpanded(true);
    }
    UpdateNetworkSetTitles();
}

// Also called by hand when the controller is released. The names are cleared so that the next
// grant does not begin with those of the previous one.
void frmInstantCarts::evOnAirControl_OnAirControlEnded()
{
    delete Node(QStringLiteral("network"));
    for (QString &name : NetworkGroupNames())
        name.clear();
}

void frmInstantCarts::evOnAirControl_OnAirControlMessage(const QString &MessageText)
{
    // Messages count only while the network branch exists, that is, after a grant that allowed it.
    if (!Node(QStringLiteral("network")))
        return;
    const NetworkMessageResult result = ApplyOnAirMessage(MessageText);
    if (result == NetworkMessageResult::Names || result == NetworkMessageResult::Groups)
        UpdateNetworkSetTitles();
}

void frmInstantCarts::UpdateNetworkSetTitles()
{
    for (int n = 1; n <= kNetworkSets; ++n)
        if (QTreeWidgetItem *node = Node(SetKey(ICTypeNetwork, n)))
            node->setText(0, NetworkSetTitle(n));
    // The buttons are redrawn only while a network node is selected, because these messages do not
    // affect the other sets.
    if (KeyOf(treeSets->currentItem()).startsWith(QLatin1Char('n')))
        UpdateDisplay();
}

} // namespace desk
