// The copyright code and the two alternate durations of the open cart.
#include "VelourEditFieldsRun.h"

#include "audiostore/DarirarerSettings.h"

#include <QCheckBox>
#include <QComboBox>

using namespace velouredittest;

namespace {

class VelourEditCopyrightTest : public VelourEditFieldsRun {};

} // namespace

TEST_F(VelourEditCopyrightTest, TheCodeIsStoredOnlyWhileItsBoxIsTicked)
{
    const int promo = store()->DarirarerSettings()->GetContentTypeNumber(QStringLiteral("Promo"));
    ASSERT_GE(promo, 0);
    // Gives the cart a content type with a known code, so the list has P to fall back on once the
    // box is cleared.
    item().setContentTypeNumber(promo);
    QComboBox *list = editor->listCopyrightCode;
    const auto choose = [list](const char *text) { list->setCurrentIndex(list->findText(QString::fromLatin1(text))); };

    editor->chkCopyrightCode->click();
    EXPECT_TRUE(list->isEnabled());
    choose("C - Commercial");
    EXPECT_EQ(item().CopyrightCode(), QStringLiteral("C"));
    EXPECT_TRUE(editor->bEdited);
    choose("<Not Specified>");
    EXPECT_EQ(item().CopyrightCode(), QString());
    choose("S - Station Ident");
    EXPECT_EQ(item().CopyrightCode(), QStringLiteral("S"));

    // Cleared, the list shows the content type's code; the cart keeps none.
    editor->chkCopyrightCode->click();
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentText(), QStringLiteral("P - Promo"));
    EXPECT_EQ(item().CopyrightCode(), QString());
    // Ticked again, the letter shown is stored.
    editor->chkCopyrightCode->click();
    EXPECT_EQ(item().CopyrightCode(), QStringLiteral("P"));

    // Filling the details stores and marks nothing.
    editor->ClearEdits();
    // The flag is set by hand round the choice and reset at once, since changes made while it is
    // on are ignored.
    editor->bLoadingInfo = true;
    choose("D - Disc");
    editor->bLoadingInfo = false;
    EXPECT_EQ(item().CopyrightCode(), QStringLiteral("P"));
    EXPECT_FALSE(editor->bEdited);
}

TEST_F(VelourEditCopyrightTest, ADurationIsStoredOnceEveryDigitIsTyped)
{
    struct Case {
        const char *name;
        QCheckBox *box;
        QLineEdit *field;
        // Member pointers let one loop run the same steps on both durations, each with its own
        // getter and setter.
        float (audiostore::HDItem::*stored)() const;
        void (audiostore::HDItem::*store)(float);
    };
    const Case cases[] = {
        {"music", editor->chkCopyrightMusicDuration, editor->mtxtCopyrightMusicDuration,
         &audiostore::HDItem::AltMusicDuration, &audiostore::HDItem::setAltMusicDuration},
        {"total", editor->chkCopyrightTotalDuration, editor->mtxtCopyrightTotalDuration,
         &audiostore::HDItem::AltTotalDuration, &audiostore::HDItem::setAltTotalDuration},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto stored = [&] { return (item().*c.stored)(); };
        c.box->click();
        ASSERT_TRUE(c.field->isEnabled());
        // The field is emptied first and 7 is put straight into the item after it, so a later 7
        // proves that the typing stored nothing.
        c.field->clear();
        (item().*c.store)(7);
        editor->ClearEdits();

        // Three digits of six mark the cart as edited but leave the stored 7 alone.
        type(c.field, QStringLiteral("012"));
        EXPECT_TRUE(editor->bEdited);
        EXPECT_FLOAT_EQ(stored(), 7);
        type(c.field, QStringLiteral("012345"));
        EXPECT_EQ(c.field->text(), QStringLiteral("01:23:45"));
        // 01:23:45 is 3600 + 1380 + 45 = 5025 seconds.
        EXPECT_FLOAT_EQ(stored(), 5025);

        // Unticking stores 0 but leaves the text in the field, which is why the next click brings
        // back 5025.
        c.box->click();
        EXPECT_FLOAT_EQ(stored(), 0);
        EXPECT_FALSE(c.field->isEnabled());
        c.box->click();
        EXPECT_FLOAT_EQ(stored(), 5025);

        editor->ClearEdits();
        editor->bLoadingInfo = true;
        c.field->setText(QStringLiteral("00:00:09"));
        editor->bLoadingInfo = false;
        EXPECT_FLOAT_EQ(stored(), 5025);
        EXPECT_FALSE(editor->bEdited);

        // Nothing is selected beforehand, so the full selection found below must come from
        // entering the field.
        c.field->deselect();
        enter(c.field);
        EXPECT_EQ(c.field->selectionStart(), 0);
        // Compared with displayText, which includes the input mask's blanks, so the whole field
        // must be selected.
        EXPECT_EQ(c.field->selectedText().size(), c.field->displayText().size());
    }
}
