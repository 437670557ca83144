// The highlight words of the database settings dialog: the preview in the
// highlight font and the string list dialog opened from it.

#include "DatabaseSettingsFixture.h"

#include "newscore/admin/frmListStrings.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "webbrowser/uWebBrowser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

using newscore::admin::frmListStrings;

// Follows the highlight words from the dialog's own copy to the preview, and through the list
// dialog back again. The words are one string with "|" between them; the preview shows the same
// words one to a line. The helper sets words and font first and then draws the preview, which both
// tests read as plain text.
class frmDatabaseSettingsHighlightTest : public DatabaseSettingsFixture {
protected:
    QString preview() const { return dialog->ctlHighlight->DocumentText(); }
    void showWords(const QString &words)
    {
        dialog->setHighlightWords(words);
        // The values after the name are size, colour, bold, italic and underline, in that order,
        // as the first test reads them back; the last one is not checked.
        dialog->setHighlightFont({QStringLiteral("Tahoma"), 4, 255, 1, 0, 1, 0});
        dialog->DisplayHighlightWords();
    }
};

TEST_P(frmDatabaseSettingsHighlightTest, ThePreviewShowsOneWordALineInTheHighlightFont)
{
    showWords(QStringLiteral("fire|flood"));
    EXPECT_EQ(preview(), "fire\nflood");
    const newscore::FontSettings font = dialog->HighlightFont();
    EXPECT_EQ(font.Name, "Tahoma");
    EXPECT_EQ(font.Size, 4);
    EXPECT_EQ(font.Colour, 255);
    EXPECT_EQ(font.Bold, 1);
    EXPECT_EQ(font.Italic, 0);
    EXPECT_EQ(font.Underline, 1);
    // The whole sample carries the font, with no margin around the body.
    dialog->ctlHighlight->Update();
    EXPECT_EQ(dialog->ctlHighlight->Bold(), 1);
    const QTextFrameFormat body = dialog->ctlHighlight->Document()->rootFrame()->frameFormat();
    EXPECT_EQ(body.topMargin(), 0);
    EXPECT_EQ(body.leftMargin(), 0);

    showWords(QString());
    // An empty word list leaves a single space in the preview, not an empty document.
    EXPECT_EQ(preview(), " ");
}

TEST_P(frmDatabaseSettingsHighlightTest, TheListDialogEditsTheWordsAndACancelChangesNothing)
{
    showWords(QStringLiteral("fire|flood"));
    const std::vector<std::function<void(frmListStrings *)>> cancels{
        [](frmListStrings *d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](frmListStrings *d) {
            QCloseEvent close;
            QCoreApplication::sendEvent(d, &close);
        },
    };
    for (const auto &cancel : cancels) {
        // Has to be set up before the click below, which opens the list dialog; the callback then
        // works in it and closes it.
        testwindows::whenShown<frmListStrings>([&cancel](frmListStrings *d) {
            EXPECT_EQ(d->windowTitle(), "Story Highlight Words");
            EXPECT_EQ(d->listStrings->count(), 2);
            d->txtString->setText(QStringLiteral("storm"));
            d->cmdAdd->click();
            cancel(d);
        });
        dialog->cmdEditHighlightList->click();
        // "storm" was added to the dialog's list before it was cancelled, so this shows that the
        // list is taken over on OK only.
        EXPECT_EQ(dialog->HighlightWords(), "fire|flood");
        EXPECT_EQ(preview(), "fire\nflood");
    }

    testwindows::whenShown<frmListStrings>([](frmListStrings *d) {
        d->txtString->setText(QStringLiteral("storm"));
        d->cmdAdd->click();
        d->cmdOK->click();
    });
    dialog->cmdEditHighlightList->click();
    EXPECT_EQ(dialog->HighlightWords(), "fire|flood|storm");
    EXPECT_EQ(preview(), "fire\nflood\nstorm");
    // The settings object keeps its words until the dialog is saved.
    EXPECT_EQ(newsDB().Settings()->HighlightWords(), "");
}

NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsHighlightTest);
