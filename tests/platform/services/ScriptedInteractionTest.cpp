#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace services;

TEST(ScriptedInteraction, AnswersFromTheScriptThenWithDefaults)
{
    auto scripted = std::make_shared<ScriptedInteraction>();
    auto previous = installInteraction(scripted);

    scripted->answer(vbNo);
    scripted->answer(QString("typed"));
    scripted->answer(QVariant()); // cancel the next question
    EXPECT_EQ(msgBox("Save changes?", vbYesNoCancel | vbQuestion, "Story"), vbNo);
    EXPECT_EQ(inputBox("Name?").value_or("cancelled"), "typed");
    EXPECT_EQ(inputBox("Again?").value_or("cancelled"), "cancelled");
    // Script used up: the default button answers.
    EXPECT_EQ(msgBox("Delete?", vbYesNo | vbDefaultButton2), vbNo);
    EXPECT_EQ(msgBox("Delete?", vbYesNoCancel | vbDefaultButton3), vbCancel);
    EXPECT_EQ(msgBox("Done"), vbOK);

    const auto boxes = scripted->shown("msgbox");
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0].prompt, "Save changes?");
    EXPECT_EQ(boxes[0].title, "Story");
    EXPECT_EQ(boxes[0].style, vbYesNoCancel | vbQuestion);

    scripted->cancelProgressAfter(2);
    interaction().progressBegin("Importing", true);
    interaction().progressUpdate(10, "one");
    EXPECT_FALSE(interaction().progressCancelRequested());
    interaction().progressUpdate(20, "two");
    EXPECT_TRUE(interaction().progressCancelRequested());
    interaction().progressEnd();

    {
        BusyPointer busy;
        EXPECT_EQ(interaction().mousePointer(), vbHourglass);
    }
    EXPECT_EQ(interaction().mousePointer(), vbDefault);
    installInteraction(previous);
}

TEST(ScriptedInteraction, CredentialsListsAndColours)
{
    ScriptedInteraction scripted;
    scripted.answer(QStringList{"ann", "secret"});
    scripted.answer(QVariant());
    scripted.answer(QString("Archive"));
    scripted.answer(7);
    scripted.answer(QColor(Qt::red));
    scripted.answer(QVariant());

    const std::optional<Credentials> login =
        scripted.requestCredentials({CredentialsKind::Login, "Login", "Who are you?", "ann", true});
    ASSERT_TRUE(login);
    EXPECT_EQ(login->name, "ann");
    EXPECT_EQ(login->password, "secret");
    EXPECT_TRUE(login->oldPassword.isEmpty());
    EXPECT_FALSE(scripted.requestCredentials({CredentialsKind::NewPassword, "New", {}, {}, true}));

    const QStringList databases{"Kelvane", "Archive"};
    EXPECT_EQ(scripted.chooseFromList("Which?", "Databases", databases, 0), 1); // by its text
    EXPECT_FALSE(scripted.chooseFromList("Which?", "Databases", databases, 0));   // index out of range
    EXPECT_EQ(scripted.chooseColour("Canvas", Qt::white), QColor(Qt::red));
    EXPECT_FALSE(scripted.chooseColour("Canvas", Qt::white));

    // Script used up: a list takes its preselected entry, credentials and
    // colours are cancelled (a login asked again must not loop for ever).
    EXPECT_EQ(scripted.chooseFromList("Which?", "Databases", databases, 1), 1);
    EXPECT_FALSE(scripted.chooseFromList("Which?", "Databases", databases, -1));
    EXPECT_FALSE(scripted.requestCredentials({}));
    EXPECT_FALSE(scripted.chooseColour("Canvas", Qt::white));

    const auto asked = scripted.shown("credentials");
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].offered.toString(), "ann");
    EXPECT_EQ(asked[1].style, int(CredentialsKind::NewPassword));
    EXPECT_EQ(scripted.shown("list").first().offered.toStringList(), databases);
    EXPECT_EQ(scripted.shown("colour").first().offered.value<QColor>(), QColor(Qt::white));
}

TEST(Interaction, TheHeadlessAnswererCancelsEveryChoice)
{
    auto previous = installInteraction(nullptr);
    EXPECT_FALSE(interaction().requestCredentials({}));
    EXPECT_FALSE(interaction().chooseFromList("Which?", {}, {"one"}, 0));
    EXPECT_FALSE(interaction().chooseColour({}, Qt::white));
    installInteraction(previous);
}

TEST(Interaction, ButtonsAndDefaults)
{
    EXPECT_EQ(buttonsOf(vbYesNoCancel), (QList<int>{vbYes, vbNo, vbCancel}));
    EXPECT_EQ(buttonsOf(vbAbortRetryIgnore | vbCritical), (QList<int>{vbAbort, vbRetry, vbIgnore}));
    EXPECT_EQ(defaultAnswerOf(vbOKCancel | vbDefaultButton2), vbCancel);
    EXPECT_EQ(defaultAnswerOf(vbOKOnly | vbDefaultButton3), vbOK); // no third button
}

TEST(ScriptedInteraction, FontChoicesAreAnsweredRecordedAndCancelled)
{
    ScriptedInteraction scripted;
    const QFont chosen(QStringLiteral("DejaVu Serif"), 18);
    scripted.answer(chosen);
    scripted.answer(QVariant());
    scripted.answer(QStringLiteral("not a font"));
    const QFont initial(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(scripted.chooseFont("Font", initial), chosen);
    EXPECT_FALSE(scripted.chooseFont("Font", initial)); // cancelled
    EXPECT_FALSE(scripted.chooseFont("Font", initial)); // not a font: cancelled
    EXPECT_FALSE(scripted.chooseFont("Font", initial)); // script used up
    const auto asked = scripted.shown("font");
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.first().offered.value<QFont>(), initial);

    auto previous = installInteraction(nullptr);
    EXPECT_FALSE(interaction().chooseFont({}, initial));
    installInteraction(previous);
}

TEST(ScriptedInteraction, FileChoosersWithAFilterIndex)
{
    ScriptedInteraction scripted;
    QTemporaryDir folder;
    const QString existing = folder.filePath("Promo.wav");
    QFile(existing).open(QIODevice::WriteOnly);
    const QString filter = "MPEG 3 (*.mp3);;WAV (*.wav)";

    // The chosen entry comes back with the file; a plain name keeps the index.
    int index = 2;
    scripted.answer(QVariantList{folder.filePath("a.mp3"), 1});
    EXPECT_EQ(scripted.chooseOpenFilesWithFilter("Open", folder.path(), filter, false, index),
              QStringList{folder.filePath("a.mp3")});
    EXPECT_EQ(index, 1);
    scripted.answer(folder.filePath("b.wav"));
    EXPECT_EQ(scripted.chooseSaveFileWithFilter("Save", "Proposed", filter, index), folder.filePath("b.wav"));
    EXPECT_EQ(index, 1);
    // Cancelled: nothing chosen, the index as it was.
    scripted.answer(QVariant());
    EXPECT_TRUE(scripted.chooseSaveFileWithFilter("Save", "Proposed", filter, index).isEmpty());
    EXPECT_EQ(index, 1);

    // An existing file is asked about: No cancels, Yes replaces.
    scripted.answer(QVariantList{existing, 2});
    scripted.answer(int(vbNo));
    EXPECT_TRUE(scripted.chooseSaveFileWithFilter("Save", "Proposed", filter, index).isEmpty());
    EXPECT_EQ(index, 1);
    scripted.answer(QVariantList{existing, 2});
    scripted.answer(int(vbYes));
    EXPECT_EQ(scripted.chooseSaveFileWithFilter("Save", "Proposed", filter, index), existing);
    EXPECT_EQ(index, 2);

    const auto saves = scripted.shown("save");
    ASSERT_EQ(saves.size(), 4);
    EXPECT_EQ(saves[0].style, 1); // the starting index
    EXPECT_EQ(saves[0].offered.toString(), "Proposed");
    EXPECT_EQ(scripted.shown("replace").size(), 2);
    EXPECT_EQ(scripted.shown("open").value(0).offered.toString(), filter);

    // An answerer without choosers of its own leaves the index alone.
    class Plain : public ScriptedInteraction {
    public:
        QString chooseSaveFileWithFilter(const QString &c, const QString &p, const QString &f, int &i) override
        {
            return Interaction::chooseSaveFileWithFilter(c, p, f, i);
        }
    } plain;
    plain.answer(QVariantList{existing, 2});
    int untouched = 1;
    plain.chooseSaveFileWithFilter("Save", "", filter, untouched);
    EXPECT_EQ(untouched, 1);
}
