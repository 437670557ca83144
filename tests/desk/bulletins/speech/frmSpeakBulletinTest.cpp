// The speak-bulletin dialog inside a main window run, headless, with the
// scripted answerer and a renderer that says each piece as a second of tone:
// what it shows on first use and after a bulletin was made, what it keeps
// for the person, its refusals, and the question after the bulletin is made.
#include "bulletins/frmSpeakBulletin.h"

#include "SpeechTestRenderer.h"

#include "../../main/KelvaneRun.h"
#include "../../players/TestPlayers.h"

#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "config/RegistryUtility.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/UserCartRights.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "utility/UtilityObjects.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using desk::frmSpeakBulletin;

namespace {

class frmSpeakBulletinTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        players = std::make_shared<playerstest::TestPlayers>(2);
        AudioPlayer_FN::setPlayersMaker([p = players] { return p; });
        AudioPlayer_FN::TerminateAudio();
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        ASSERT_TRUE(speechtest::writeTone(temp.filePath("tone.wav"), 1.0));
        ASSERT_TRUE(store().ImportAudioFile("1001", temp.filePath("tone.wav"), audiostore::kImportNewAudio));
        desk::programObjects().Directory->CurrentUser()->setCartRightsExempt(true);
    }
    void TearDown() override
    {
        KelvaneRunTest::TearDown();
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
    }

    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    QString stored(const QString &name, const QString &absent = QStringLiteral("<absent>")) const
    {
        return ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, frmSpeakBulletin::SettingsKey(),
                                                name, absent);
    }
    frmSpeakBulletin *open()
    {
        auto *dialog = new frmSpeakBulletin(run.window.get());
        auto bulletin = std::make_shared<newscore::cNewsBulletin>();
        auto story = std::make_shared<newscore::cNewsStory>();
        story->setReference(1);
        story->setBody("<p>The harbour wall will be rebuilt.</p>");
        bulletin->AppendItem(story);
        dialog->setBulletin(bulletin);
        return dialog;
    }
    // In the list's order.
    QStringList selectedVoices(const frmSpeakBulletin &dialog) const
    {
        QStringList names;
        for (int row = 0; row < dialog.listVoices->count(); ++row)
            if (dialog.listVoices->item(row)->isSelected())
                names << dialog.listVoices->item(row)->text();
        return names;
    }
    // The one voice chosen, as a click chooses it.
    void select(frmSpeakBulletin &dialog, const QString &voice)
    {
        dialog.listVoices->clearSelection();
        dialog.listVoices->findItems(voice, Qt::MatchExactly).first()->setSelected(true);
    }
    QStringList messages()
    {
        QStringList out;
        for (const auto &shown : run.answerer().shown(QStringLiteral("msgbox")))
            out << shown.prompt;
        return out;
    }

    speechtest::ToneRenderers renderers;
    std::shared_ptr<playerstest::TestPlayers> players;
    QTemporaryDir temp;
};

TEST_F(frmSpeakBulletinTest, FirstUseShowsTheDefaults)
{
    frmSpeakBulletin *dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "\"Text to Speech\" the Bulletin to a Cart");
    const struct {
        QCheckBox *check;
        QLineEdit *box;
        QString text;
    } options[] = {{dialog->chkPreRoll, dialog->txtPreroll, frmSpeakBulletin::kDefaultPreRoll},
                   {dialog->chkAndFinally, dialog->txtAndFinally, "And finally,"},
                   {dialog->chkPostRoll, dialog->txtPostRoll, frmSpeakBulletin::kDefaultPostRoll}};
    for (const auto &o : options) {
        EXPECT_TRUE(o.check->isChecked()) << o.text.toStdString();
        EXPECT_TRUE(o.box->isEnabled());
        EXPECT_EQ(o.box->text(), o.text);
    }
    EXPECT_FALSE(dialog->chkInterstitial->isChecked());
    EXPECT_TRUE(dialog->txtIntHDRef->text().isEmpty());
    EXPECT_FALSE(dialog->txtIntHDRef->isEnabled());
    EXPECT_FALSE(dialog->cmdBrowseIntCart->isEnabled());
    EXPECT_EQ(dialog->listVoices->count(), 3);
    EXPECT_EQ(selectedVoices(*dialog), QStringList{"Voice A"}) << "the renderer's own voice";
    EXPECT_EQ(dialog->sldRate->value(), 3); // the renderer's own rate
    EXPECT_EQ(dialog->sldRate->pageStep(), 5);
    EXPECT_FALSE(dialog->cmdPlayDestCart->isEnabled());
    dialog->txtDestHDRef->setText("1001");
    EXPECT_TRUE(dialog->cmdPlayDestCart->isEnabled());
}

// Creating keeps the choices: an option turned off as empty text (its
// default is back at the next opening), the destination trimmed, the voices
// by name (found again in any letter case); No to hearing it plays nothing.
TEST_F(frmSpeakBulletinTest, CreatingKeepsTheChoices)
{
    frmSpeakBulletin *dialog = open();
    dialog->txtDestHDRef->setText("  2001 ");
    dialog->chkPostRoll->click();
    EXPECT_FALSE(dialog->txtPostRoll->isEnabled());
    dialog->chkInterstitial->click();
    dialog->txtIntHDRef->setText("1001");
    select(*dialog, "Voice B");
    dialog->sldRate->setValue(-4);
    run.answerer().answer(int(services::vbNo));
    dialog->cmdCreateSpeech->click();

    ASSERT_EQ(messages(), QStringList{"Would you like to hear the Bulletin?"});
    ASSERT_EQ(renderers.log->texts(), (QStringList{frmSpeakBulletin::kDefaultPreRoll,
                                                   ",And finally,The harbour wall will be rebuilt.."}));
    EXPECT_EQ(renderers.log->said.first().voice, "Voice B");
    EXPECT_EQ(store().GetHDItem("2001")->Title(), "Auto-Bulletin");
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerClosed);
    EXPECT_EQ(players->player(2).state, audiostore::kPlayerClosed);
    EXPECT_TRUE(dialog->cmdCreateSpeech->isEnabled());

    EXPECT_EQ(stored("DestHDReference"), "2001");
    EXPECT_EQ(stored("IntHDReference"), "1001");
    EXPECT_EQ(stored("Voices"), "|Voice B|");
    EXPECT_EQ(stored("VoiceRate"), "-4");
    EXPECT_EQ(stored("PreRoll"), frmSpeakBulletin::kDefaultPreRoll);
    EXPECT_EQ(stored("PostRoll"), "");
    dialog->Unload(desk::vbFormCode);

    frmSpeakBulletin *again = open();
    EXPECT_FALSE(again->chkPostRoll->isChecked());
    EXPECT_EQ(again->txtPostRoll->text(), frmSpeakBulletin::kDefaultPostRoll);
    EXPECT_TRUE(again->chkInterstitial->isChecked());
    EXPECT_EQ(again->txtIntHDRef->text(), "1001");
    EXPECT_EQ(again->txtDestHDRef->text(), "2001");
    EXPECT_EQ(again->sldRate->value(), -4);
    EXPECT_EQ(selectedVoices(*again), (QStringList{"Voice B", "voice b"}));

    // Yes plays the new cart.
    run.answerer().answer(int(services::vbYes));
    again->cmdCreateSpeech->click();
    EXPECT_EQ(players->player(1).cart, store().NormaliseCart("2001"));
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerPlaying);
}

// The voices by their names, whatever order the engine has them in; the
// remembered ones chosen, else the renderer's own; a click chooses one voice
// and Ctrl with a click adds one, the voices then taking turns.
TEST_F(frmSpeakBulletinTest, TheVoicesAreListedByNameWithOneChosenAtFirst)
{
    speechtest::ToneRenderers engine(
        QStringList{"Welsh", "Chuvash", "danish", "Afrikaans", "English (Great Britain)"});
    const auto key = frmSpeakBulletin::SettingsKey();
    auto &registry = ql::registryUtility();
    const struct {
        const char *remembered; // null: nothing stored
        QStringList selected;
    } cases[] = {
        {nullptr, {"Welsh"}},              // a new renderer speaks its first voice
        {"|Chuvash|English (Great Britain)|", {"Chuvash", "English (Great Britain)"}},
        {"|Klingon|", {"Welsh"}},          // no longer installed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remembered ? c.remembered : "nothing remembered");
        if (c.remembered)
            registry.WriteString(config::RegistryRoot::CurrentUser, key, "Voices", QString::fromUtf8(c.remembered));
        frmSpeakBulletin *dialog = open();
        QStringList shown;
        for (int row = 0; row < dialog->listVoices->count(); ++row)
            shown << dialog->listVoices->item(row)->text();
        EXPECT_EQ(shown, (QStringList{"Afrikaans", "Chuvash", "danish", "English (Great Britain)", "Welsh"}));
        EXPECT_EQ(selectedVoices(*dialog), c.selected);
        dialog->Unload(desk::vbFormCode);
    }

    frmSpeakBulletin *dialog = open();
    dialog->txtDestHDRef->setText("2001");
    const auto click = [dialog](const QString &voice, Qt::KeyboardModifiers modifiers) {
        QListWidgetItem *item = dialog->listVoices->findItems(voice, Qt::MatchExactly).first();
        QTest::mouseClick(dialog->listVoices->viewport(), Qt::LeftButton, modifiers,
                          dialog->listVoices->visualItemRect(item).center());
    };
    dialog->show();
    click("danish", Qt::NoModifier);
    EXPECT_EQ(selectedVoices(*dialog), QStringList{"danish"});
    click("Afrikaans", Qt::ControlModifier);
    EXPECT_EQ(selectedVoices(*dialog), (QStringList{"Afrikaans", "danish"}));
    run.answerer().answer(int(services::vbNo));
    dialog->cmdCreateSpeech->click();
    QStringList voices;
    for (const auto &said : engine.log->said)
        voices << said.voice;
    // In the list's order, taking turns; each name speaks in its own voice of
    // the engine.
    EXPECT_EQ(voices.mid(0, 3), (QStringList{"Afrikaans", "danish", "Afrikaans"}));
    EXPECT_EQ(stored("Voices"), "|Afrikaans|danish|");
    dialog->Unload(desk::vbFormCode);
}

// Each refusal shows its message, speaks nothing and keeps nothing.
TEST_F(frmSpeakBulletinTest, RefusesWhatCannotBeMade)
{
    const struct {
        const char *name;
        std::function<void(frmSpeakBulletin &)> change;
        QString message;
    } cases[] = {
        {"no destination", [](frmSpeakBulletin &d) { d.txtDestHDRef->clear(); }, "You must enter a valid Cart Number"},
        {"a cart the person may not edit", [](frmSpeakBulletin &d) { d.txtDestHDRef->setText("5001"); },
         "You are not allowed to edit cart 5001"},
        {"no opening words", [](frmSpeakBulletin &d) { d.txtPreroll->clear(); },
         "You have not entered the text to start the bulletin with"},
        {"no prefix", [](frmSpeakBulletin &d) { d.txtAndFinally->clear(); },
         "You have not entered the text to prefix the final story with"},
        {"no closing words", [](frmSpeakBulletin &d) { d.txtPostRoll->clear(); },
         "You have not entered the text to finish the bulletin with"},
        {"no cart between stories",
         [](frmSpeakBulletin &d) {
             d.chkInterstitial->click();
             d.txtIntHDRef->setText("not a cart!");
         },
         "You have not selected the Cart to use in between stories"},
        {"no voice", [](frmSpeakBulletin &d) { d.listVoices->clearSelection(); },
         "You must select at least one voice to use for the Bulletin"},
    };
    // The person may edit only the carts 2000 to 2999.
    auto user = desk::programObjects().Directory->CurrentUser();
    user->setCartRightsExempt(false);
    user->CartRights().setPersonalArea(2000, 2999);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run.answerer().clear();
        frmSpeakBulletin *dialog = open();
        dialog->txtDestHDRef->setText("2001");
        select(*dialog, "Voice A");
        c.change(*dialog);
        dialog->cmdCreateSpeech->click();
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(renderers.log->said.isEmpty());
        EXPECT_EQ(stored("Voices"), "<absent>");
        EXPECT_EQ(stored("DestHDReference"), "<absent>");
        dialog->Unload(desk::vbFormCode);
    }
}

// Play hands the cart to a free player unless a player already holds it.
TEST_F(frmSpeakBulletinTest, PlaysACartNoPlayerHolds)
{
    frmSpeakBulletin *dialog = open();
    dialog->txtDestHDRef->setText("1001");
    dialog->cmdPlayDestCart->click();
    EXPECT_EQ(players->player(1).cart, store().NormaliseCart("1001"));
    dialog->cmdPlayDestCart->click();
    EXPECT_TRUE(players->player(2).cart.isEmpty());
}

} // namespace
