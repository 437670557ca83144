// The bulletin control's drag and drop: rows moved within the running order,
// stories, audio items, bulletins and carts dropped in from elsewhere, rows
// copied between two controls, and the edited notifications and the drop
// highlight restored on every way out of a drop.

#include "BulletinTestSupport.h"
#include "CartStoreFixture.h"

#include "newscore/controls/DragText.h"

#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace bulletintest;
using namespace newscore;

// Calls the control's drag handlers with hand-made mime data, on each engine the suite is
// instantiated for. A text first goes through lvwItems_OLEDragOver, which answers an effect and
// sets the highlight, and then through lvwItems_OLEDragDrop, which changes the bulletin. Results
// are read both from the visible rows and from the bulletin the control holds, since the two must
// agree. Questions to the user are answered from a queue filled beforehand. Only the last test
// goes through real Qt events.
class uBulletinDragDropTest : public CartStoreFixture {
protected:
    void SetUp() override
    {
        CartStoreFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        control = makeControl();
    }
    void TearDown() override
    {
        control.reset();
        CartStoreFixture::TearDown();
    }
    // Kept apart from SetUp so that a test can put a second control on the same database. The
    // control is sized and shown because the drop points are taken from the rows as they are laid
    // out.
    std::unique_ptr<uBulletin> makeControl()
    {
        auto made = std::make_unique<uBulletin>();
        made->InitProperties();
        made->resize(500, 400);
        made->setNewsDatabase(&newsDB());
        made->show();
        return made;
    }

    int32_t saveStory(const QString &title)
    {
        auto item = newsDB().GetNewStory();
        item->setTitle(title);
        item->setBody("<p>Text</p>");
        item->setCategory(100);
        EXPECT_TRUE(newsDB().SaveStory(item)) << title.toStdString();
        return item->Reference();
    }
    // A saved story as the database gives it back: a real item, not a
    // placeholder.
    std::shared_ptr<iNewsItem> savedStory(const QString &title) { return newsDB().GetStory(saveStory(title)); }
    int32_t saveAudio(const QString &title, const QString &cart)
    {
        auto item = newsDB().GetNewAudio();
        item->setTitle(title);
        item->setHDReference(cart);
        EXPECT_TRUE(newsDB().SaveAudio(item, false)) << title.toStdString();
        return item->Reference();
    }

    // Uses setDragText, so the text travels as text/plain. The handlers get a raw pointer, so the
    // caller must keep the result alive through both the drag-over and the drop.
    static std::unique_ptr<QMimeData> textData(const QString &text)
    {
        auto data = std::make_unique<QMimeData>();
        setDragText(*data, text);
        return data;
    }
    // Writes the pairs the story list writes. BulletinStoryPosition and
    // RandomBulletinBaseReference are left out, so the text does not look like a row dragged out
    // of a bulletin control.
    static QString newsItem(int32_t reference, int32_t type)
    {
        NewsItemDragText text;
        text.Reference = reference;
        text.ItemType = type;
        text.Locked = false;
        return text.text();
    }
    // The point over row `position` (1-based) of `target`; 0 is below the rows.
    static QPoint at(uBulletin &target, int position)
    {
        // Three pixels above the viewport's lower edge. This lies below the rows only while the
        // list is too short to fill the viewport.
        if (position == 0)
            return QPoint(20, target.lvwItems->viewport()->height() - 3);
        // Positions count from 1 and the tree's rows from 0, so position 3 is topLevelItem(2).
        return target.lvwItems->visualItemRect(target.lvwItems->topLevelItem(position - 1)).center();
    }
    // A whole drag onto `target`: over the point, then dropped there.
    int32_t drop(uBulletin &target, const QString &text, int position, int32_t *over = nullptr)
    {
        const auto data = textData(text);
        const int32_t effect = target.lvwItems_OLEDragOver(data.get(), Qt::NoModifier, at(target, position), 2);
        if (over)
            *over = effect;
        // The drop is made whatever the drag-over answered. A refused case therefore also proves
        // that the drop refuses by itself and does not rely on the earlier answer.
        return target.lvwItems_OLEDragDrop(data.get(), Qt::NoModifier, at(target, position));
    }
    int32_t drop(const QString &text, int position, int32_t *over = nullptr)
    {
        return drop(*control, text, position, over);
    }
    // What the user sees: the first column of each row. Compare with heldTitles(), which asks the
    // bulletin itself.
    QStringList titles() const
    {
        QStringList out;
        for (int i = 0; i < control->lvwItems->topLevelItemCount(); ++i)
            out << control->lvwItems->topLevelItem(i)->text(0);
        return out;
    }
    // Reads the bulletin behind the list, whose items count from 1. A difference from titles()
    // means that the list was not refreshed after a change, or was changed without the bulletin.
    QStringList heldTitles() const
    {
        QStringList out;
        const auto bulletin = control->Bulletin();
        for (int16_t i = 1; i <= bulletin->NumberItems(); ++i)
            out << (bulletin->NewsItem(i) ? bulletin->NewsItem(i)->Title() : QStringLiteral("<none>"));
        return out;
    }
    // Holds after a refusal as well as after a successful drop: edited events are raised again and
    // no row is highlighted, which DropHighlight() reports as 0.
    void expectRestored()
    {
        EXPECT_TRUE(control->Bulletin()->RaiseEditedEvents());
        EXPECT_EQ(control->DropHighlight(), 0);
    }

    std::unique_ptr<uBulletin> control;
};

TEST_P(uBulletinDragDropTest, RowsMoveWithinTheRunningOrder)
{
    struct Case {
        int from, onto; // onto 0: below the last row
        QStringList order;
        bool moved;
    };
    // The row ends up at the number of the row it was dropped on, in both directions. Dragging A
    // from 1 onto 3 puts it after C, giving B C A D; dragging D from 4 onto 2 puts it before B,
    // giving A D B C.
    const Case cases[] = {
        {1, 3, {"B", "C", "A", "D"}, true},  {4, 2, {"A", "D", "B", "C"}, true},
        {2, 0, {"A", "C", "D", "B"}, true},  {4, 0, {"A", "B", "C", "D"}, false},
        {2, 2, {"A", "B", "C", "D"}, false},
    };
    EventRecorder events(control.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 onto %2").arg(c.from).arg(c.onto).toStdString());
        // Every case needs a new bulletin, because a move leaves both the order and the edited
        // flag changed.
        control->setBulletin(bulletinOf({story("A"), story("B"), story("C"), story("D")}));
        control->SelectItem(static_cast<int16_t>(c.from));
        QMimeData data;
        ASSERT_EQ(control->lvwItems_OLEStartDrag(data), deCopyOrMove);
        // Drops the events caused by showing the bulletin, selecting the row and starting the
        // drag, so that only those of the move are compared below.
        events.take();
        EXPECT_EQ(control->lvwItems_OLEDragOver(&data, Qt::NoModifier, at(*control, c.onto), 2), deMove);
        EXPECT_EQ(control->DropHighlight(), c.onto);
        // None does not mean refused here: the drop answers it for a completed move as well. The
        // order and the events below tell the two apart.
        EXPECT_EQ(control->lvwItems_OLEDragDrop(&data, Qt::NoModifier, at(*control, c.onto)), deNone);
        EXPECT_EQ(titles(), c.order);
        EXPECT_EQ(heldTitles(), c.order);
        expectRestored();
        // Below the rows means the end of the list, which is position 4 of these four rows.
        const int landed = c.onto == 0 ? 4 : c.onto;
        if (c.moved) {
            EXPECT_EQ(events.take(), QStringList({"BulletinEdited(true)", QStringLiteral("ItemSelected(%1)").arg(landed)}));
            EXPECT_EQ(control->SelectedIndex(), landed);
            EXPECT_EQ(control->lvwItems->selectedItems().value(0), control->lvwItems->topLevelItem(landed - 1));
        } else {
            // A row dropped on itself, or the last row dropped below the rows, is already in
            // place, so there must be neither an event nor an edited mark.
            EXPECT_TRUE(events.take().isEmpty());
            EXPECT_FALSE(control->Bulletin()->IsEdited());
        }
    }
}

TEST_P(uBulletinDragDropTest, ADragStartsOnlyFromAnUnlockedRowAndIsBracketedByEditingEvents)
{
    auto locked = story("Locked");
    locked->setLocked(true);
    auto audio = bulletintest::audio("Clip", "9001", 3);
    control->setBulletin(bulletinOf({locked, audio}, btTemplate));
    int started = 0, finished = 0;
    QObject::connect(control.get(), &uBulletin::BulletinEditingStarted, [&] { ++started; });
    QObject::connect(control.get(), &uBulletin::BulletinEditingFinished, [&] { ++finished; });

    // The same object serves the refused starts and the good one. That it holds no text after the
    // refusals shows that a refused start writes nothing.
    QMimeData data;
    EXPECT_EQ(control->lvwItems_OLEStartDrag(data), deNone) << "no row selected";
    control->SelectItem(1);
    EXPECT_EQ(control->lvwItems_OLEStartDrag(data), deNone);
    EXPECT_FALSE(dragTextOf(&data));
    // A refused start must not announce editing, since no completed drag would follow to announce
    // its end.
    EXPECT_EQ(started, 0);

    control->SelectItem(2);
    EXPECT_EQ(control->lvwItems_OLEStartDrag(data), deCopyOrMove);
    // Reference is 0 because the clip was never saved. The position is the selected row counted
    // from 1, and the last pair ties the text to the control it came from.
    EXPECT_EQ(dragTextOf(&data), QStringLiteral("!QLNewsItem Reference=0 ItemType=42 BulletinStoryPosition=2 "
                                                "RandomBulletinBaseReference=%1")
                                     .arg(control->RandomBaseReference()));
    // Completing with no effect, as after a drag that nobody took, still has to close the bracket.
    control->lvwItems_OLECompleteDrag(deNone);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
}

TEST_P(uBulletinDragDropTest, StoriesFromElsewhereAreInsertedReplaceAPlaceholderOrAreRefusedByATemplate)
{
    const int32_t dropped = saveStory("Dropped");
    auto emptyStory = std::make_shared<cNewsStory>();
    auto lockedStory = story("Locked");
    lockedStory->setLocked(true);
    struct Case {
        const char *name;
        enBulletinType type;
        QList<std::shared_ptr<iNewsItem>> items;
        int onto;
        int32_t over, effect;
        QStringList order;
    };
    // A dynamic bulletin inserts before the row under the pointer, so a drop on row 3 of A, B, C
    // gives A, B, Dropped, C; an empty placeholder is replaced instead. A template replaces an
    // unlocked story and refuses a locked one or an audio item. Below the rows the story is
    // appended even to a template.
    const Case cases[] = {
        {"dynamic, onto a real story", btDynamic, {story("A"), story("B"), savedStory("C")}, 3, deCopy, deCopy,
         {"A", "B", "Dropped", "C"}},
        {"dynamic, onto an empty placeholder", btDynamic, {story("A"), emptyStory}, 2, deCopy, deCopy,
         {"A", "Dropped"}},
        {"template, onto an unlocked story", btTemplate, {story("A"), story("B")}, 2, deCopy, deCopy,
         {"A", "Dropped"}},
        {"template, onto an audio item", btTemplate, {story("A"), bulletintest::audio("Clip", "9001", 3)}, 2, deNone,
         deNone, {"A", "Clip"}},
        {"template, onto a locked story", btTemplate, {lockedStory, story("B")}, 1, deNone, deNone,
         {"Locked", "B"}},
        {"template, below the rows", btTemplate, {story("A")}, 0, deCopy, deCopy, {"A", "Dropped"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control->setBulletin(bulletinOf(c.items, c.type));
        int32_t over = -1;
        EXPECT_EQ(drop(newsItem(dropped, nitStory), c.onto, &over), c.effect);
        EXPECT_EQ(over, c.over);
        EXPECT_EQ(heldTitles(), c.order);
        EXPECT_EQ(titles(), c.order);
        // The edited flag has to agree with the answered effect: a copy marks the bulletin as
        // edited, a refusal leaves it untouched.
        EXPECT_EQ(control->Bulletin()->IsEdited(), c.effect != deNone);
        expectRestored();
    }
    // The control still shows the bulletin of the last case. Its second item carries the saved
    // reference, so the database's own story went in and not merely one with the same title.
    EXPECT_EQ(control->Bulletin()->NewsItem(2)->Reference(), dropped);
}

TEST_P(uBulletinDragDropTest, CartsGoInAsTheirAudioItemOrAsANewOneTheUserAgreesTo)
{
    // The store holds these two carts only. Further down, 9500 stands for a cart that is missing
    // from it.
    openStore({"9001", "9002"});
    logOn();
    // Only 9002 gets an audio item in the news database, which is what separates the known cart
    // from 9001, present in the store but unknown to the news database.
    const int32_t known = saveAudio("Known clip", "9002");
    const auto cart = [](const QString &number) { return CartDragText{number, 0}.text(); };

    // Known to the news database: inserted before a row, or in place of an
    // unlocked audio item of a template.
    control->setBulletin(bulletinOf({story("A"), story("B")}));
    EXPECT_EQ(drop(cart("9002"), 2), deCopy);
    EXPECT_EQ(heldTitles(), QStringList({"A", "Known clip", "B"}));
    control->setBulletin(bulletinOf({story("A"), bulletintest::audio("Old clip", "9003", 3)}, btTemplate));
    EXPECT_EQ(drop(cart("9002"), 2), deCopy);
    EXPECT_EQ(heldTitles(), QStringList({"A", "Known clip"}));
    EXPECT_EQ(control->Bulletin()->NewsItem(2)->Reference(), known);
    EXPECT_TRUE(messages().isEmpty());

    // Unknown: No, and Yes with a cart the store does not hold, add nothing.
    control->setBulletin(bulletinOf({story("A")}));
    // The answers are used in the order they are queued: No goes to the drop of 9001, Yes to the
    // drop of 9500. They must be queued before the drops that ask.
    m_answerer->answer(services::vbNo);
    m_answerer->answer(services::vbYes);
    EXPECT_EQ(drop(cart("9001"), 0), deNone);
    EXPECT_EQ(drop(cart("9500"), 0), deNone);
    EXPECT_EQ(heldTitles(), QStringList({"A"}));
    EXPECT_FALSE(control->Bulletin()->IsEdited());
    const auto question = [](const QString &number) {
        return "Cart " + number +
               " has not been added to the News Audio Database so cannot be added to this Bulletin.\n\n"
               "Do you want it to be added to the News Audio Database now?";
    };
    EXPECT_EQ(messages(), QStringList({question("9001"), question("9500")}));
    // The one row is the clip saved at the start, so neither attempt left an audio item behind.
    EXPECT_EQ(audioRows().size(), 1);

    // Yes with a real cart: a new audio item, category 0 for a user
    // without an "AudioDefaultCategory".
    m_answerer->answer(services::vbYes);
    EXPECT_EQ(drop(cart("9001"), 1), deCopy);
    EXPECT_EQ(heldTitles(), QStringList({"Tone 9001", "A"}));
    const auto added = std::dynamic_pointer_cast<cNewsAudio>(control->Bulletin()->NewsItem(1));
    ASSERT_TRUE(added);
    EXPECT_GT(added->Reference(), 0);
    // Read back from the database, so the checks below apply to what was stored and not to the
    // object in the bulletin. The test supplies neither title nor duration; both come with the
    // cart.
    const auto stored = newsDB().GetAudio(added->Reference());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Category(), 0);
    EXPECT_EQ(stored->Author(), "jsmith");
    EXPECT_EQ(stored->Title(), "Tone 9001");
    EXPECT_FLOAT_EQ(stored->AudioDuration(), 0.5f);
    expectRestored();
}

TEST_P(uBulletinDragDropTest, ADroppedBulletinReplacesTheShownOneOnlyOnceItsEditsAreSafe)
{
    auto shown = newsDB().GetNewBulletin();
    shown->setTitle("Shown");
    ASSERT_TRUE(newsDB().SaveBulletin(shown));
    auto other = newsDB().GetNewBulletin();
    other->setTitle("Other");
    ASSERT_TRUE(newsDB().SaveBulletin(other));
    const QString otherText = newsItem(other->Reference(), nitBulletin);
    bool hostSaves = false;
    // The control only asks for a save by this signal, and the host does the writing. With
    // hostSaves false the handler does nothing, which plays a host that leaves the bulletin
    // unsaved.
    QObject::connect(control.get(), &uBulletin::SaveBulletin, [&](bool) {
        if (hostSaves)
            newsDB().SaveBulletin(control->Bulletin());
    });
    // Loads the bulletin again and then changes its title, so each case starts with exactly one
    // unsaved edit whatever the case before it left in the control.
    const auto edited = [&] {
        control->setBulletin(newsDB().GetBulletin(shown->Reference()));
        control->Bulletin()->setTitle("Shown, edited");
    };

    control->setBulletin(newsDB().GetBulletin(shown->Reference()));
    int32_t over = -1;
    // The drag-over still answers copy for the shown bulletin. It is the drop that turns it away,
    // without a question and without loading it again.
    EXPECT_EQ(drop(newsItem(shown->Reference(), nitBulletin), 0, &over), deNone);
    EXPECT_EQ(over, deCopy);
    EXPECT_TRUE(messages().isEmpty()) << "the shown bulletin onto itself asks nothing";

    struct Case {
        const char *name;
        int answer;
        bool saves;
        int32_t effect;
        QString shownTitle;
    };
    // The saving case comes last because it writes the edited title to the database, from which
    // edited() loads the bulletin for each case.
    const Case cases[] = {
        {"Cancel", services::vbCancel, false, deNone, "Shown, edited"},
        {"Yes, the host refuses the save", services::vbYes, false, deNone, "Shown, edited"},
        {"Yes, the host saves", services::vbYes, true, deCopy, "Other"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edited();
        // Forgets what the previous case left, so that the comparison of messages below sees this
        // case's single question.
        m_answerer->clear();
        m_answerer->answer(c.answer);
        hostSaves = c.saves;
        EXPECT_EQ(drop(otherText, 0), c.effect);
        EXPECT_EQ(messages(), QStringList({"The current bulletin has been edited, do you want save the changes "
                                           "before opening the new bulletin?"}));
        EXPECT_EQ(control->Bulletin()->Title(), c.shownTitle);
        expectRestored();
    }
    // The other bulletin was opened only after the edits had been written: the stored title is the
    // edited one.
    EXPECT_EQ(newsDB().GetBulletin(shown->Reference())->Title(), "Shown, edited");
}

TEST_P(uBulletinDragDropTest, ARowDroppedOnAnotherControlIsCopiedThere)
{
    control->setBulletin(bulletinOf({story("A"), story("B")}));
    auto second = makeControl();
    second->setBulletin(bulletinOf({savedStory("X")}));
    const int32_t saved = saveStory("Saved");
    // The drag text carries a reference and not the item itself, so the dragged row has to be a
    // saved story that the second control can load from the database.
    control->Bulletin()->setNewsItem(2, newsDB().GetStory(saved));
    control->SelectItem(2);
    QMimeData data;
    ASSERT_EQ(control->lvwItems_OLEStartDrag(data), deCopyOrMove);

    // The same text that means a move within its own control means a copy here, as the row belongs
    // to another control.
    EXPECT_EQ(second->lvwItems_OLEDragOver(&data, Qt::NoModifier, at(*second, 1), 2), deCopy);
    EXPECT_EQ(second->lvwItems_OLEDragDrop(&data, Qt::NoModifier, at(*second, 1)), deCopy);
    // The copy is inserted before X, which moves to position 2.
    EXPECT_EQ(second->Bulletin()->NumberItems(), 2);
    EXPECT_EQ(second->Bulletin()->NewsItem(1)->Title(), "Saved");
    EXPECT_EQ(heldTitles(), QStringList({"A", "Saved"})) << "the source keeps its row";
}

TEST_P(uBulletinDragDropTest, EveryRefusalAndFaultLeavesNotificationsOnAndNoHighlight)
{
    control->setBulletin(bulletinOf({story("A"), story("B")}, btTemplate));
    const int32_t saved = saveStory("Saved");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.wav")});
    EXPECT_EQ(control->lvwItems_OLEDragOver(&files, Qt::NoModifier, at(*control, 1), 2), deNone);
    EXPECT_EQ(control->lvwItems_OLEDragDrop(&files, Qt::NoModifier, at(*control, 1)), deNone);
    // Two texts whose tag is not accepted, one reference that no saved story has, and two item
    // types that are refused although the reference itself exists.
    const QString refused[] = {
        "!QLContact Reference=1",
        "!qlnewsitem Reference=1 ItemType=41",
        newsItem(saved + 100, nitStory),
        newsItem(saved, nitAdvert),
        newsItem(saved, 40),
    };
    for (const QString &text : refused) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(drop(text, 1), deNone);
        expectRestored();
    }
    // Refused by the template over a locked row, after the highlight was set.
    control->Bulletin()->NewsItem(1)->setLocked(true);
    EXPECT_EQ(drop(newsItem(saved, nitStory), 1), deNone);
    expectRestored();
    EXPECT_EQ(heldTitles(), QStringList({"A", "B"}));

    // A database read that fails: one report, and the drop answers none.
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Stories" RENAME TO "StoriesGone")"));
    // Unlocked again so that the drop gets past the template's refusal and reaches the failing
    // read.
    control->Bulletin()->NewsItem(1)->setLocked(false);
    EXPECT_EQ(drop(newsItem(saved, nitStory), 1), deNone);
    // The count covers the whole test, so it also shows that none of the refusals above reported
    // anything.
    EXPECT_EQ(messages().size(), 1);
    expectRestored();

    // Without a news database nothing is offered.
    control->setNewsDatabase(nullptr);
    // The text is a valid one for a saved story, so the missing database is enough to have it
    // refused.
    const auto data = textData(newsItem(saved, nitStory));
    EXPECT_EQ(control->lvwItems_OLEDragOver(data.get(), Qt::NoModifier, at(*control, 1), 2), deNone);
    EXPECT_EQ(control->lvwItems_OLEDragDrop(data.get(), Qt::NoModifier, at(*control, 1)), deNone);
}

TEST_P(uBulletinDragDropTest, QtsDragEventsAreAnsweredWithTheHandlersEffects)
{
    control->setBulletin(bulletinOf({savedStory("A"), savedStory("B")}));
    const int32_t saved = saveStory("Dropped");
    QWidget *viewport = control->lvwItems->viewport();
    // Taken once, before any drop. It stays right for all the events below because the row is
    // inserted only by the last of them.
    const QPoint row2 = at(*control, 2);
    // Gives back whether the event was accepted and with which action. Events go to the viewport,
    // where an item view receives its drag events. QDragMoveEvent takes the type as an argument,
    // so one branch serves both enter and move.
    const auto send = [&](QEvent::Type type, const QMimeData &data, Qt::DropActions offered) {
        if (type == QEvent::Drop) {
            QDropEvent drop(row2, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &drop);
            return std::make_pair(drop.isAccepted(), drop.dropAction());
        }
        QDragMoveEvent move(row2, offered, &data, Qt::LeftButton, Qt::NoModifier, type);
        QCoreApplication::sendEvent(viewport, &move);
        return std::make_pair(move.isAccepted(), move.dropAction());
    };

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.wav")});
    EXPECT_FALSE(send(QEvent::DragEnter, files, Qt::CopyAction | Qt::MoveAction).first);

    const auto story = textData(newsItem(saved, nitStory));
    EXPECT_EQ(send(QEvent::DragEnter, *story, Qt::CopyAction | Qt::MoveAction),
              std::make_pair(true, Qt::CopyAction));
    // The handler's answer for a story from elsewhere is copy, which a source offering only a move
    // does not allow, so the event is not accepted. The action is left out of the comparison.
    EXPECT_EQ(send(QEvent::DragMove, *story, Qt::MoveAction).first, false) << "copy is not offered";
    EXPECT_EQ(send(QEvent::DragMove, *story, Qt::CopyAction | Qt::MoveAction),
              std::make_pair(true, Qt::CopyAction));
    // The highlight set by the accepted move stays until the drop, after which expectRestored()
    // finds it gone.
    EXPECT_EQ(control->DropHighlight(), 2);
    EXPECT_EQ(send(QEvent::Drop, *story, Qt::CopyAction | Qt::MoveAction), std::make_pair(true, Qt::CopyAction));
    EXPECT_EQ(heldTitles(), QStringList({"A", "Dropped", "B"}));
    expectRestored();
}

// Tests written with TEST_P run only once their suite is instantiated, which happens here for both
// engines.
NEWSROOM_ON_BOTH_ENGINES(uBulletinDragDropTest);
