/*
 * Checks how language texts are found, read and selected from tab-separated files. The fixture
 * gives its tests a temporary folder; they write files there, build a Localisation on it and call
 * InitialiseLocalisation(true) before looking at entries and the selection. Texts come either in
 * one file per language, with the code in the file name, or in one file with a column per
 * language. Languages are numbered from 1, and index 0 means none. The last test uses fixed
 * locales to check code pages, charsets and country codes.
 */
#include "localisation/Localisation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ql::Localisation;

// GoogleTest builds a new fixture object for each test, so files written by one test are not seen
// by the next.
class LocalisationTest : public ::testing::Test {
protected:
    // Creates missing parent folders first, so a relative path such as Languages/lang-1.txt works.
    // The bytes are written as given, which lets tests choose line ends and encodings.
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed and flushed as it goes out of scope, before the caller builds its
        // Localisation.
        file.write(bytes);
    }
    QString folder() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

TEST_F(LocalisationTest, PerLanguageFilesInTheLanguagesFolderSelectEnglish)
{
    write("Languages/lang-1.txt", "No\tFallback\n1\tone\n");
    // The code 44 comes from the file name, the language name from the second field of the header
    // line. Line ends are CR LF here and plain LF in the file above, and both must be read.
    write("Languages/lang-44-english.txt", "No\tEnglish\r\n1\tOne\r\n2\tTwo\r\n");
    write("lang-49.txt", "No\tDeutsch\n1\tEins\n"); // another layout: not used when the first exists
    Localisation l(folder());
    l.InitialiseLocalisation(true);
    // Stops the test if a language is missing, as the lines below read entries 1 and 2.
    ASSERT_EQ(l.LanguageCount(), 2);
    EXPECT_EQ(l.Language(1).Code, 1);
    EXPECT_EQ(l.Language(2).Code, 44);
    EXPECT_EQ(l.Language(2).Name, QStringLiteral("English"));
    EXPECT_EQ(l.Language(2).File, folder() + QStringLiteral("/Languages/lang-44-english.txt"));
    // English is selected although the language with code 1 comes first.
    EXPECT_EQ(l.SelectedLanguageCode(), 44);
    EXPECT_EQ(l.SelectedLanguageIndex(), 2);
    EXPECT_EQ(l.LanguageText(2), QStringLiteral("Two"));

    // A code with no language selects English while the code stays the one asked.
    l.SetLanguage(49);
    EXPECT_EQ(l.SelectedLanguageCode(), 49);
    EXPECT_EQ(l.SelectedLanguageIndex(), 2);
    l.SetLanguage(1);
    EXPECT_EQ(l.SelectedLanguageIndex(), 1);
}

TEST_F(LocalisationTest, PerLanguageFilesBesideTheProgramKeepAllTheirTexts)
{
    write("lang-44.txt", "No\tEnglish\n1\tOne\n2\tTwo\n");
    // Text numbers may have gaps: this file has four texts, yet its highest number is 250.
    write("lang-49.txt", "No\tDeutsch\n1\tEins\n2\tZwei\n3\tDrei\n250\tZweihundertfuenfzig\n");
    Localisation l(folder());
    l.InitialiseLocalisation(true);
    ASSERT_EQ(l.LanguageCount(), 2);
    EXPECT_EQ(l.Language(1).HighestTextNumber, 2);
    EXPECT_EQ(l.Language(2).HighestTextNumber, 250);
    EXPECT_EQ(l.Language(1).text(2), QStringLiteral("Two"));
    EXPECT_EQ(l.Language(2).text(250), QStringLiteral("Zweihundertfuenfzig"));
    l.SetLanguage(49);
    EXPECT_EQ(l.LanguageText(3), QStringLiteral("Drei"));
}

// Languages are numbered in 16 bits: a file with more columns than that
// loads only as many as can be numbered, and every one of them is found.
TEST_F(LocalisationTest, MoreColumnsThanCanBeNumberedAreLeftOut)
{
    QByteArray header = "Text";
    QByteArray row = "1";
    // Column n gets code n and text "tn", so index, code and text must all agree and a shift by
    // one column would show. 32800 columns are 33 more than a signed 16-bit number can count.
    for (int column = 1; column <= 32800; ++column) {
        header += "\tL (" + QByteArray::number(column) + ")";
        row += "\tt" + QByteArray::number(column);
    }
    write("language.txt", header + "\n" + row + "\n");
    Localisation l(folder());
    l.InitialiseLocalisation(true);
    ASSERT_EQ(l.LanguageCount(), 32767);
    EXPECT_EQ(l.FindLanguageIndex(32767), 32767);
    // Cast to 16 bits, 32768 would become -32768; the search must answer 0 for not found instead.
    EXPECT_EQ(l.FindLanguageIndex(32768), 0); // left out, never wrapped
    l.SetLanguage(32767);
    EXPECT_EQ(l.SelectedLanguageIndex(), 32767);
    EXPECT_EQ(l.LanguageText(1), QStringLiteral("t32767"));
}

TEST_F(LocalisationTest, SingleFileWithCodesInItsColumnTitles)
{
    // Row 1 has one field more than the header and row 2 one fewer, so both kinds of uneven row
    // are covered.
    write("language.txt", "Text\tEnglish (44)\tDeutsch (49)\n1\tYes\tJa\tspare field\n2\tNo\n");
    Localisation l(folder());
    l.InitialiseLocalisation(true);
    ASSERT_EQ(l.LanguageCount(), 2);
    EXPECT_EQ(l.Language(1).Code, 44);
    EXPECT_EQ(l.Language(2).Code, 49);
    EXPECT_EQ(l.SelectedLanguageIndex(), 1);
    EXPECT_EQ(l.Language(2).text(1), QStringLiteral("Ja")); // a field beyond the columns is ignored
    // The short row gives no German text 2, which reads as an empty string and not as the English
    // "No".
    EXPECT_EQ(l.Language(2).text(2), QString());
    l.SetLanguage(49);
    EXPECT_EQ(l.SelectedLanguageIndex(), 2);
}

TEST_F(LocalisationTest, FallbacksWhenEnglishOrAnyLanguageIsMissing)
{
    {
        // Three objects are built in turn on the same folder as its files change; this first one
        // finds it empty.
        Localisation none(folder());
        none.InitialiseLocalisation(true);
        EXPECT_EQ(none.LanguageCount(), 0);
        EXPECT_EQ(none.SelectedLanguageIndex(), 0);
        EXPECT_EQ(none.LanguageText(1), QString());
    }
    write("lang-1.txt", "No\tBasic\n1\tone\n");
    {
        Localisation fallback(folder());
        fallback.InitialiseLocalisation(true);
        // Without a language 44, the one with code 1 is selected.
        EXPECT_EQ(fallback.SelectedLanguageCode(), 1);
        EXPECT_EQ(fallback.SelectedLanguageIndex(), 1);
    }
    // The fallback file has to go, or code 1 would be selected again.
    QFile::remove(m_dir.filePath(QStringLiteral("lang-1.txt")));
    write("lang-33.txt", "No\tFrancais\n1\tun\n");
    Localisation french(folder());
    french.InitialiseLocalisation(true);
    EXPECT_EQ(french.LanguageCount(), 1);
    // Neither 44 nor 1 exists now, so nothing is selected even though one language was loaded.
    EXPECT_EQ(french.SelectedLanguageIndex(), 0);
}

TEST_F(LocalisationTest, BrokenLinesAreSkippedAndEncodingsRead)
{
    // Only two rows yield a text. "12x" counts as 12 by its leading digits, and row 5 is kept; "7"
    // has no tab and so no text, and the other rows lack a usable positive number. The byte E9
    // before a line feed is not valid UTF-8, so this file has to be read as Windows-1252.
    write("Languages/lang-44.txt",
          "No\tEnglish\n"
          "abc\tnot a row\n"
          "\n"
          "0\tzero is no row\n"
          "-3\tnegative\n"
          "99999999999999\ttoo large\n"
          "7\n"
          "12x\ttwelve\n"
          "5\tcaf\xe9\n"); // Windows-1252
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would otherwise become part of it.
    write("Languages/lang-49.txt", "No\tDeutsch\n5\tStra\xc3\x9f" "e\n"); // UTF-8
    write("Languages/lang-50.txt", ""); // empty: skipped
    write("Languages/lang-51.txt", "only a header\n");
    Localisation l(folder());
    l.InitialiseLocalisation(true);
    // The empty file and the one with only a header add no language, so two of the four files
    // count.
    ASSERT_EQ(l.LanguageCount(), 2);
    const ql::LanguageEntry &english = l.Language(1);
    EXPECT_EQ(english.HighestTextNumber, 12);
    EXPECT_EQ(english.text(12), QStringLiteral("twelve"));
    EXPECT_EQ(english.text(5), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(english.text(7), QString());
    // Only texts 5 and 12 are stored; the rejected rows leave no empty entries behind.
    EXPECT_EQ(english.Texts.size(), 2);
    EXPECT_EQ(l.Language(2).text(5), QStringLiteral("Stra\u00dfe"));
}

TEST(LocalisationCharsetTest, CodePagesAndCharsets)
{
    // Page 874 and an empty page give 0 just as 1252 does, so a result of 0 does not tell which
    // page was asked for.
    const std::pair<const char *, int> table[] = {{"932", 128}, {"936", 134}, {"949", 129}, {"950", 136},
                                                  {"1250", 238}, {"1251", 204}, {"1252", 0}, {"1253", 161},
                                                  {"1254", 162}, {"1255", 177}, {"1256", 178}, {"1257", 186},
                                                  {"874", 0}, {"", 0}};
    for (const auto &[page, charset] : table)
        EXPECT_EQ(ql::CodePageToCharset(QString::fromLatin1(page)), charset) << page;
    // The length 7 is passed explicitly, since fromUtf16 would otherwise stop at the null itself
    // and leave nothing to trim.
    EXPECT_EQ(ql::TrimAtNull(QString::fromUtf16(u"abc\0def", 7)), QStringLiteral("abc"));

    // The locale is passed in, so the expected values do not depend on the machine running the
    // test.
    Localisation russian(QString(), QLocale(QLocale::Russian, QLocale::Russia));
    russian.InitialiseLocalisation(false);
    EXPECT_EQ(russian.SystemCodePage(), QStringLiteral("1251"));
    EXPECT_EQ(russian.SystemCharset(), 204);
    // The country codes expected here match the international dialling codes, 7 for Russia and 44
    // for the United Kingdom.
    EXPECT_EQ(russian.SystemCountryCode(), 7);
    Localisation british(QString(), QLocale(QLocale::English, QLocale::UnitedKingdom));
    british.InitialiseLocalisation(false);
    EXPECT_EQ(british.SystemCharset(), 0);
    EXPECT_EQ(british.SystemCountryCode(), 44);
    // Language alone does not settle the page: Chinese is given with its territory here, and
    // Serbian below with its script, as 1250 holds Latin letters and 1251 Cyrillic ones.
    EXPECT_EQ(ql::AnsiCodePageOf(QLocale(QLocale::Chinese, QLocale::Taiwan)), QStringLiteral("950"));
    EXPECT_EQ(ql::AnsiCodePageOf(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)),
              QStringLiteral("1250"));
}

} // namespace
