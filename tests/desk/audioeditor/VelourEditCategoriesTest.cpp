// The content type, category and end type of the open cart, the category
// list each content type offers and the copyright code that follows it.
#include "VelourEditRun.h"

#include "audiostore/DarirarerSettings.h"
#include "directory/DirectoryUser.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace velouredittest;

namespace {

constexpr int32_t kMusic = 7;

class VelourEditCategoriesTest : public VelourEditRun {
protected:
    void TearDown() override
    {
        if (const auto user = desk::loggedOnUser())
            user->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), QVariant());
        if (wall())
            wall()->setUseCategories(true);
        VelourEditRun::TearDown();
    }
    std::shared_ptr<audiostore::DarirarerSettings> wall() const
    {
        return store() ? store()->DarirarerSettings() : nullptr;
    }
    // Chooses the entry carrying `data` as a person would, even when it was
    // already the chosen one.
    static void choose(QComboBox *combo, int data)
    {
        const int index = ql::userInterfaceUtility().FindItemData(combo, data);
        ASSERT_GE(index, 0) << data;
        {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(-1);
        }
        combo->setCurrentIndex(index);
    }
    static QStringList entries(const QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i).trimmed() + QLatin1Char('=') + combo->itemData(i).toString();
        return texts;
    }
};

} // namespace

TEST_F(VelourEditCategoriesTest, TheContentTypeOffersItsCategories)
{
    ASSERT_TRUE(wall());
    ASSERT_TRUE(wall()->SetContentType(20, QStringLiteral("News and Music Talk")));
    ASSERT_TRUE(wall()->SetContentType(21, QStringLiteral("NEWS")));
    for (int32_t i = 0; i < wall()->CategoryCount(kMusic); ++i)
        ASSERT_TRUE(wall()->SetCategoryName(kMusic, i, QString()));
    ASSERT_TRUE(wall()->SetCategoryName(kMusic, 0, QStringLiteral("Pop")));
    ASSERT_TRUE(wall()->SetCategoryName(kMusic, 2, QStringLiteral("Jazz")));
    ASSERT_TRUE(wall()->setDefaultCategory(kMusic, 2));

    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    editor->ClearDetails(2);
    auto &item = *editor->mclsAudioInformation;

    // Music categories without the unnamed ones, numbered as the store
    // numbers them.
    editor->FillCategoryList();
    EXPECT_EQ(entries(editor->comboCategory), (QStringList{QStringLiteral("Pop=0"), QStringLiteral("Jazz=2")}));

    // "Music" is looked for first, whatever else the name holds; choosing it
    // stores the store's own music category.
    item.setCategoryNumber(0);
    choose(editor->comboContentType, 20);
    EXPECT_EQ(entries(editor->comboCategory), (QStringList{QStringLiteral("Pop=0"), QStringLiteral("Jazz=2")}));
    EXPECT_EQ(item.CategoryNumber(), 2);
    EXPECT_EQ(item.CategoryName(), QStringLiteral("Jazz"));
    EXPECT_EQ(item.ContentType(), 20);
    EXPECT_EQ(item.ContentTypeName(), QStringLiteral("News and Music Talk"));
    EXPECT_TRUE(editor->comboCategory->isEnabled());
    EXPECT_TRUE(editor->bEdited);

    // News in capitals offers the news database's audio categories; a cart
    // without a category takes the user's (100 without one).
    item.setCategoryNumber(0);
    choose(editor->comboContentType, 21);
    ASSERT_GT(editor->comboCategory->count(), 0);
    EXPECT_EQ(item.CategoryNumber(), 100);
    EXPECT_TRUE(editor->comboCategory->isEnabled());
    const int newsCategory = editor->comboCategory->itemData(editor->comboCategory->count() - 1).toInt();
    desk::loggedOnUser()->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), newsCategory);
    item.setCategoryNumber(0);
    choose(editor->comboContentType, 18);
    EXPECT_EQ(item.CategoryNumber(), newsCategory);
    EXPECT_EQ(editor->comboCategory->currentData().toInt(), newsCategory);
    // One that has a category keeps it.
    const int other = editor->comboCategory->itemData(0).toInt();
    item.setCategoryNumber(other);
    choose(editor->comboContentType, 18);
    EXPECT_EQ(item.CategoryNumber(), other);
    EXPECT_EQ(editor->comboCategory->currentData().toInt(), other);

    // Neither: the list is switched off and the category kept.
    choose(editor->comboContentType, 13);
    EXPECT_FALSE(editor->comboCategory->isEnabled());
    EXPECT_FALSE(editor->lblCategoryDesc->isEnabled());
    EXPECT_EQ(item.CategoryNumber(), other);

    // Nothing is stored or marked while the details are being filled.
    editor->ClearEdits();
    editor->bLoadingInfo = true;
    choose(editor->comboContentType, 1);
    editor->bLoadingInfo = false;
    EXPECT_EQ(item.ContentType(), 13);
    EXPECT_FALSE(editor->bEdited);
}

TEST_F(VelourEditCategoriesTest, CategoryEndTypeAndCopyrightCodeStoreWhatIsChosen)
{
    ASSERT_TRUE(wall());
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    editor->ClearDetails(2);
    auto &item = *editor->mclsAudioInformation;

    // Two names joined by "|": the second is the category's.
    editor->comboCategory->addItem(QStringLiteral("a|b"), 9995);
    choose(editor->comboCategory, 9995);
    EXPECT_EQ(item.CategoryNumber(), 9995);
    EXPECT_EQ(item.CategoryName(), QStringLiteral("b"));
    // A store without categories takes none.
    ASSERT_TRUE(wall()->setUseCategories(false));
    editor->comboCategory->addItem(QStringLiteral("c"), 9996);
    choose(editor->comboCategory, 9996);
    EXPECT_EQ(item.CategoryNumber(), 9995);
    ASSERT_TRUE(wall()->setUseCategories(true));

    struct EndCase {
        const char *text;
        int32_t stored;
    };
    for (const EndCase &c : {EndCase{"Sustain Ending", 4}, EndCase{"Slow Fade", 8}, EndCase{"Ends", 1}}) {
        editor->imgComboEndType->setCurrentIndex(editor->imgComboEndType->findText(QString::fromLatin1(c.text)));
        EXPECT_EQ(item.EndType(), c.stored) << c.text;
    }

    // The copyright code follows the content type while its box is clear.
    const int promo = wall()->GetContentTypeNumber(QStringLiteral("Promo"));
    ASSERT_GE(promo, 0);
    editor->chkCopyrightCode->setChecked(false);
    choose(editor->comboContentType, promo);
    EXPECT_EQ(editor->listCopyrightCode->currentText(), QStringLiteral("P - Promo"));
    editor->chkCopyrightCode->setChecked(true);
    editor->listCopyrightCode->setCurrentIndex(0);
    choose(editor->comboContentType, promo);
    EXPECT_EQ(editor->listCopyrightCode->currentIndex(), 0);
    // A content type no entry carries leaves the code alone; so does loading.
    editor->chkCopyrightCode->setChecked(false);
    choose(editor->comboContentType, 13);
    EXPECT_EQ(editor->listCopyrightCode->currentIndex(), 0);
    item.setContentTypeNumber(promo);
    editor->bLoadingInfo = true;
    editor->SetCopyrightCodeFromCategory();
    editor->bLoadingInfo = false;
    EXPECT_EQ(editor->listCopyrightCode->currentIndex(), 0);

    // The dispatcher's new audio: news, in the given category, unedited.
    const int category = editor->comboCategory->count() > 0 ? 0 : -1;
    editor->SetContentType(18, int16_t(category));
    EXPECT_EQ(item.ContentType(), 18);
    editor->SetContentType(99, 0); // no such content type: nothing changes
    EXPECT_EQ(item.ContentType(), 18);
}
