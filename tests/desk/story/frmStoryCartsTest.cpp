// The story window's carts: the cart field as the story's first cart, Browse
// and its right button, drops on the field and the pad, Import, Record and
// Edit, Play and Preview out on a test players engine, the pad's menu, the
// audio store's notices and the recorder's events, the audio marker, and the
// out-cue and cut fields.
#include "StoryWindowFixture.h"
#include "TestPlayers.h"
#include "frmSelectNewsItem.h"

#include "forms/ModalShow.h"
#include "frmMain/frmMain.h"
#include "players/AudioPlayer_FN.h"

#include "newscore/controls/DragText.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/StoryListRow.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "pad/uPad.h"
#include "services/Interaction.h"
#include "utility/UtilityObjects.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace storytest;

namespace {

// A player that keeps the item it was given and tells what it was asked,
// with the mouse pointer at the time.
class RecordingPlayer : public playerstest::TestPlayer {
public:
    bool Cue(const audiostore::HDItem &item) override
    {
        loaded = item.Clone();
        calls << QStringLiteral("cue %1 pointer %2").arg(item.Reference()).arg(services::interaction().mousePointer());
        return TestPlayer::Cue(item);
    }
    bool Start() override
    {
        calls << QStringLiteral("start");
        return TestPlayer::Start();
    }
    bool CuePosition(double seconds) override
    {
        calls << QStringLiteral("position %1").arg(seconds);
        return true;
    }
    std::shared_ptr<audiostore::HDItem> HDItem() const override { return cart.isEmpty() ? nullptr : loaded; }

    std::shared_ptr<audiostore::HDItem> loaded;
    QStringList calls;
};

std::shared_ptr<playerstest::TestPlayers> recordingPlayers(int count)
{
    auto players = std::make_shared<playerstest::TestPlayers>();
    for (int i = 0; i < count; ++i)
        players->players.push_back(std::make_unique<RecordingPlayer>());
    return players;
}

RecordingPlayer &recording(playerstest::TestPlayers &players, int n)
{
    return static_cast<RecordingPlayer &>(players.player(n));
}

class frmStoryCarts : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        user().setCartRightsExempt(false);
        user().CartRights().setPersonalArea(9100, 9199);
    }
    void TearDown() override
    {
        desk::setModalShower({});
        AudioPlayer_FN::setQuickRecordHandler({});
        StoryWindowTest::TearDown();
    }

    QString n(const QString &cart) { return store().NormaliseCart(cart); }
    static QStringList cartsOf(const newscore::cNewsStory &story)
    {
        QStringList carts;
        for (int i = 1; i <= story.HDItems()->Count(); ++i)
            carts << story.HDItems()->Item(i)->HDReference();
        return carts;
    }
    static QStringList padOf(const desk::frmStory &window)
    {
        QStringList entries;
        for (int i = 1; i <= window.ctlPad->ItemCount(); ++i)
            entries << window.ctlPad->Entry(i);
        return entries;
    }
    // A cart holding `seconds` of tone with its extro there.
    QString toneCart(const QString &cart, const QString &title, int seconds)
    {
        const QString wav = run.root() + QStringLiteral("/long-") + cart + QStringLiteral(".wav");
        EXPECT_TRUE(audiotest::writeWav(wav, {8000, 1, int64_t(8000) * seconds}));
        EXPECT_TRUE(store().ImportAudioFile(cart, wav, 0)) << store().LastError().toStdString();
        auto item = store().GetHDItem(cart, audiostore::kLoadEverything);
        item->setTitle(title);
        item->setExtro(float(seconds));
        EXPECT_EQ(store().SaveHDItem(cart, *item, audiostore::cfgDescription | audiostore::cfgTiming),
                  audiostore::srOK);
        return n(cart);
    }
    // The personal area holds one cart, already used.
    void fillPersonalArea()
    {
        cartWithAudio(QStringLiteral("9300"), QStringLiteral("Used"));
        user().CartRights().setPersonalArea(9300, 9300);
    }
    static void typeInto(QLineEdit *field, const QString &keys)
    {
        for (const QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(key));
        }
    }
};

// --- The cart field ---

TEST_F(frmStoryCarts, TheCartFieldStandsForTheFirstCartKeyByKeyAndLosesNoOtherCart)
{
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    const QString second = cartWithAudio(QStringLiteral("200"), QStringLiteral("Ferry"));
    auto held = story(QStringLiteral("Harbour fire"), {first, second});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    // Loading wrote nothing into the story.
    EXPECT_EQ(window->txtHDRef->text(), first);
    EXPECT_FALSE(held->IsEdited());
    EXPECT_EQ(cartsOf(*held), (QStringList{first, second}));
    EXPECT_TRUE(window->cmdEditCart->isEnabled());

    struct Step {
        const char *keys; // "\b" a backspace, "*" selects the whole field first
        const char *field;
        QStringList carts;
    };
    const Step steps[] = {
        {"*1", "1", {n("1"), second}},
        {"2", "12", {n("12"), second}},
        {"4", "124", {n("124"), second}},
        // Clearing the field takes the first cart out and leaves the second.
        {"*\b", "", {second}},
        // The next valid text goes in before it (the second cart stays).
        {"4", "4", {n("4"), second}},
        {"5", "45", {n("45"), second}},
        {"6", "456", {n("456"), second}},
        // An invalid keystroke takes the field's cart out, and only that.
        {".", "456.", {second}},
        {".", "456..", {second}},
        {"\b\b", "456", {n("456"), second}},
    };
    for (const Step &step : steps) {
        QString keys = QString::fromLatin1(step.keys);
        if (keys.startsWith(QLatin1Char('*'))) {
            window->txtHDRef->selectAll();
            keys.remove(0, 1);
        }
        typeInto(window->txtHDRef, keys);
        SCOPED_TRACE(step.field);
        EXPECT_EQ(window->txtHDRef->text(), QString::fromLatin1(step.field));
        EXPECT_EQ(cartsOf(*held), step.carts);
        EXPECT_EQ(padOf(*window), step.carts);
        const bool valid = store().IsValidHDReference(window->txtHDRef->text());
        for (QToolButton *button : {window->cmdPlayCart, window->cmdEditCart, window->cmdPreviewOut})
            EXPECT_EQ(button->isEnabled(), valid) << button->objectName().toStdString();
    }
    EXPECT_TRUE(held->IsEdited());
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, AStoryWithoutCartsGetsTheTypedCartAsItsOnlyCart)
{
    const QString cart = cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    auto held = story(QStringLiteral("No audio yet"));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->cmdPlayCart->isEnabled());
    typeInto(window->txtHDRef, QStringLiteral("9301"));
    EXPECT_EQ(cartsOf(*held), QStringList{cart});
    EXPECT_EQ(padOf(*window), QStringList{cart});
    EXPECT_EQ(window->Panel(QStringLiteral("audiolength"))->text(), ql::dateUtility().FormatSeconds(1.0, 3));
    closeUnsaved(*window);
}

// --- Browse ---

struct BrowseCase {
    const char *name;
    const char *itemCart; // the chosen audio item's cart; null: the picker is cancelled
    bool taken;
};

void PrintTo(const BrowseCase &c, std::ostream *os) { *os << c.name; }

class Browse : public frmStoryCarts, public ::testing::WithParamInterface<BrowseCase> {};

const BrowseCase kBrowses[] = {
    {"AnAudioItemWithAValidCartIsTaken", "9301", true},
    {"AnAudioItemWithoutAValidCartChangesNothing", "999999", false},
    {"ACancelledPickerChangesNothing", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(frmStoryBrowse, Browse, ::testing::ValuesIn(kBrowses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(Browse, ThePickerOffersAudioItemsOfTheDefaultCategory)
{
    const BrowseCase &c = GetParam();
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    cartWithAudio(QStringLiteral("9301"), QStringLiteral("Ferry"));
    int32_t reference = 0;
    if (c.itemCart)
        reference = audioItem(QStringLiteral("Chosen"), QString::fromLatin1(c.itemCart));
    auto held = story(QStringLiteral("Harbour fire"), {first});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    int kind = 0;
    desk::setModalShower([&](QDialog &dialog) {
        auto &picker = dynamic_cast<desk::frmSelectNewsItem &>(dialog);
        kind = picker.ctlItems->DisplayAudio() && !picker.ctlItems->DisplayStories() ? newscore::nitAudio : 0;
        if (reference == 0) {
            picker.cmdCancel->click();
            return int(QDialog::Rejected);
        }
        const auto *model = picker.ctlItems->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, newscore::colReference).data(newscore::StoryListModel::ReferenceRole).toInt() ==
                reference)
                picker.ctlItems->grdItems->setCurrentIndex(model->index(row, newscore::colTitle));
        picker.cmdOK->click();
        return dialog.result();
    });
    window->cmdBrowseCart->click();
    EXPECT_EQ(kind, newscore::nitAudio);
    const QString expected = c.taken ? n(QString::fromLatin1(c.itemCart)) : first;
    EXPECT_EQ(store().NormaliseCart(window->txtHDRef->text()), expected);
    EXPECT_EQ(cartsOf(*held), QStringList{expected});
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, TheRightButtonTakesTheNextFreePersonalCartAndTheCartBrowserIsNotAvailable)
{
    auto held = story(QStringLiteral("Harbour fire"));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->cmdBrowseCart, Qt::RightButton);
    EXPECT_EQ(window->txtHDRef->text(), n(QStringLiteral("9100")));
    EXPECT_EQ(cartsOf(*held), QStringList{n(QStringLiteral("9100"))});

    // With the cart browser preferred, Browse and Add Audio say it is not
    // there and change nothing.
    user().Preferences().SetValue(QStringLiteral("StoryUseCartBrowser"), true);
    bool pickerShown = false;
    desk::setModalShower([&](QDialog &) {
        pickerShown = true;
        return int(QDialog::Rejected);
    });
    run.answerer().clear();
    window->cmdBrowseCart->click();
    window->cmdAddAudio->click();
    EXPECT_FALSE(pickerShown);
    const QString notAvailable = QStringLiteral("The cart browser window is not available in this version yet.");
    EXPECT_EQ(prompts(), (QStringList{notAvailable, notAvailable}));
    EXPECT_EQ(cartsOf(*held), QStringList{n(QStringLiteral("9100"))});
    EXPECT_EQ(window->txtHDRef->text(), n(QStringLiteral("9100")));

    // No free cart: its own message, the field as it was.
    fillPersonalArea();
    run.answerer().clear();
    window->cmdBrowseCart_MouseDown(2);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("There are no free carts left")));
    EXPECT_EQ(window->txtHDRef->text(), n(QStringLiteral("9100")));
    closeUnsaved(*window);
}

// --- Closed while it waits ---

// The window closed while it waits for the cart browser (Browse with the
// browser preferred, and Add Audio) is left alone when the browser answers:
// nothing of it is touched after it has gone.
TEST_F(frmStoryCarts, AWindowClosedWhileTheCartBrowserIsOpenIsLeftAlone)
{
    const QString cart = cartWithAudio(QStringLiteral("9301"), QStringLiteral("Ferry"));
    user().Preferences().SetValue(QStringLiteral("StoryUseCartBrowser"), true);
    for (const bool addAudio : {false, true}) {
        SCOPED_TRACE(addAudio ? "Add Audio" : "Browse");
        auto held = story(QStringLiteral("Harbour fire"));
        auto *window = open(held);
        ASSERT_NE(window, nullptr);
        const QPointer<desk::frmStory> alive(window);
        kelvanetest::TestCartBrowser *browser = browserWaitingFor(*window, cart);
        closeSoon(*window, [held] { held->setEdited(false); });
        static_cast<QAbstractButton *>(addAudio ? static_cast<QAbstractButton *>(window->cmdAddAudio)
                                                : window->cmdBrowseCart)
            ->click();
        EXPECT_FALSE(alive);
        EXPECT_EQ(browser->shown, 1);
        EXPECT_EQ(cartsOf(*held), QStringList{}) << "the closed window's story took no cart";
        browser->Unload();
    }
}

// The pad's menu runs a loop of its own: the window closed while it is open
// is left alone, and so is its pad.
TEST_F(frmStoryCarts, AWindowClosedWhileThePadsMenuIsOpenIsLeftAlone)
{
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    auto held = story(QStringLiteral("Harbour fire"), {first});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    window->tbsMain->setCurrentIndex(1);
    const QPointer<desk::frmStory> alive(window);
    QMenu *menu = run.window->Menus().menu(QStringLiteral("mnuPopupOptions"));
    QTimer::singleShot(0, menu, [&] {
        held->setEdited(false);
        window->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String("Remove"))
                action->trigger();
        menu->hide();
    });
    QTableWidget *table = window->ctlPad->table();
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    EXPECT_FALSE(alive);
    EXPECT_EQ(cartsOf(*held), QStringList{first}) << "nothing was removed from the closed window's story";
}

// --- Drops ---

enum class Item { Story, AudioItem, AudioWithoutCart, AudioWithInvalidCart, CartText, Bulletin, PlainText };

struct DropCase {
    const char *name;
    Item item;
    bool fieldTakes;     // the field (and so the first cart) takes the drop
    const char *field;   // what the field shows afterwards when it takes it
    bool padHandled;     // the window keeps the pad's own handling out
    int padPlaced;       // carts added to the pad (and the story)
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

class Drops : public frmStoryCarts, public ::testing::WithParamInterface<DropCase> {
protected:
    // The drag text of the case's item.
    QString dragText(Item item)
    {
        const auto newsItem = [](int32_t reference, int32_t type) {
            newscore::NewsItemDragText text;
            text.Reference = reference;
            text.ItemType = type;
            text.Locked = false;
            return text.text();
        };
        switch (item) {
        case Item::Story: {
            const QString c1 = cartWithAudio(QStringLiteral("9311"), QStringLiteral("Skipper"));
            const QString c2 = cartWithAudio(QStringLiteral("9312"), QStringLiteral("Coastguard"));
            return newsItem(story(QStringLiteral("Ferry"), {c1, c2})->Reference(), newscore::nitStory);
        }
        case Item::AudioItem:
            cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
            return newsItem(audioItem(QStringLiteral("Mayor"), QStringLiteral("9301")), newscore::nitAudio);
        case Item::AudioWithoutCart:
            return newsItem(audioItem(QStringLiteral("No cart"), QString()), newscore::nitAudio);
        case Item::AudioWithInvalidCart:
            return newsItem(audioItem(QStringLiteral("Bad cart"), QStringLiteral("999999")), newscore::nitAudio);
        case Item::CartText:
            return QStringLiteral("!QLHardDiskItem Reference=0042");
        case Item::Bulletin:
            return newsItem(1, newscore::nitBulletin);
        case Item::PlainText:
            return QStringLiteral("Harbour fire at ten");
        }
        return {};
    }
    static std::unique_ptr<QMimeData> data(const QString &text)
    {
        auto mime = std::make_unique<QMimeData>();
        newscore::setDragText(*mime, text);
        return mime;
    }
    // Drags the data over the target and drops it there: whether the drag
    // was accepted over it, and the drop's action (none when refused).
    static std::pair<bool, Qt::DropAction> dragAndDrop(QWidget *target, const QMimeData &mime, const QPoint &at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return {enter.isAccepted() && enter.dropAction() == Qt::CopyAction,
                drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction};
    }
};

const DropCase kDrops[] = {
    {"AStory", Item::Story, false, nullptr, true, 2},
    {"AnAudioItemWithAValidCart", Item::AudioItem, true, "09301", true, 1},
    {"AnAudioItemWithAnEmptyCart", Item::AudioWithoutCart, false, nullptr, true, 0},
    {"AnAudioItemWithAnInvalidCart", Item::AudioWithInvalidCart, false, nullptr, true, 0},
    // A cart is the pad's own to place, before the slot under the pointer.
    {"ACartWithLeadingZeros", Item::CartText, true, "42", false, 1},
    {"ABulletin", Item::Bulletin, false, nullptr, true, 0},
    {"PlainText", Item::PlainText, false, nullptr, false, 0},
};

INSTANTIATE_TEST_SUITE_P(frmStoryDrops, Drops, ::testing::ValuesIn(kDrops),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(Drops, OnTheCartField)
{
    const DropCase &c = GetParam();
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    const QString text = dragText(c.item);
    auto held = story(QStringLiteral("Harbour fire"), {first});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    const auto mime = data(text);
    const auto [over, action] = dragAndDrop(window->txtHDRef, *mime, window->txtHDRef->rect().center());
    EXPECT_EQ(action, c.fieldTakes ? Qt::CopyAction : Qt::IgnoreAction);
    EXPECT_EQ(window->txtHDRef->text(), c.fieldTakes ? QString::fromLatin1(c.field) : first);
    EXPECT_EQ(cartsOf(*held), QStringList{c.fieldTakes ? n(QString::fromLatin1(c.field)) : first});
    // Drags of audio items and carts are welcome over the field; their
    // drop may still find nothing to take.
    const bool welcome = c.item == Item::AudioItem || c.item == Item::AudioWithoutCart ||
                         c.item == Item::AudioWithInvalidCart || c.item == Item::CartText;
    EXPECT_EQ(over, welcome);
    closeUnsaved(*window);
}

TEST_P(Drops, OnThePad)
{
    const DropCase &c = GetParam();
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    const QString text = dragText(c.item);
    auto held = story(QStringLiteral("Harbour fire"), {first});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    window->tbsMain->setCurrentIndex(1);
    const auto mime = data(text);
    int overEffect = -1;
    bool overHandled = false;
    window->ctlPad_PadOLEDragOver(2, mime.get(), overEffect, 1, 0, 0, 0, 2, overHandled);
    EXPECT_EQ(overHandled, text.startsWith(newscore::kNewsItemDragTag));
    EXPECT_EQ(overEffect, overHandled ? newscore::deCopy : newscore::deNone);

    bool handled = false;
    const auto connection =
        QObject::connect(window->ctlPad, &controls::uPad::PadOLEDragDrop, window,
                         [&](int, const QMimeData *, int &, int, int, float, float, bool &Handled) {
                             handled = Handled;
                         });
    // Below the last slot.
    QWidget *viewport = window->ctlPad->table()->viewport();
    const auto [over, action] = dragAndDrop(viewport, *mime, QPoint(5, viewport->height() - 2));
    QObject::disconnect(connection);
    EXPECT_EQ(handled, c.padHandled);
    EXPECT_EQ(action, c.padPlaced > 0 ? Qt::CopyAction : Qt::IgnoreAction);
    QStringList expected{first};
    if (c.item == Item::Story)
        expected << n(QStringLiteral("9311")) << n(QStringLiteral("9312"));
    else if (c.item == Item::AudioItem)
        expected << n(QStringLiteral("9301"));
    else if (c.item == Item::CartText)
        expected << n(QStringLiteral("42"));
    EXPECT_EQ(padOf(*window), expected);
    EXPECT_EQ(cartsOf(*held), expected);
    EXPECT_EQ(window->txtHDRef->text(), first);
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, TheFieldsLabelAndTheBrowseButtonTakeDropsAsTheFieldDoes)
{
    auto held = story(QStringLiteral("Harbour fire"));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    for (QWidget *target : {static_cast<QWidget *>(window->lblHDRef), static_cast<QWidget *>(window->cmdBrowseCart)}) {
        const QString cart = target == window->lblHDRef ? QStringLiteral("9101") : QStringLiteral("9102");
        auto mime = std::make_unique<QMimeData>();
        newscore::setDragText(*mime, QStringLiteral("!QLHardDiskItem Reference=") + cart);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        EXPECT_EQ(window->txtHDRef->text(), cart);
    }
    EXPECT_EQ(cartsOf(*held), QStringList{n(QStringLiteral("9102"))});
    closeUnsaved(*window);
}

// --- Import ---

struct ImportCase {
    const char *name;
    const char *field;      // what the field holds first ("" for nothing)
    bool freePersonalCart;
    int answer;             // to the replace question, 0 when none is asked
    const char *message;    // the start of the first box, null for none
    bool imported;
};

void PrintTo(const ImportCase &c, std::ostream *os) { *os << c.name; }

class Import : public frmStoryCarts, public ::testing::WithParamInterface<ImportCase> {};

const ImportCase kImports[] = {
    {"AnEmptyFieldTakesTheNextFreePersonalCart", "", true, 0, nullptr, true},
    {"AnEmptyFieldWithoutAFreePersonalCart", "", false, 0, "There are no free carts left", false},
    {"ACartTheUserMayNotEdit", "500", true, 0, "You are not allowed to edit cart 500", false},
    {"ACartHoldingAudioAnsweredNo", "9150", true, services::vbNo, "That cart already contains 'Old cut'.", false},
    {"ACartHoldingAudioAnsweredYes", "9150", true, services::vbYes, "That cart already contains 'Old cut'.", true},
};

INSTANTIATE_TEST_SUITE_P(frmStoryImport, Import, ::testing::ValuesIn(kImports),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(Import, IntoTheFirstCart)
{
    const ImportCase &c = GetParam();
    cartWithAudio(QStringLiteral("9150"), QStringLiteral("Old cut"));
    if (!c.freePersonalCart)
        fillPersonalArea();
    const QString wav = run.root() + QStringLiteral("/three-seconds.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, {8000, 1, 24000}));
    auto held = story(QStringLiteral("Harbour fire"));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    window->txtHDRef->setText(QString::fromLatin1(c.field));
    const QStringList before = cartsOf(*held);
    run.answerer().clear();
    if (c.answer)
        run.answerer().answer(c.answer);
    run.answerer().answer(QStringList{wav});

    window->cmdImportAudio->click();

    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    if (c.message) {
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.first().prompt.startsWith(QString::fromLatin1(c.message))) << boxes.first().prompt.toStdString();
    }
    if (c.answer) {
        EXPECT_EQ(boxes.first().style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
        EXPECT_TRUE(boxes.first().prompt.endsWith(QStringLiteral("\n\nAre you sure you want to replace it?")));
    }
    EXPECT_EQ(run.answerer().shown(QStringLiteral("open")).size(), c.imported ? 1 : 0);
    if (c.imported) {
        const QString cart = QString::fromLatin1(c.field).isEmpty() ? n(QStringLiteral("9100")) : n(c.field);
        EXPECT_EQ(n(window->txtHDRef->text()), cart);
        ASSERT_EQ(cartsOf(*held), QStringList{cart});
        EXPECT_NEAR(held->HDItems()->Item(1)->Length(), 3.0, 0.05);
        ASSERT_NE(window->ctlPad->Item(1), nullptr);
        EXPECT_NEAR(window->ctlPad->Item(1)->Length(), 3.0, 0.05);
        EXPECT_EQ(window->Panel(QStringLiteral("audiolength"))->text(), ql::dateUtility().FormatSeconds(3.0, 3));
    } else {
        EXPECT_EQ(cartsOf(*held), before);
        EXPECT_EQ(window->txtHDRef->text(), QString::fromLatin1(c.field));
    }
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, RecordAndEditTakeTheCartTheyWorkOn)
{
    auto held = story(QStringLiteral("Harbour fire"));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    // A refused recording leaves the field.
    AudioPlayer_FN::setQuickRecordHandler([](QString &, QString &, float &, bool &) { return false; });
    window->cmdRecord->click();
    EXPECT_EQ(window->txtHDRef->text(), QString());
    // The recording goes into the cart the recorder chose.
    QString asked;
    AudioPlayer_FN::setQuickRecordHandler([&](QString &cart, QString &title, float &, bool &skip) {
        asked = cart + QLatin1Char('|') + title + QLatin1Char('|') + (skip ? "skip" : "ask");
        cart = QStringLiteral("09120");
        return true;
    });
    window->cmdRecord->click();
    EXPECT_EQ(asked, QStringLiteral("||ask"));
    EXPECT_EQ(window->txtHDRef->text(), QStringLiteral("09120"));
    EXPECT_EQ(cartsOf(*held), QStringList{QStringLiteral("09120")});

    // Edit on an empty field: the next free personal cart, then the editor.
    // (The button itself is off while the field holds no valid cart.)
    window->txtHDRef->clear();
    EXPECT_FALSE(window->cmdEditCart->isEnabled());
    run.answerer().clear();
    window->cmdEditCart_Click();
    EXPECT_EQ(window->txtHDRef->text(), n(QStringLiteral("9100")));
    EXPECT_TRUE(run.trace().contains(QStringLiteral("Audio HD Reference ") + n(QStringLiteral("9100"))));
    fillPersonalArea();
    window->txtHDRef->clear();
    window->cmdEditCart_Click();
    EXPECT_TRUE(run.trace().contains(QStringLiteral("Exit frmStory:cmdEditCart_Click - No HD Reference found")));
    closeUnsaved(*window);
}

// --- Play and Preview out ---

TEST_F(frmStoryCarts, PlayLeavesAHeldCartAloneAndKeepsThePlayerItStartedForUnloading)
{
    const QString cart = cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    auto players = recordingPlayers(3);
    auto *window = open(story(QStringLiteral("Harbour fire"), {cart}));
    ASSERT_NE(window, nullptr);
    window->setPlayers(players);

    // Player 2 holds the cart: nothing starts, stops or restarts.
    players->player(2).cart = cart;
    players->player(2).state = audiostore::kPlayerCued;
    window->cmdPlayCart->click();
    EXPECT_EQ(players->player(2).state, audiostore::kPlayerCued);
    EXPECT_TRUE(recording(*players, 1).calls.isEmpty());
    EXPECT_EQ(window->miPlayerNumber, 0);

    players->player(2).Close();
    window->cmdPlayCart->click();
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerPlaying);
    EXPECT_EQ(recording(*players, 1).calls,
              (QStringList{QStringLiteral("cue %1 pointer %2").arg(cart).arg(services::vbHourglass),
                           QStringLiteral("start")}));
    EXPECT_EQ(window->miPlayerNumber, 1);
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);

    // Unloading takes the cart out of that player only.
    players->player(2).cart = cart;
    players->player(2).state = audiostore::kPlayerCued;
    closeUnsaved(*window);
    EXPECT_EQ(players->player(1).closed, 1);
    EXPECT_EQ(players->player(2).closed, 1) << "only the earlier close by the test";
    EXPECT_EQ(players->player(2).cart, cart);
}

TEST_F(frmStoryCarts, UnloadingLeavesACartThatThePlayerNoLongerHolds)
{
    const QString cart = cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    auto players = recordingPlayers(2);
    auto *window = open(story(QStringLiteral("Harbour fire"), {cart}));
    ASSERT_NE(window, nullptr);
    window->setPlayers(players);
    window->cmdPlayCart->click();
    ASSERT_EQ(window->miPlayerNumber, 1);
    // Someone else moved the cart to player 2 and loaded another into 1.
    players->player(1).cart = QStringLiteral("09999");
    players->player(2).cart = cart;
    closeUnsaved(*window);
    EXPECT_EQ(players->player(1).closed, 0);
    EXPECT_EQ(players->player(2).closed, 0);
}

TEST_F(frmStoryCarts, PreviewOutStartsFiveSecondsBeforeTheExtroOrAtTheStart)
{
    const std::pair<int, double> cases[] = {{30, 25.0}, {3, 0.0}};
    for (const auto &[extro, position] : cases) {
        SCOPED_TRACE(extro);
        const QString cart = toneCart(QString::number(9200 + extro), QStringLiteral("Interview"), extro);
        auto players = recordingPlayers(2);
        auto *window = open(story(QStringLiteral("Harbour fire"), {cart}));
        ASSERT_NE(window, nullptr);
        window->setPlayers(players);
        window->cmdPreviewOut->click();
        EXPECT_EQ(recording(*players, 1).calls,
                  (QStringList{QStringLiteral("cue %1 pointer %2").arg(cart).arg(services::vbHourglass),
                               QStringLiteral("position %1").arg(position), QStringLiteral("start")}));
        EXPECT_EQ(window->miPlayerNumber, 0);
        EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);
        closeUnsaved(*window);
    }
}

TEST_F(frmStoryCarts, WithoutAFreePlayerPlayAndPreviewDoNothing)
{
    const QString cart = cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    auto players = recordingPlayers(1);
    players->player(1).cart = QStringLiteral("09999");
    players->player(1).state = audiostore::kPlayerPlaying;
    auto *window = open(story(QStringLiteral("Harbour fire"), {cart}));
    ASSERT_NE(window, nullptr);
    window->setPlayers(players);
    window->cmdPlayCart->click();
    window->cmdPreviewOut->click();
    EXPECT_TRUE(recording(*players, 1).calls.isEmpty());
    EXPECT_EQ(window->miPlayerNumber, 0);
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);
    closeUnsaved(*window);
}

// --- The pad's menu ---

struct MenuCase {
    const char *name;
    const char *choice; // the caption chosen, null to close the menu without a choice
    QStringList carts;  // the story's carts afterwards, of "first" and "second"
    bool played;
};

void PrintTo(const MenuCase &c, std::ostream *os) { *os << c.name; }

class PadMenu : public frmStoryCarts, public ::testing::WithParamInterface<MenuCase> {};

const MenuCase kMenus[] = {
    {"RemoveTakesTheCartOutOfThePadAndTheStory", "Remove", {"second"}, false},
    {"PlayPlaysTheSlotsCart", "Play", {"first", "second"}, true},
    {"NoChoiceChangesNothing", nullptr, {"first", "second"}, false},
};

INSTANTIATE_TEST_SUITE_P(frmStoryPadMenu, PadMenu, ::testing::ValuesIn(kMenus),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(PadMenu, OnTheFirstSlot)
{
    const MenuCase &c = GetParam();
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    const QString second = cartWithAudio(QStringLiteral("200"), QStringLiteral("Ferry"));
    auto held = story(QStringLiteral("Harbour fire"), {first, second});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    auto players = recordingPlayers(1);
    window->setPlayers(players);
    window->tbsMain->setCurrentIndex(1);
    QMenu *menu = run.window->Menus().menu(QStringLiteral("mnuPopupOptions"));
    QAction *option1 = run.window->mnu(QStringLiteral("mnuPopupOptionsOption"));
    ASSERT_TRUE(menu && option1);

    QStringList captions;
    QString defaultCaption;
    QTimer::singleShot(0, menu, [&] {
        for (QAction *action : menu->actions())
            if (action->isVisible())
                captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        defaultCaption = menu->defaultAction() ? menu->defaultAction()->text() : QString();
        if (c.choice)
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String(c.choice))
                    action->trigger();
        menu->hide();
    });
    QTableWidget *table = window->ctlPad->table();
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualRect(table->model()->index(0, 0)).center());

    EXPECT_EQ(captions, (QStringList{"Edit", "-", "Play", "-", "Remove"}));
    EXPECT_EQ(defaultCaption, QStringLiteral("Edit"));
    QStringList expected;
    for (const QString &which : c.carts)
        expected << (which == QLatin1String("first") ? first : second);
    EXPECT_EQ(cartsOf(*held), expected);
    EXPECT_EQ(padOf(*window), expected);
    EXPECT_EQ(window->txtHDRef->text(), expected.first());
    EXPECT_EQ(players->player(1).state == audiostore::kPlayerPlaying, c.played);
    EXPECT_EQ(window->miPlayerNumber, 0);
    // The options are left empty, and all but the first hidden.
    for (QAction *action : menu->actions()) {
        EXPECT_TRUE(action->text().isEmpty()) << action->text().toStdString();
        EXPECT_EQ(action->isVisible(), action == option1);
    }
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, ThePadsMenuOnALockedStoryDoesNothing)
{
    const QString first = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    auto held = story(QStringLiteral("Harbour fire"), {first});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    QAction *lock = window->Button(QStringLiteral("locked"));
    lock->setChecked(true);
    window->toolbarMain_ButtonClick(lock);
    ASSERT_TRUE(window->bLocked);
    bool popped = false;
    QMenu *menu = run.window->Menus().menu(QStringLiteral("mnuPopupOptions"));
    const auto shown = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        popped = true;
        QTimer::singleShot(0, menu, [menu] { menu->hide(); });
    });
    window->ctlPad_HDItemMouseUp(1, 2, 0, 0, 0);
    QObject::disconnect(shown);
    EXPECT_FALSE(popped);
    EXPECT_TRUE(run.trace().contains(QStringLiteral("Exit frmStory:ctlPad_HDItemMouseUp - Locked")));
    EXPECT_EQ(cartsOf(*held), QStringList{first});
    window->ctlPad_HDItemMouseUp(1, 1, 0, 0, 0);
    EXPECT_TRUE(run.trace().contains(QStringLiteral("Exit frmStory:ctlPad_HDItemMouseUp - Not right mouse button")));
    closeUnsaved(*window);
}

// --- The audio store's notices and the recorder ---

TEST_F(frmStoryCarts, AMovedCartIsFollowedEverywhereTheStoryHoldsItAndInTheField)
{
    const QString moved = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    const QString other = cartWithAudio(QStringLiteral("200"), QStringLiteral("Ferry"));
    auto held = story(QStringLiteral("Harbour fire"), {moved, other, moved});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(store().MoveHDItem(moved, QStringLiteral("9150")));
    const QString now = n(QStringLiteral("9150"));
    EXPECT_EQ(cartsOf(*held), (QStringList{now, other, now}));
    EXPECT_EQ(padOf(*window), (QStringList{now, other, now}));
    EXPECT_EQ(window->txtHDRef->text(), now);
    EXPECT_EQ(window->txtHDRefTag, QStringLiteral("0"));

    // A move of a cart the story does not hold changes nothing.
    const QString elsewhere = cartWithAudio(QStringLiteral("300"), QStringLiteral("Weather"));
    ASSERT_TRUE(store().MoveHDItem(elsewhere, QStringLiteral("9151")));
    EXPECT_EQ(cartsOf(*held), (QStringList{now, other, now}));
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, ASavedCartRefreshesTheStorysCartsAndLengths)
{
    const QString cart = cartWithAudio(QStringLiteral("123"), QStringLiteral("Mayor"));
    auto held = story(QStringLiteral("Harbour fire"), {cart});
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    auto item = store().GetHDItem(cart, audiostore::kLoadEverything);
    item->setTitle(QStringLiteral("Mayor, longer"));
    item->setLength(9);
    ASSERT_EQ(store().SaveHDItem(cart, *item, audiostore::cfgDescription), audiostore::srOK);
    EXPECT_EQ(held->HDItems()->Item(1)->Title(), QStringLiteral("Mayor, longer"));
    EXPECT_FLOAT_EQ(held->HDItems()->Item(1)->Length(), 9.0f);
    EXPECT_EQ(window->Panel(QStringLiteral("audiolength"))->text(), ql::dateUtility().FormatSeconds(9.0, 3));
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, TheRecorderIsFollowedForTheFieldsCartOnly)
{
    auto players = std::make_shared<playerstest::TestPlayers>(1, true);
    const QString cart = n(QStringLiteral("9150"));

    // A story without carts whose field names the cart being recorded.
    auto bare = story(QStringLiteral("Live from the harbour"));
    auto *window = open(bare);
    ASSERT_NE(window, nullptr);
    window->setPlayers(players);
    window->setbLoading(true);
    window->txtHDRef->setText(cart);
    window->setbLoading(false);
    emit players->RecorderEvent(audiostore::kRecorderEventProgress, cart, 12.0f, 48.0f, {}, {});
    EXPECT_EQ(window->Panel(QStringLiteral("audiolength"))->text(), ql::dateUtility().FormatSeconds(12.0, 3));
    EXPECT_EQ(bare->HDItems()->Count(), 0);
    closeUnsaved(*window);

    // A story whose first cart is being recorded.
    auto held = story(QStringLiteral("Harbour fire"), {cart});
    window = open(held);
    ASSERT_NE(window, nullptr);
    window->setPlayers(players);
    emit players->RecorderEvent(audiostore::kRecorderEventProgress, cart, 7.0f, 53.0f, {}, {});
    EXPECT_FLOAT_EQ(held->HDItems()->Item(1)->Length(), 7.0f);
    EXPECT_FLOAT_EQ(held->HDItems()->Item(1)->Extro(1), 7.0f);
    // Other carts and other codes change nothing.
    emit players->RecorderEvent(audiostore::kRecorderEventProgress, n(QStringLiteral("9151")), 30.0f, 0, {}, {});
    emit players->RecorderEvent(audiostore::kRecorderEventArmed, cart, 30.0f, 0, {}, {});
    EXPECT_FLOAT_EQ(held->HDItems()->Item(1)->Length(), 7.0f);
    EXPECT_EQ(window->Panel(QStringLiteral("audiolength"))->text(), ql::dateUtility().FormatSeconds(7.0, 3));

    // The end of the recording re-reads the cart with its audio (the store's
    // own notice of the save is not heard here).
    store().UnregisterCallback(window);
    const QString wav = run.root() + QStringLiteral("/recorded.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, {8000, 1, 16000}));
    ASSERT_TRUE(store().ImportAudioFile(cart, wav, 0));
    EXPECT_FLOAT_EQ(held->HDItems()->Item(1)->Length(), 7.0f);
    emit players->RecorderEvent(audiostore::kRecorderEventFinished, n(QStringLiteral("9151")), 2.0f, 0, {}, {});
    EXPECT_FLOAT_EQ(held->HDItems()->Item(1)->Length(), 7.0f);
    emit players->RecorderEvent(audiostore::kRecorderEventFinished, cart, 2.0f, 0, {}, {});
    EXPECT_NEAR(held->HDItems()->Item(1)->Length(), 2.0, 0.05);
    EXPECT_EQ(cartsOf(*held), QStringList{cart});
    closeUnsaved(*window);
}

// --- The audio marker, the out-cue and the cut number ---

TEST_F(frmStoryCarts, TheAudioMarkerGoesInAtTheCaretOrOverTheSelection)
{
    auto held = story(QStringLiteral("Harbour fire"));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    window->wbBody->setDocumentHTML(QStringLiteral("<p>Crews were called</p>"));
    QTextEdit *editor = window->wbBody->editor();
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    window->cmdInsertAudioTag->click();
    EXPECT_TRUE(held->Body().contains(QStringLiteral("Crews were called&lt;AUDIO&gt;"))) << held->Body().toStdString();

    cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    window->cmdInsertAudioTag->click();
    EXPECT_TRUE(held->Body().contains(QStringLiteral("&lt;AUDIO&gt; were called&lt;AUDIO&gt;")))
        << held->Body().toStdString();
    closeUnsaved(*window);
}

TEST_F(frmStoryCarts, TheOutCueAndCutFieldsWriteTheStoryAndTheOutCueLendsTheSpellButton)
{
    auto held = story(QStringLiteral("Harbour fire"));
    held->setOutCue(QStringLiteral("...in the studio."));
    held->setCut(QStringLiteral("3"));
    ASSERT_TRUE(db().SaveStory(held));
    auto *window = open(held);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(held->IsEdited());
    window->txtAudioOut->setText(QStringLiteral("...back to you."));
    window->txtCutNumber->setText(QStringLiteral("4"));
    EXPECT_EQ(held->OutCue(), QStringLiteral("...back to you."));
    EXPECT_EQ(held->Cut(), QStringLiteral("4"));

    QAction *spell = window->Button(QStringLiteral("spell"));
    ASSERT_NE(spell, nullptr);
    spell->setEnabled(false);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(window->txtAudioOut, &in);
    EXPECT_TRUE(spell->isEnabled());
    window->txtAudioOut->selectAll();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(window->txtAudioOut, &out);
    EXPECT_FALSE(spell->isEnabled());
    EXPECT_FALSE(window->txtAudioOut->hasSelectedText());
    closeUnsaved(*window);
}

} // namespace
