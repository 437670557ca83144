// The story window in a running main window: a stored story shown with its
// lock, carts, hyperlink and history; a new story; the toolbar buttons this
// workstation shows; the priorities; the edit commands and the cart field.
#include "StoryWindowFixture.h"

#include "StoryToolbar.h"

#include "widgets/controls/uComboImageBox.h"

#include "audiostore/HDItemList.h"
#include "config/RegistryUtility.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/publisher/cNewsWKX.h"
#include "pad/uPad.h"
#include "setup/cSettings.h"
#include "utility/UtilityObjects.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace storytest;

namespace {

QStringList lines(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
}

TEST_F(StoryWindowTest, ALockedStoryOpensLockedWithItsCartsLinkAndHistoryAndTheNextOneUnlocked)
{
    const QString first = cartWithAudio(QStringLiteral("9201"), QStringLiteral("Fire chief"));
    const QString second = cartWithAudio(QStringLiteral("9202"), QStringLiteral("Witness"));
    auto locked = story(QStringLiteral("Harbour fire"), {first, second}, false);
    locked->setflags(newscore::sfLocked);
    locked->setHyperlink(QStringLiteral("https://news.example/harbour-fire"));
    locked->AddDestinationByNumber(999); // a destination the list has no row for
    for (int save = 0; save < 3; ++save) {
        locked->setCut(QString::number(save + 1));
        ASSERT_TRUE(db().SaveStory(locked));
        clock->advanceMs(60'000);
    }
    auto unlocked = story(QStringLiteral("Night buses"));

    desk::frmStory *window = open(locked);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Button(QStringLiteral("locked"))->isChecked());
    EXPECT_TRUE(window->bLocked);
    EXPECT_FALSE(window->wbBody->EditMode());
    EXPECT_TRUE(window->txtItemTitle->isReadOnly());
    EXPECT_TRUE(window->ctlStoryImages->Locked());
    EXPECT_FALSE(window->lvwDestinations->isEnabled());
    EXPECT_EQ(desk::frmStory::FindRow(window->lvwDestinations, QStringLiteral("c999")), nullptr);
    ASSERT_EQ(window->ctlPad->ItemCount(), 2);
    EXPECT_EQ(window->ctlPad->Entry(1), first);
    EXPECT_EQ(window->ctlPad->Entry(2), second);
    EXPECT_EQ(window->txtHDRef->text(), first);
    EXPECT_FALSE(window->picHyperlink->isHidden());
    EXPECT_EQ(window->lblHyperlink->text(), QStringLiteral("https://news.example/harbour-fire"));
    const QStringList history = lines(window->txtEditHistory->toPlainText());
    ASSERT_EQ(history.size(), 3);
    const QString by = QStringLiteral(" : Edited by ") + kelvanetest::kAdmin + QStringLiteral(" on ") +
                       db().ComputerName();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(history[i].endsWith(by)) << history[i].toStdString();
        // Newest first: 09:02:01, 09:01:01, 09:00:01.
        EXPECT_TRUE(history[i].contains(QStringLiteral("09:0%1:01").arg(2 - i))) << history[i].toStdString();
    }
    EXPECT_FALSE(locked->IsEdited());
    EXPECT_FALSE(window->Button(QStringLiteral("save"))->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour fire"));
    EXPECT_FALSE(window->bLoading());

    window->setNewsStory(unlocked);
    EXPECT_FALSE(window->Button(QStringLiteral("locked"))->isChecked());
    EXPECT_FALSE(window->bLocked);
    EXPECT_TRUE(window->wbBody->EditMode());
    EXPECT_FALSE(window->txtItemTitle->isReadOnly());
    EXPECT_TRUE(window->lvwDestinations->isEnabled());
    EXPECT_EQ(window->ctlPad->ItemCount(), 0);
    EXPECT_TRUE(window->picHyperlink->isHidden());
    EXPECT_EQ(lines(window->txtEditHistory->toPlainText()).size(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Night buses"));
    EXPECT_FALSE(unlocked->IsEdited());
}

TEST_F(StoryWindowTest, NoStoryGivesANewUntitledStoryWithTheDefaultDestinationsAndTheUserAsAuthor)
{
    desk::frmStory window;
    window.setNewsStory(nullptr);
    const auto story = window.NewsStory();
    ASSERT_TRUE(story);
    EXPECT_EQ(story->Reference(), 0);
    EXPECT_EQ(story->Author(), user().Name());
    EXPECT_EQ(window.comboAuthor->currentText(), user().Name());
    auto expected = db().GetNewStory();
    db().AddDefaultDestinationsToStory(expected.get());
    EXPECT_EQ(story->NumberDestinations(), expected->NumberDestinations());
    // A new story is unsaved, so marked edited.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("*Untitled Story"));
    EXPECT_TRUE(window.txtEditHistory->toPlainText().isEmpty());
    EXPECT_TRUE(run.trace().contains(QStringLiteral("Exit frmStory:UpdateHistory - Story not saved")));
    EXPECT_EQ(window.Panel(QStringLiteral("audiolength"))->text(), ql::dateUtility().FormatSeconds(0, 3));
    EXPECT_FALSE(window.cmdPlayCart->isEnabled());
    EXPECT_FALSE(window.cmdPreviewOut->isEnabled());
    // Each default destination is checked and pending.
    int checked = 0;
    for (int row = 0; row < window.lvwDestinations->topLevelItemCount(); ++row)
        if (window.lvwDestinations->topLevelItem(row)->checkState(0) == Qt::Checked) {
            ++checked;
            EXPECT_EQ(window.lvwDestinations->topLevelItem(row)->text(1), QStringLiteral("Pending"));
        }
    EXPECT_EQ(checked, expected->NumberDestinations());
    EXPECT_FALSE(window.bLoading());
    closeUnsaved(window);
}

TEST_F(StoryWindowTest, PrioritiesWithABlankDescriptionKeepTheirPositionsAsItemNumbers)
{
    const auto priorities = db().StoryPriorities();
    ASSERT_GE(priorities->Count(), 3);
    priorities->Item(2)->setDescription(QStringLiteral("   "));
    desk::frmStory window;
    ASSERT_GE(window.comboPriority->count(), 2);
    EXPECT_EQ(window.comboPriority->itemText(0), priorities->Item(1)->Description());
    EXPECT_EQ(window.comboPriority->ItemNumber(0), 1);
    EXPECT_EQ(window.comboPriority->itemText(1), priorities->Item(3)->Description());
    EXPECT_EQ(window.comboPriority->ItemNumber(1), 3);
    EXPECT_EQ(window.comboPriority->count(), priorities->Count() - 1);
    closeUnsaved(window);
}

// --- Which buttons this workstation shows ---

struct PresenceCase {
    const char *name;
    std::function<void(StoryWindowTest &, const QString &folder)> arrange;
    QStringList shown;
    QStringList hidden;
    const char *cmsTooltip; // null: not checked
    const char *cmsTag;
    bool dynamicPicture;
};

void PrintTo(const PresenceCase &c, std::ostream *os) { *os << c.name; }

class ToolbarPresence : public StoryWindowTest, public ::testing::WithParamInterface<PresenceCase> {
public:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void program(const QString &folder, const char *valueKey, const char *value, const char *file)
    {
        QDir().mkpath(folder);
        writeFile(folder + QLatin1Char('/') + QLatin1String(file), "#!/bin/sh\n");
        ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine, QLatin1String(valueKey),
                                          QLatin1String(value), folder);
    }
    QString databaseFolder() { return db().DatabaseInfo()->DatabaseLocation(); }
};

const char *kEditKey = "Software\\Quenlow\\Orvella News v4\\Edit";
const char *kDidozaKey = "Software\\Quenlow\\Utils\\Devarevu Didoza v1";

const PresenceCase kPresence[] = {
    {"NothingSet",
     [](StoryWindowTest &, const QString &) {
         desk::newsProgram().NewsDB->WKX()->IndividualStoryDestination.clear();
     },
     {},
     {"internet", "internetsep", "cms", "cmssep", "speak", "speaksep", "twitter", "audioboom", "facebook", "socialsep"},
     nullptr, "", false},
    {"IndividualStoryDestination",
     [](StoryWindowTest &t, const QString &) {
         desk::newsProgram().NewsDB->WKX()->IndividualStoryDestination = QStringLiteral("story-%REF%.htm");
     },
     {"internet", "internetsep"}, {"cms"}, nullptr, "", false},
    {"CmsWithoutDisplayName",
     [](StoryWindowTest &t, const QString &) {
         ToolbarPresence::writeFile(static_cast<ToolbarPresence &>(t).databaseFolder() + "/CMSPublish.ini",
                                    "[Destination]\nCMS=Ektron\n");
     },
     {"cms", "cmssep"}, {}, "Post to Ektron CMS", "Ektron", false},
    {"CmsWithDisplayNameAndAnEmptyIcon",
     [](StoryWindowTest &t, const QString &) {
         const QString folder = static_cast<ToolbarPresence &>(t).databaseFolder();
         ToolbarPresence::writeFile(folder + "/CMSPublish.ini", "[Destination]\nCMS=Ektron\nDisplayName=Station Web\n");
         ToolbarPresence::writeFile(folder + "/CMSPublish.ico", "");
     },
     {"cms", "cmssep"}, {}, "Post to Station Web", "Ektron", false},
    {"CmsWithAPicture",
     [](StoryWindowTest &t, const QString &) {
         const QString folder = static_cast<ToolbarPresence &>(t).databaseFolder();
         ToolbarPresence::writeFile(folder + "/CMSPublish.ini", "[Destination]\nCMS=Ektron\n");
         QImage icon(16, 16, QImage::Format_ARGB32);
         icon.fill(Qt::darkMagenta);
         ASSERT_TRUE(icon.save(folder + "/CMSPublish.ico", "PNG"));
     },
     {"cms"}, {}, "Post to Ektron CMS", "Ektron", true},
    {"SpeakToFile",
     [](StoryWindowTest &, const QString &) { desk::newsProgram().ProgramSettings->BulletinsSpeakToFile = true; },
     {"speak", "speaksep"}, {"socialsep"}, nullptr, "", false},
    {"TwitterAlone",
     [](StoryWindowTest &t, const QString &) { desk::newsProgram().NewsDB->Settings()->setTwitterEnabled(true); },
     {"twitter", "socialsep"}, {"audioboom", "facebook"}, nullptr, "", false},
    {"AudioBoomAndFacebookWithTheirPrograms",
     [](StoryWindowTest &, const QString &folder) {
         auto *settings = desk::newsProgram().NewsDB->Settings();
         settings->setAudioBooEnabled(true);
         settings->setFacebookEnabled(true);
         ToolbarPresence::program(folder + "/boom", kEditKey, "AudioBoomAppLocation", "Nembrel.exe");
         ToolbarPresence::program(folder + "/fb", kDidozaKey, "AppLocation", "Balmerly.exe");
     },
     {"audioboom", "facebook", "socialsep"}, {"twitter"}, nullptr, "", false},
    {"AudioBoomAndFacebookWithoutTheirPrograms",
     [](StoryWindowTest &, const QString &folder) {
         auto *settings = desk::newsProgram().NewsDB->Settings();
         settings->setAudioBooEnabled(true);
         settings->setFacebookEnabled(true);
         ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine, QLatin1String(kEditKey),
                                           QStringLiteral("AudioBoomAppLocation"), folder + "/none");
         ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine, QLatin1String(kDidozaKey),
                                           QStringLiteral("AppLocation"), folder + "/none");
     },
     {}, {"audioboom", "facebook", "socialsep"}, nullptr, "", false},
};

INSTANTIATE_TEST_SUITE_P(frmStoryToolbar, ToolbarPresence, ::testing::ValuesIn(kPresence),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(ToolbarPresence, ShowsTheButtonsThisWorkstationCanUse)
{
    const PresenceCase &c = GetParam();
    c.arrange(*this, run.root());
    if (HasFatalFailure())
        return;
    desk::frmStory window;
    for (const QString &key : c.shown)
        EXPECT_TRUE(window.Button(key)->isVisible()) << key.toStdString();
    for (const QString &key : c.hidden)
        EXPECT_FALSE(window.Button(key)->isVisible()) << key.toStdString();
    EXPECT_EQ(window.Button(QStringLiteral("cms"))->data().toString(), QString::fromLatin1(c.cmsTag));
    if (c.cmsTooltip) {
        EXPECT_EQ(window.Button(QStringLiteral("cms"))->toolTip(), QString::fromLatin1(c.cmsTooltip));
    }
    EXPECT_EQ(window.imgToolbar.Contains(QStringLiteral("cmsdynamic")), c.dynamicPicture);
    closeUnsaved(window);
}

TEST_F(StoryWindowTest, TheToolbarCarriesTheKeysTagsTooltipsAndMenusOfItsTable)
{
    desk::frmStory window;
    for (const auto &spec : desk::StoryToolbar::Buttons()) {
        if (spec.key.isEmpty())
            continue;
        QAction *action = window.Button(spec.key);
        ASSERT_NE(action, nullptr) << spec.key.toStdString();
        EXPECT_EQ(action->data().toString(), spec.tag) << spec.key.toStdString();
        if (spec.style != desk::StoryToolbar::Style::Separator && spec.key != QLatin1String("cms")) {
            EXPECT_EQ(action->toolTip(), spec.tooltip) << spec.key.toStdString();
        }
    }
    EXPECT_TRUE(window.Button(QStringLiteral("locked"))->isCheckable());
    ASSERT_TRUE(window.Button(QStringLiteral("font"))->menu());
    EXPECT_EQ(window.Button(QStringLiteral("font"))->menu()->actions().size(), 7);
    EXPECT_EQ(window.Button(QStringLiteral("resetfont"))->menu()->actions().first()->objectName(),
              QStringLiteral("resetfontforce"));
    EXPECT_EQ(window.imgToolbar.Count(), desk::StoryToolbar::PictureKeys().size());
    for (const QString &key : desk::StoryToolbar::PictureKeys())
        EXPECT_FALSE(window.imgToolbar.Item(key).isNull()) << key.toStdString();
    EXPECT_EQ(window.tbsMain->tabPosition(), QTabWidget::East);
    EXPECT_EQ(window.tbsMain->count(), 6);
    closeUnsaved(window);
}

// --- Edit commands and the cart field ---

struct ActionCase {
    const char *name;
    int action;
    const char *text;      // the field's text afterwards
    const char *clipboard; // the clipboard afterwards
    int selected;          // characters selected afterwards
};

void PrintTo(const ActionCase &c, std::ostream *os) { *os << c.name; }

class ProcessActionTable : public StoryWindowTest, public ::testing::WithParamInterface<ActionCase> {};

// The field holds "Harbour fire" with "fire" selected; the clipboard holds "blaze".
const ActionCase kActions[] = {
    {"Cut", 0, "Harbour ", "fire", 0},          {"Copy", 1, "Harbour fire", "fire", 4},
    {"Delete", 2, "Harbour ", "blaze", 0},      {"Paste", 3, "Harbour blaze", "blaze", 0},
    {"SelectAll", 6, "Harbour fire", "blaze", 12}, {"Other", 9, "Harbour fire", "blaze", 4},
};

INSTANTIATE_TEST_SUITE_P(frmStoryProcessAction, ProcessActionTable, ::testing::ValuesIn(kActions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(ProcessActionTable, OnTheFocusedTextFieldAndOnTheFocusedEditor)
{
    const ActionCase &c = GetParam();
    desk::frmStory window;
    window.show();
    window.txtItemTitle->setText(QStringLiteral("Harbour fire"));
    window.txtItemTitle->setSelection(8, 4);
    window.txtItemTitle->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("blaze"));
    window.ProcessAction(c.action);
    EXPECT_EQ(window.txtItemTitle->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.clipboard));
    EXPECT_EQ(window.txtItemTitle->selectedText().size(), c.selected);

    // The same on the body editor.
    window.wbBody->setDocumentText(QStringLiteral("Harbour fire"));
    QTextCursor cursor = window.wbBody->editor()->textCursor();
    cursor.setPosition(8);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    window.wbBody->editor()->setTextCursor(cursor);
    window.wbBody->editor()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("blaze"));
    window.ProcessAction(c.action);
    EXPECT_EQ(window.wbBody->DocumentText(), QString::fromLatin1(c.text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.clipboard));
    EXPECT_EQ(window.wbBody->editor()->textCursor().selectedText().size(), c.selected);
    closeUnsaved(window);
}

TEST_F(StoryWindowTest, UndoAndRedoUseTheFieldsOwnHistoryAndTheMarkerGoesIntoTheBody)
{
    desk::frmStory window;
    window.show();
    window.txtAudioOut->setFocus();
    window.txtAudioOut->insert(QStringLiteral("...in Harbour Street"));
    window.ProcessAction(4);
    EXPECT_TRUE(window.txtAudioOut->text().isEmpty());
    window.ProcessAction(5);
    EXPECT_EQ(window.txtAudioOut->text(), QStringLiteral("...in Harbour Street"));

    // The marker replaces the body's selection whatever has the focus.
    window.wbBody->setDocumentText(QStringLiteral("Listen: here."));
    QTextCursor cursor = window.wbBody->editor()->textCursor();
    cursor.setPosition(8);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    window.wbBody->editor()->setTextCursor(cursor);
    window.ProcessAction(7);
    EXPECT_EQ(window.wbBody->DocumentText(), QStringLiteral("Listen: <AUDIO>."));
    EXPECT_EQ(window.txtAudioOut->text(), QStringLiteral("...in Harbour Street"));

    // The cart field takes only cart numbers of 1 or more.
    window.txtHDRef->setText(QStringLiteral("9201"));
    for (int number : {0, -1})
        window.UpdateDisplay(number);
    EXPECT_EQ(window.txtHDRef->text(), QStringLiteral("9201"));
    window.UpdateDisplay(123);
    EXPECT_EQ(window.txtHDRef->text(), QStringLiteral("123"));
    closeUnsaved(window);
}

} // namespace
