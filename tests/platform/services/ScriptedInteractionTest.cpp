#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"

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

TEST(Interaction, ButtonsAndDefaults)
{
    EXPECT_EQ(buttonsOf(vbYesNoCancel), (QList<int>{vbYes, vbNo, vbCancel}));
    EXPECT_EQ(buttonsOf(vbAbortRetryIgnore | vbCritical), (QList<int>{vbAbort, vbRetry, vbIgnore}));
    EXPECT_EQ(defaultAnswerOf(vbOKCancel | vbDefaultButton2), vbCancel);
    EXPECT_EQ(defaultAnswerOf(vbOKOnly | vbDefaultButton3), vbOK); // no third button
}
