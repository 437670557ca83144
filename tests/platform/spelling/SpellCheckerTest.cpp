#include "spelling/SpellChecker.h"
#include "spelling/TextWords.h"

#include "TestDictionary.h"

#include "config/RegistryUtility.h"
#include "services/ConfigRoot.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using spelling::SpellChecker;

class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services::setConfigFolders(dir.filePath(QStringLiteral("machine")), dir.filePath(QStringLiteral("user")));
        affix = spellingtest::writeTestDictionary(dir.filePath(QStringLiteral("dict")));
        ASSERT_FALSE(affix.isEmpty());
    }
    void TearDown() override { services::setConfigFolders(QString(), QString()); }

    std::unique_ptr<SpellChecker> checker()
    {
        return std::make_unique<SpellChecker>(affix, spellingtest::wordsFileOf(affix), wordList, changes);
    }

    QTemporaryDir dir;
    QString affix;
    QString wordList = dir.filePath(QStringLiteral("user/userdic"));
    QString changes = dir.filePath(QStringLiteral("user/correct"));
};

TEST_F(SpellCheckerTest, ChecksWordsAndSuggestsTheDictionarysSpelling)
{
    const auto spell = checker();
    ASSERT_TRUE(spell->IsOpen());
    EXPECT_TRUE(spell->Check(QStringLiteral("blaze")));
    EXPECT_TRUE(spell->Check(QStringLiteral("Blaze"))); // a capital at the start of a sentence
    // The typographic apostrophe is the straight one.
    EXPECT_TRUE(spell->Check(QString::fromUtf8("it\xe2\x80\x99s")));
    EXPECT_FALSE(spell->Check(QStringLiteral("startd")));
    EXPECT_EQ(spell->Suggest(QStringLiteral("startd")).value(0), QStringLiteral("started"));
}

TEST_F(SpellCheckerTest, ThePersonalWordListIsReadAtTheStartAndWrittenOnAdd)
{
    {
        const auto spell = checker();
        EXPECT_FALSE(spell->Check(QStringLiteral("Kelvane")));
        ASSERT_TRUE(spell->AddWord(QStringLiteral("Kelvane")));
        EXPECT_TRUE(spell->Check(QStringLiteral("Kelvane")));
        ASSERT_TRUE(spell->AddWord(QString::fromUtf8("Gr\xc3\xa4nby")));
    }
    QFile file(wordList);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8("Kelvane\nGr\xc3\xa4nby\n"));
    const auto again = checker();
    EXPECT_TRUE(again->Check(QStringLiteral("Kelvane")));
    EXPECT_TRUE(again->Check(QString::fromUtf8("Gr\xc3\xa4nby")));
}

TEST_F(SpellCheckerTest, AnAutomaticChangeIsOfferedFirstAndKept)
{
    {
        const auto spell = checker();
        ASSERT_TRUE(spell->AddAutomaticChange(QStringLiteral("startd"), QStringLiteral("began")));
        EXPECT_EQ(spell->Suggest(QStringLiteral("startd")).value(0), QStringLiteral("began"));
        // A tab would split the entry when it is read again.
        EXPECT_FALSE(spell->AddAutomaticChange(QStringLiteral("a\tb"), QStringLiteral("c")));
    }
    const auto again = checker();
    const QStringList suggestions = again->Suggest(QStringLiteral("startd"));
    EXPECT_EQ(suggestions.value(0), QStringLiteral("began"));
    EXPECT_EQ(suggestions.count(QStringLiteral("started")), 1);
    EXPECT_EQ(again->AutomaticChange(QStringLiteral("startd")), QStringLiteral("began"));
}

TEST_F(SpellCheckerTest, TheLanguageIsAMachineSettingFoundWhereDebianInstallsDictionaries)
{
    EXPECT_EQ(spelling::ConfiguredLanguage(), QStringLiteral("en_GB"));
    config::RegistryUtility registry;
    const auto set = [&](const QString &value) {
        return registry.WriteString(config::RegistryRoot::LocalMachine, QString::fromLatin1(spelling::kSettingsKey),
                                    QString::fromLatin1(spelling::kLanguageValue), value);
    };
    ASSERT_TRUE(set(QStringLiteral("en_US")));
    EXPECT_EQ(spelling::ConfiguredLanguage(), QStringLiteral("en_US"));
    // A value that would be a path is no language.
    ASSERT_TRUE(set(QStringLiteral("../../tmp/x")));
    EXPECT_EQ(spelling::ConfiguredLanguage(), QStringLiteral("en_GB"));

    EXPECT_EQ(spelling::FindAffixFile(QStringLiteral("xx_TEST"), {dir.filePath(QStringLiteral("dict"))}), affix);
    EXPECT_TRUE(spelling::FindAffixFile(QStringLiteral("xx_NONE"), {dir.filePath(QStringLiteral("dict"))}).isEmpty());
    // The dictionary package the build installs.
    EXPECT_FALSE(spelling::FindAffixFile(QStringLiteral("en_GB")).isEmpty());
    // A checker on files that are not there is not open and says every word
    // is wrong without failing.
    SpellChecker none(dir.filePath(QStringLiteral("no.aff")), dir.filePath(QStringLiteral("no.dic")), QString(),
                      QString());
    EXPECT_FALSE(none.IsOpen());
    EXPECT_FALSE(none.Check(QStringLiteral("the")));
    EXPECT_TRUE(none.Suggest(QStringLiteral("teh")).isEmpty());
}

TEST(TextWords, WordsCarryTheirOffsetsAndApostrophesStayInside)
{
    const QString text = QString::fromUtf8("Police\rsaid it\xe2\x80\x99s 'out', 24 crews.");
    QStringList words;
    QList<int> offsets;
    for (spelling::TextWord w = spelling::NextWord(text, 0); w.isValid(); w = spelling::NextWord(text, w.end())) {
        words << w.text;
        offsets << w.offset;
    }
    EXPECT_EQ(words, (QStringList{"Police", "said", QString::fromUtf8("it\xe2\x80\x99s"), "out", "24", "crews"}));
    EXPECT_EQ(offsets, (QList<int>{0, 7, 12, 18, 24, 27}));
    // A start inside a word goes on to the next one.
    EXPECT_EQ(spelling::NextWord(text, 2).text, QStringLiteral("said"));
    EXPECT_FALSE(spelling::IsCheckable(QStringLiteral("24")));
    EXPECT_FALSE(spelling::IsCheckable(QStringLiteral("a")));
    EXPECT_TRUE(spelling::IsCheckable(QStringLiteral("crews")));

    EXPECT_EQ(spelling::FindWholeWord(QStringLiteral("fires fire Fire fire"), QStringLiteral("fire"), 7).offset, 16);

    const QString story = QStringLiteral("Crews were called. The blaze startd in a shed! Nobody was hurt.");
    int at = -1;
    const spelling::TextWord word = spelling::NextWord(story, 29);
    EXPECT_EQ(spelling::SentenceAround(story, word, &at), QStringLiteral("The blaze startd in a shed!"));
    EXPECT_EQ(at, 10);
}

} // namespace
