#include "csv/cCSVFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ql;

class cCSVFileTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    static QByteArray contents(const QString &p)
    {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every record of a file opened with the separator (or none).
    static QList<QStringList> records(const QString &p, const QString &separator = {})
    {
        cCSVFile csv;
        EXPECT_EQ(csv.OpenFile(p, separator), csvNoError);
        QList<QStringList> out;
        QStringList record;
        int32_t result;
        while ((result = csv.ReadRecord(record)) == csvNoError)
            out.append(record);
        EXPECT_EQ(result, csvEndOfFile);
        return out;
    }

    QTemporaryDir m_dir;
    const ApplicationObject m_app{QStringLiteral("Kelvane"), 4, 2, 17};
};

TEST_F(cCSVFileTest, AwkwardValuesRoundTripWithHeaderLines)
{
    const QVariantList values = {QStringLiteral("a"),
                                 QStringLiteral("a,b"),
                                 QStringLiteral("He said \"hi\",ok"),
                                 QStringLiteral("\""),
                                 QStringLiteral(" spaced "),
                                 QString(),
                                 QStringLiteral("x\"\",y"),
                                 QStringLiteral("caf\u00e9 \u0416\t"),
                                 42,
                                 QStringLiteral("last")};
    const QString file = path("list.csv");
    {
        cCSVFile csv;
        ASSERT_EQ(csv.CreateFile(file, false, QStringLiteral("1.0")), csvNoError);
        EXPECT_EQ(csv.FileMode(), csvWriting);
        EXPECT_EQ(csv.WriteHeader(m_app), csvNoError);
        EXPECT_EQ(csv.WriteFields({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}), csvNoError);
        EXPECT_EQ(csv.WriteCustomHeader(QStringLiteral("Station"), QStringLiteral("Radio\r\nNorth")), csvNoError);
        EXPECT_EQ(csv.WriteRecord({QStringLiteral("a"), QStringLiteral("a,b"), QStringLiteral("say \"x\"")}), csvNoError);
        EXPECT_EQ(csv.WriteRecord(values), csvNoError);
        EXPECT_EQ(csv.WriteRecord({QStringLiteral("line\r\nbreak"), QStringLiteral("lone\rcr\nlf"),
                                   QStringLiteral("\"quoted\"")}),
                  csvNoError);
    }
    const QList<QByteArray> lines = contents(file).split('\n');
    EXPECT_EQ(lines[0], "#Software: Kelvane v4.2.17\r");
    EXPECT_EQ(lines[1], "#Version: 1.0\r");
    EXPECT_EQ(lines[2], "#Separator: ,\r");
    EXPECT_TRUE(lines[3].startsWith("#Date: "));
    EXPECT_EQ(lines[4], "#Fields: A,B,C,D,E,F,G,H,I,J\r");
    EXPECT_EQ(lines[5], "#Station: Radio  North\r");
    EXPECT_EQ(lines[6], "a,\"a,b\",\"say \"\"x\"\"\"\r");

    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(file), csvNoError);
    EXPECT_EQ(csv.FileMode(), csvReading);
    EXPECT_EQ(csv.Software(), QStringLiteral("Kelvane v4.2.17"));
    EXPECT_EQ(csv.FormatVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(csv.Separator(), QStringLiteral(","));
    EXPECT_FALSE(csv.DateCreated().isEmpty());
    EXPECT_EQ(csv.NumberFields(), 10);
    EXPECT_EQ(csv.FieldName(9), QStringLiteral("J"));
    EXPECT_EQ(csv.FieldName(10), QString());
    EXPECT_EQ(csv.UnknownHeaders(), QStringList{QStringLiteral("Station: Radio  North")});
    QStringList record;
    ASSERT_EQ(csv.ReadRecord(record), csvNoError);
    EXPECT_EQ(record, (QStringList{"a", "a,b", "say \"x\""}));
    ASSERT_EQ(csv.ReadRecord(record), csvNoError);
    QStringList expected;
    for (const QVariant &v : values)
        expected.append(v.toString());
    EXPECT_EQ(record, expected);
    ASSERT_EQ(csv.ReadRecord(record), csvNoError);
    // Line breaks become spaces; a value in quotes keeps them.
    EXPECT_EQ(record, (QStringList{"line break", "lone cr lf", "\"quoted\""}));
    EXPECT_EQ(csv.ReadRecord(record), csvEndOfFile);
    EXPECT_TRUE(record.isEmpty());
}

TEST_F(cCSVFileTest, TabSeparatedRoundTrip)
{
    const QString file = path("list.tsv");
    {
        cCSVFile csv;
        ASSERT_EQ(csv.CreateFile(file, false, QStringLiteral("2")), csvNoError);
        EXPECT_EQ(csv.Separator(), QStringLiteral("\t"));
        EXPECT_EQ(csv.WriteHeader(m_app), csvNoError);
        EXPECT_EQ(csv.WriteFields({"Title", "Length"}), csvNoError);
        EXPECT_EQ(csv.WriteRecord({QStringLiteral("a\tb, c"), QStringLiteral("3:25")}), csvNoError);
    }
    EXPECT_TRUE(contents(file).contains("#Separator: \t\r\n"));
    // Named ".txt", the separator comes from the header.
    const QString renamed = path("list.txt");
    QFile::rename(file, renamed);
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(renamed), csvNoError);
    EXPECT_EQ(csv.Separator(), QStringLiteral("\t"));
    QStringList record;
    ASSERT_EQ(csv.ReadRecord(record), csvNoError);
    EXPECT_EQ(record, (QStringList{"a\tb, c", "3:25"}));
    bool suffix = false;
    EXPECT_FLOAT_EQ(csv.GetFieldAsTimeFromRecordData(QStringLiteral("length"), record, suffix), 205.0f);
}

TEST_F(cCSVFileTest, SeparatorFollowsExtensionHeaderOrFirstLine)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *separator;
    };
    const Case cases[] = {
        {"a.csv", "x\ty,z\n", ","},
        {"b.TSV", "x,y\tz\n", "\t"},
        {"c.txt", "#Note: a\nx\ty,z\n", "\t"},
        {"d.txt", "x,y\n", ","},
        {"e.txt", "#Separator: ;\nx;y\n", ";"},
        {"f.csv", "#Separator: \t\nx,y\n", "\t"}, // the header wins over the extension
        {"g.txt", "#Only: headers\n", ","},
    };
    for (const Case &c : cases) {
        cCSVFile csv;
        ASSERT_EQ(csv.OpenFile(write(c.name, c.bytes)), csvNoError) << c.name;
        EXPECT_EQ(csv.Separator(), QString::fromLatin1(c.separator)) << c.name;
    }
}

TEST_F(cCSVFileTest, FieldNamesFromTheFirstLineOrTheFieldsHeader)
{
    const QString plain = write("plain.csv", "\"Title\", Artist ,Intro-\r\nSong,Band,3\r\n");
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(plain), csvNoError);
    EXPECT_EQ(csv.Fields(), (QStringList{"Title", "Artist", "Intro-"}));
    QStringList record;
    ASSERT_EQ(csv.ReadRecord(record), csvNoError);
    EXPECT_EQ(record, (QStringList{"Song", "Band", "3"}));

    bool suffix = false;
    EXPECT_EQ(csv.GetFieldIndex(QStringLiteral(" artist "), suffix), 1);
    EXPECT_EQ(csv.GetFieldIndex(QStringLiteral("Intro"), suffix), -1);
    EXPECT_FALSE(suffix);
    csv.setOptionalFieldSuffix(QStringLiteral("-"));
    EXPECT_EQ(csv.GetFieldIndex(QStringLiteral("intro"), suffix), 2);
    EXPECT_TRUE(suffix);
    EXPECT_EQ(csv.GetFieldIndex(QStringLiteral("title"), suffix), 0);
    EXPECT_TRUE(suffix); // never cleared by the lookup
    EXPECT_EQ(csv.GetFieldIndex(QString(), suffix), -1);
    EXPECT_EQ(csv.GetFieldFromRecordData(QStringLiteral("ARTIST"), record, suffix), QStringLiteral("Band"));
    EXPECT_EQ(csv.GetFieldFromRecordData(QStringLiteral("Missing"), record, suffix), QString());
    EXPECT_EQ(csv.GetFieldFromRecordData(QStringLiteral("Artist"), {QStringLiteral("only")}, suffix), QString());
    csv.CloseFile();
    EXPECT_EQ(csv.FileMode(), csvClosed);
    EXPECT_EQ(csv.OptionalFieldSuffix(), QStringLiteral("-")); // kept from file to file

    const QString headed = write("headed.csv", "#Fields: Title,Artist\nTitle,Artist\nSong,Band\n");
    EXPECT_EQ(records(headed), (QList<QStringList>{{"Title", "Artist"}, {"Song", "Band"}}));
}

TEST_F(cCSVFileTest, RecordSplittingRules)
{
    const QString file = write("rules.csv",
                               "#Fields: A\n"
                               "\"x\"\n"               // a quoted last field
                               "a,\"\n"                // a lone quote at the end is a plain field
                               "a,,b,\n"               // empty fields between; none after the last separator
                               ",\n"                   // one empty field
                               "\n"                    // no field
                               "p\"\"q,\"r\"\"\"\"\"\n" // doubled quotes, plain and quoted
                               "\"ab\"cd,e\n"          // text after a closing quote is kept
                               "f\fg\n"                // form feeds go
                               "a,\"trunc");           // a truncated file: the open field runs to the end
    EXPECT_EQ(records(file), (QList<QStringList>{{"x"},
                                                 {"a", "\""},
                                                 {"a", "", "b"},
                                                 {""},
                                                 {},
                                                 {"p\"q", "r\"\""},
                                                 {"abcd", "e"},
                                                 {"fg"},
                                                 {"a", "trunc"}}));
}

TEST_F(cCSVFileTest, TimeFields)
{
    const QString file = write("times.csv", "T\n");
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(file), csvNoError);
    struct Case {
        const char *text;
        float seconds;
    };
    const Case cases[] = {
        {"3'25", 205.0f},   {"", 0.0f},         {"205", 205.0f},     {"1.5", 1.5f},       {"12:34", 754.0f},
        {"1:02:03.5", 3723.5f}, {"1:02:03", 3723.0f}, {"5:", 300.0f}, {"0:01.25", 1.25f}, {":", -1.0f},
        {":5", -1.0f},      {"'", -1.0f},       {"ab:cd", -1.0f},
    };
    for (const Case &c : cases) {
        bool suffix = false;
        EXPECT_FLOAT_EQ(csv.GetFieldAsTimeFromRecordData(QStringLiteral("T"), {QString::fromLatin1(c.text)}, suffix),
                        c.seconds)
            << c.text;
    }
    bool suffix = false;
    EXPECT_EQ(csv.GetFieldAsTimeFromRecordData(QStringLiteral("T"), {}, suffix), 0.0f);
}

TEST_F(cCSVFileTest, ResultCodesAndTheirTexts)
{
    cCSVFile csv;
    QStringList record;
    EXPECT_EQ(csv.ReadRecord(record), csvWrongMode);
    EXPECT_EQ(csv.GetErrorSring(csvWrongMode), QStringLiteral("There is no file open to read or write from"));
    EXPECT_EQ(csv.CreateFile(QString(), false, QString()), csvInvalidParameter);
    EXPECT_EQ(csv.OpenFile(QString()), csvInvalidParameter);
    EXPECT_EQ(csv.AppendFile(QString(), QString()), csvInvalidParameter);
    EXPECT_EQ(csv.OpenFile(path("missing.csv")), csvFileMissing);

    const QString existing = write("existing.csv", "keep me\n");
    EXPECT_EQ(csv.CreateFile(existing, false, QString()), csvFileExists);
    EXPECT_EQ(contents(existing), "keep me\n");
    EXPECT_EQ(csv.FileMode(), csvClosed);

    // A file the system refuses to delete (even to root).
    EXPECT_EQ(csv.CreateFile(QStringLiteral("/proc/version"), true, QString()), csvDeleteFailed);
    EXPECT_EQ(csv.FileMode(), csvClosed);

    const QString blocker = write("plain", "x");
    EXPECT_EQ(csv.CreateFile(blocker + "/a.csv", true, QString()), csvOpenFailed);
    EXPECT_EQ(csv.AppendFile(blocker + "/a.csv", QString()), csvOpenFailed);
    EXPECT_EQ(csv.FileMode(), csvClosed);

    ASSERT_EQ(csv.CreateFile(existing, true, QString()), csvNoError);
    EXPECT_EQ(csv.OpenFile(existing), csvAlreadyOpen);
    EXPECT_EQ(csv.CreateFile(existing, true, QString()), csvAlreadyOpen);
    EXPECT_EQ(csv.ReadRecord(record), csvWrongMode);
    EXPECT_EQ(csv.GetErrorSring(csvWrongMode), QStringLiteral("You tried to read from a file open for writing"));
    EXPECT_EQ(csv.ReadRecordAsString(), QString());
    EXPECT_EQ(csv.WriteRecord({}), csvInvalidParameter);
    EXPECT_EQ(csv.WriteFields({}), csvInvalidParameter);
    EXPECT_EQ(csv.WriteHeader(ApplicationObject{}), csvInvalidParameter);
    EXPECT_EQ(csv.WriteRecord({QStringLiteral("new")}), csvNoError);
    csv.CloseFile();
    EXPECT_EQ(contents(existing), "new\r\n");

    ASSERT_EQ(csv.OpenFile(existing), csvNoError);
    EXPECT_EQ(csv.WriteRecord({QStringLiteral("x")}), csvWrongMode);
    EXPECT_EQ(csv.WriteCustomHeader(QStringLiteral("a"), QStringLiteral("b")), csvWrongMode);
    EXPECT_EQ(csv.GetErrorSring(csvWrongMode), QStringLiteral("You tried to write to file open for reading"));
    EXPECT_EQ(csv.ReadRecordAsString(), QString()); // "new" names the fields; nothing follows
    EXPECT_EQ(csv.ReadRecord(record), csvEndOfFile);
    csv.CloseFile();

    // A device that takes no data: the failure is reported, not swallowed.
    ASSERT_EQ(csv.AppendFile(QStringLiteral("/dev/full"), QString()), csvNoError);
    EXPECT_EQ(csv.WriteRecord({QStringLiteral("x")}), csvWriteFailed);
    csv.CloseFile();

    const std::pair<int32_t, const char *> texts[] = {
        {0, "No Error"},
        {1, "You already have a CSV file open."},
        {2, "Invalid Parameter"},
        {3, ""},
        {100, "The file you are overwriting could not be deleted."},
        {101, "The file you are opening already exists"},
        {102, "The file does not exist"},
        {103, "Error writing data to the file"},
        {105, "Error reading data from the file"},
        {106, "Unknown Error Code"},
        {999, "Unknown Error Code"},
    };
    for (const auto &[code, text] : texts)
        EXPECT_EQ(csv.GetErrorSring(code), QString::fromLatin1(text)) << code;
}

TEST_F(cCSVFileTest, AppendWritesHeadersOnlyToAnAlmostEmptyFile)
{
    const QString longer = write("long.csv", "#Fields: A,B\r\n1,2\r\n3,4\r\n");
    const QString shorter = write("short.csv", "");
    for (const QString &file : {longer, shorter}) {
        cCSVFile csv;
        ASSERT_EQ(csv.AppendFile(file, QStringLiteral("1"), QString()), csvNoError);
        EXPECT_EQ(csv.WriteHeader(m_app), csvNoError);
        EXPECT_EQ(csv.WriteFields({"A", "B"}), csvNoError);
        EXPECT_EQ(csv.WriteCustomHeader(QStringLiteral("X"), QStringLiteral("y")), csvNoError);
        EXPECT_EQ(csv.WriteRecord({5, 6}), csvNoError);
    }
    EXPECT_EQ(contents(longer), "#Fields: A,B\r\n1,2\r\n3,4\r\n5,6\r\n");
    EXPECT_TRUE(contents(shorter).startsWith("#Software: Kelvane v4.2.17\r\n#Version: 1\r\n"));
    EXPECT_EQ(records(longer), (QList<QStringList>{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
    EXPECT_EQ(records(shorter), (QList<QStringList>{{"5", "6"}}));
}

// Records the reader once read differently from what the writer meant: each
// is written as the only record after a "#Fields" header and must read back
// as it was given, in both separators.
TEST_F(cCSVFileTest, EveryWrittenRecordReadsBackTheSame)
{
    const QList<QStringList> cases = {
        {"#not a header", "b"},   // a first field beginning with "#"
        {"#"},                    // ... and only that
        {"a", ""},                // an empty last field
        {"a", "b", "", ""},       // two of them
        {""},                     // a record of one empty field
        {"\"\""},                 // a value that is only quotes
        {"\"", "\"\"\""},         // one and three quotes
        {"\"quoted\"", "x"},      // a value already in quotes keeps them
        {"x", "#y"},              // "#" later in the record needs nothing
        {QString(QChar(0xFEFF)) + "bom", "b"}, // a first field beginning with a byte-order mark
    };
    for (const char *separator : {",", "\t"}) {
        for (const QStringList &record : cases) {
            const QString file = path("roundtrip.txt");
            QFile::remove(file);
            {
                cCSVFile csv;
                ASSERT_EQ(csv.CreateFile(file, true, QStringLiteral("1"), QString::fromLatin1(separator)), csvNoError);
                ASSERT_EQ(csv.WriteFields({"A", "B", "C", "D"}), csvNoError);
                QVariantList values;
                for (const QString &value : record)
                    values.append(value);
                ASSERT_EQ(csv.WriteRecord(values), csvNoError);
            }
            EXPECT_EQ(records(file, QString::fromLatin1(separator)), QList<QStringList>{record})
                << contents(file).toStdString();
        }
    }
}

// A form feed cannot be read back (the reader drops it), so the writer leaves
// it out rather than write a record that reads differently.
TEST_F(cCSVFileTest, FormFeedsAreLeftOutWhenWritten)
{
    const QString file = path("feeds.csv");
    {
        cCSVFile csv;
        ASSERT_EQ(csv.CreateFile(file, false, QStringLiteral("1")), csvNoError);
        ASSERT_EQ(csv.WriteFields({"A"}), csvNoError);
        ASSERT_EQ(csv.WriteRecord({QStringLiteral("page\fone")}), csvNoError);
    }
    EXPECT_EQ(contents(file), "#Fields: A\r\npageone\r\n");
}

TEST_F(cCSVFileTest, GarbageNeverCrashes)
{
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(static_cast<char>((i * 7919) % 256));
    const QString file = write("noise.txt", noise);
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(file), csvNoError);
    QStringList record;
    int guard = 0;
    while (csv.ReadRecord(record) == csvNoError && ++guard < 10000) {
    }
    EXPECT_LT(guard, 10000);
}

} // namespace
