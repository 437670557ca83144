// The cart's free-text fields: what typing and pasting store in the item,
// the key filters, the description lines' buttons and caption, the kill
// date and the loop count.
#include "VelourEditFieldsRun.h"

#include "TestPlayers.h"
#include "players/AudioPlayer_FN.h"
#include "services/Clock.h"
#include "vb/OleColour.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

using namespace velouredittest;

namespace {

class VelourEditTextFieldsTest : public VelourEditFieldsRun {};

} // namespace

TEST_F(VelourEditTextFieldsTest, TypedAndPastedTextIsStoredTrimmedThroughTheKeyFilters)
{
    using Item = audiostore::HDItem;
    struct Case {
        const char *name;
        QWidget *field;
        QString typed, pasted; // pasted goes in after what was typed
        QString (Item::*stored)() const;
        QString expected;
    };
    const Case cases[] = {
        {"performer", editor->txtPerformer, QStringLiteral("  Band  "), {}, &Item::Performer, QStringLiteral("Band")},
        {"web notes typed", editor->txtWebNotes, QStringLiteral("<b>"), {}, &Item::WebNotes, QStringLiteral("b")},
        {"web notes pasted", editor->txtWebNotes, {}, QStringLiteral("<b>"), &Item::WebNotes, QStringLiteral("<b>")},
        {"studio notes", editor->txtNotes, QStringLiteral("a<>b"), {}, &Item::StudioNotes, QStringLiteral("ab")},
        {"web page", editor->txtURL, QStringLiteral("<x>"), QStringLiteral("<y>"), &Item::URL, QStringLiteral("x<y>")},
        {"ISRC", editor->txtISRC, QStringLiteral("GB-a 1.2/3"), {}, &Item::ISRC, QStringLiteral("GB-a123")},
        {"composer",
         editor->txtComposer,
         QStringLiteral("<J. S. Bach>"),
         {},
         &Item::Composer,
         QStringLiteral("<J. S. Bach>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (auto *line = qobject_cast<QLineEdit *>(c.field))
            line->clear();
        else
            static_cast<QPlainTextEdit *>(c.field)->clear();
        editor->ClearEdits();
        type(c.field, c.typed);
        if (!c.pasted.isEmpty()) {
            if (auto *line = qobject_cast<QLineEdit *>(c.field))
                line->insert(c.pasted);
            else
                static_cast<QPlainTextEdit *>(c.field)->insertPlainText(c.pasted);
        }
        EXPECT_EQ((item().*c.stored)(), c.expected);
        EXPECT_TRUE(editor->bEdited);
    }
    // The field keeps what was typed.
    EXPECT_EQ(editor->txtPerformer->text(), QStringLiteral("  Band  "));

    // A custom field and the product title copy.
    retype(editor->txtCustomField[2], QStringLiteral(" Two "));
    EXPECT_EQ(item().CustomField(2), QStringLiteral("Two"));
    editor->txtDescription[1]->setText(QStringLiteral("  Title  "));
    editor->cmdCopyProductTitle->click();
    EXPECT_EQ(editor->txtProductTitle->text(), QStringLiteral("Title"));
    EXPECT_EQ(item().ProductTitle(), QStringLiteral("Title"));

    // Nothing is stored or marked while the details are filled.
    editor->ClearEdits();
    editor->bLoadingInfo = true;
    editor->txtPerformer->setText(QStringLiteral("Other"));
    editor->bLoadingInfo = false;
    EXPECT_EQ(item().Performer(), QStringLiteral("Band"));
    EXPECT_FALSE(editor->bEdited);

    // Entering a field selects its text where the panel says so.
    for (QWidget *field : {static_cast<QWidget *>(editor->txtPerformer), static_cast<QWidget *>(editor->txtNotes)}) {
        enter(field);
        const bool selected = field == editor->txtPerformer ? editor->txtPerformer->hasSelectedText()
                                                            : editor->txtNotes->textCursor().hasSelection();
        EXPECT_EQ(selected, field == editor->txtPerformer) << field->objectName().toStdString();
    }
}

TEST_F(VelourEditTextFieldsTest, DescriptionLinesSwitchTheirSearchButtonsAndTheCaption)
{
    QLineEdit *title = editor->txtDescription[1];
    type(title, QString(51, QLatin1Char('x')));
    EXPECT_EQ(title->text().size(), 50);
    EXPECT_EQ(item().Title(), QString(50, QLatin1Char('x')));
    EXPECT_TRUE(editor->cmdGoogleDesc[1]->isEnabled());
    EXPECT_TRUE(editor->cmdImageSearch->isEnabled());

    retype(editor->txtDescription[2], QStringLiteral("Band"));
    EXPECT_EQ(item().Artist(1), QStringLiteral("Band"));
    title->setText(QStringLiteral("   "));
    EXPECT_FALSE(editor->cmdGoogleDesc[1]->isEnabled());
    EXPECT_TRUE(editor->cmdImageSearch->isEnabled()); // line 2 still holds text
    editor->txtDescription[2]->clear();
    EXPECT_FALSE(editor->cmdImageSearch->isEnabled());

    // The caption follows line 1 with the cart, not a plain file.
    item().setReference(kCart);
    retype(title, QStringLiteral("News"));
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" - News")));
    editor->setStandaloneMode(true);
    const QString standalone = editor->windowTitle();
    retype(title, QStringLiteral("Sport"));
    EXPECT_EQ(editor->windowTitle(), standalone);
    editor->setStandaloneMode(false);
}

TEST_F(VelourEditTextFieldsTest, EscapeInADescriptionLineClosesTheWindowUnlessTheCartIsInUse)
{
    std::shared_ptr<playerstest::TestPlayers> players;
    AudioPlayer_FN::setPlayersMaker([&] {
        players = std::make_shared<playerstest::TestPlayers>(2, false);
        return players;
    });
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    ASSERT_TRUE(players);
    players->player(2).cart = kCart;
    QTest::keyClick(editor->txtDescription[2], Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    players->player(2).cart.clear();
    QTest::keyClick(editor->txtDescription[2], Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    AudioPlayer_FN::TerminateAudio();
}

TEST_F(VelourEditTextFieldsTest, TheKillDateStoresItsDayAndShowsItsWeekday)
{
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()));
    const auto previousClock = services::installClock(clock);
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QLineEdit *date = editor->txtKillDate;
    const QColor red = ql::oleColourToQColor(255);

    editor->chkKillDate->click();
    EXPECT_TRUE(date->isEnabled());
    retype(date, QStringLiteral("14/06/2026"));
    EXPECT_EQ(item().KillDate(), QDate(1899, 12, 30).daysTo(QDate(2026, 6, 14)));
    EXPECT_EQ(date->palette().color(QPalette::Base), red);
    retype(date, QStringLiteral("1/2/2030"));
    EXPECT_EQ(item().KillDate(), QDate(1899, 12, 30).daysTo(QDate(2030, 2, 1)));
    EXPECT_NE(date->palette().color(QPalette::Base), red);
    leave(date);
    EXPECT_EQ(date->text(), QStringLiteral("01 February 2030"));
    EXPECT_EQ(editor->lblKillDay->text(), QStringLiteral("Friday"));
    EXPECT_EQ(item().KillDate(), QDate(1899, 12, 30).daysTo(QDate(2030, 2, 1)));
    retype(date, QStringLiteral("next week"));
    EXPECT_EQ(item().KillDate(), 0);
    leave(date);
    EXPECT_EQ(editor->lblKillDay->text(), QString());

    retype(date, QStringLiteral("14 June 2026"));
    editor->chkKillDate->click();
    EXPECT_EQ(item().KillDate(), 0);
    EXPECT_FALSE(date->isEnabled());

    QLocale::setDefault(previousLocale);
    services::installClock(previousClock);
}

TEST_F(VelourEditTextFieldsTest, TheLoopCountIsStoredOnlyWhilePlayLoopIsTicked)
{
    struct Case {
        bool ticked;
        const char *typed;
        int32_t stored;
    };
    for (const Case &c : {Case{true, "4", 4}, Case{true, "", 0}, Case{true, "1x2", 12}, Case{false, "7", 0}}) {
        editor->chkMaxLoop->setChecked(c.ticked);
        editor->txtMaxLoop->setText(QStringLiteral("9"));
        editor->txtMaxLoop->setEnabled(true);
        retype(editor->txtMaxLoop, QString::fromLatin1(c.typed));
        EXPECT_EQ(item().MaxLoops(), c.stored) << c.typed;
    }
    // Stored while the details load too: the box shows the cart's count.
    editor->chkMaxLoop->setChecked(true);
    editor->bLoadingInfo = true;
    editor->txtMaxLoop->setText(QStringLiteral("3"));
    editor->bLoadingInfo = false;
    EXPECT_EQ(item().MaxLoops(), 3);
}

TEST_F(VelourEditTextFieldsTest, AKillDateWithATwoDigitYearFallsInThisCentury)
{
    const QLocale previousLocale;
    QLineEdit *date = editor->txtKillDate;
    editor->chkKillDate->click();
    const auto day = [](int y, int m, int d) { return QDate(1899, 12, 30).daysTo(QDate(y, m, d)); };
    struct Case {
        QLocale::Country country;
        const char *typed;
        qint64 stored;
        const char *shown; // once the field is left
    };
    const Case cases[] = {
        {QLocale::UnitedStates, "12/31/26", day(2026, 12, 31), "31 December 2026"},
        {QLocale::UnitedStates, "1/2/99", day(2099, 1, 2), "02 January 2099"},
        {QLocale::UnitedStates, "12/31/1999", day(1999, 12, 31), "31 December 1999"},
        {QLocale::UnitedKingdom, "31/12/26", day(2026, 12, 31), "31 December 2026"},
        {QLocale::UnitedKingdom, "1/2/30", day(2030, 2, 1), "01 February 2030"},
        {QLocale::UnitedKingdom, "01/02/2030", day(2030, 2, 1), "01 February 2030"},
        {QLocale::UnitedKingdom, "31 December 26", day(2026, 12, 31), "31 December 2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QLocale::setDefault(QLocale(QLocale::English, c.country));
        retype(date, QString::fromLatin1(c.typed));
        EXPECT_EQ(item().KillDate(), c.stored);
        leave(date);
        EXPECT_EQ(date->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(item().KillDate(), c.stored);
    }
    QLocale::setDefault(previousLocale);
}
