#include "files/UpdateInformation.h"
#include "utility/UtilityObjects.h"

#include "services/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using namespace qlGeneral;

const QString kKey = QStringLiteral("Software\\Quenlow\\Orvella News v4\\News");

class UpdateInformationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A local zone away from UTC, so a mix-up of local time and UTC shows.
        m_previousClock = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2011, 7, 1), QTime(12, 0), Qt::UTC), QTimeZone("Europe/Berlin")));
        // The registry value could outlast a test, so it is deleted to start each one as a first
        // run.
        ql::registryUtility().DeleteValue(config::RegistryRoot::CurrentUser, kKey,
                                          QStringLiteral("UpdateInformationFileDateUTC"));
        m_document = m_dir.filePath(QStringLiteral("Updates.rtf"));
        {
            // The block closes the file before its time is set; a later flush of the text would
            // replace that time with the present.
            QFile file(m_document);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1 New in this version}");
        }
        // The 640 milliseconds are there on purpose, to show that fractions of a second are
        // dropped.
        setWritten(QDateTime(QDate(2011, 7, 1), QTime(10, 30, 15, 640), Qt::UTC));
    }
    void TearDown() override { services::installClock(m_previousClock); }

    void setWritten(const QDateTime &utc)
    {
        QFile file(m_document);
        // Setting the time needs an open file, and ReadWrite, unlike WriteOnly, keeps the
        // contents.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(utc, QFileDevice::FileModificationTime));
    }
    QString stored() const
    {
        return ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, kKey,
                                                QStringLiteral("UpdateInformationFileDateUTC"));
    }

    QTemporaryDir m_dir;
    QString m_document;
    std::shared_ptr<services::Clock> m_previousClock;
};

TEST_F(UpdateInformationTest, NewOnTheFirstRunAndAfterEachChangeOnly)
{
    EXPECT_TRUE(HasNewUpdateInformationFile(m_document, kKey));
    MarkUpdateInformationFileRead(m_document, kKey);
    // Local time in Berlin would be 12:30:15 in July, so the stored text shows that UTC is used.
    EXPECT_EQ(stored(), QStringLiteral("2011-07-01T10:30:15")); // UTC, to the second
    // The file's time is still 10:30:15.640, later than the stored 10:30:15. The comparison has to
    // drop the fraction too, or the document would stay new for ever.
    EXPECT_FALSE(HasNewUpdateInformationFile(m_document, kKey));

    // One whole second later is the smallest change that counts.
    setWritten(QDateTime(QDate(2011, 7, 1), QTime(10, 30, 16), Qt::UTC));
    EXPECT_TRUE(HasNewUpdateInformationFile(m_document, kKey));
    MarkUpdateInformationFileRead(m_document, kKey);
    EXPECT_FALSE(HasNewUpdateInformationFile(m_document, kKey));

    // An older document (an installation rolled back) is not new.
    setWritten(QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_FALSE(HasNewUpdateInformationFile(m_document, kKey));
}

TEST_F(UpdateInformationTest, MissingDocumentAndUnreadableStoredValue)
{
    const QString missing = m_dir.filePath(QStringLiteral("none.rtf"));
    EXPECT_FALSE(HasNewUpdateInformationFile(missing, kKey));
    // Marking a missing document stores nothing, so a document that appears later still counts as
    // new.
    MarkUpdateInformationFileRead(missing, kKey);
    EXPECT_EQ(stored(), QString());

    ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, kKey,
                                      QStringLiteral("UpdateInformationFileDateUTC"), QStringLiteral("garbage"));
    // A stored date that cannot be read is treated like none at all: the document is shown again
    // rather than missed.
    EXPECT_TRUE(HasNewUpdateInformationFile(m_document, kKey));
}

class FakeRtfReader : public RtfDocumentReader {
public:
    bool read(const QByteArray &rtf, QTextDocument &document, QString &error) const override
    {
        if (!rtf.startsWith("{\\rtf")) {
            error = QStringLiteral("not RTF");
            return false;
        }
        // "{\\rtf1 " is 7 characters long and the closing brace is one more, so of the 27 bytes
        // the 19 between them are left: "New in this version".
        document.setPlainText(QString::fromLatin1(rtf.mid(7, rtf.size() - 8)));
        return true;
    }
};

TEST_F(UpdateInformationTest, DocumentIsReadThroughTheRtfReader)
{
    FakeRtfReader reader;
    QTextDocument document;
    QString error;
    ASSERT_TRUE(ReadUpdateInformationFile(m_document, reader, document, error)) << error.toStdString();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("New in this version"));
    EXPECT_FALSE(ReadUpdateInformationFile(m_dir.filePath(QStringLiteral("none.rtf")), reader, document, error));
    EXPECT_FALSE(error.isEmpty());
    // Only the end is compared, because the folder depends on where the program runs.
    EXPECT_TRUE(GetUpdateInformationFile().endsWith(QLatin1String("/Updates.rtf")));
}

} // namespace
