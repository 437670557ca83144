#include "AudioFixtures.h"
#include "StoreTestSupport.h"

#include "audiostore/CartField.h"
#include "audiostore/TransportFile.h"

#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

#include <QTemporaryDir>
#include <pugixml.hpp>

namespace {

using namespace audiostore;

class ZipTransportTest : public storetest::StoreTest {
protected:
    // A cart holding a second of tone, every detail filled, of that content
    // type and category; the item as the store keeps it.
    std::shared_ptr<HDItem> makeCart(const QString &cart, int contentType, int category)
    {
        EXPECT_TRUE(store.ImportAudioFile(cart, toneFile("tone.wav", int(audiotest::Kind::Wav)), kImportNewAudio))
            << store.LastError().toStdString();
        auto item = store.GetHDItem(cart);
        storetest::fillItem(*item);
        item->setContentTypeNumber(contentType);
        item->setCategoryNumber(category);
        item->setNotes(QStringLiteral("first\r\nsecond"));
        item->setCustomField(1, QStringLiteral("bell") + QChar(7) + QStringLiteral("inside"));
        EXPECT_EQ(store.SaveHDItem(cart, *item, kSaveEverything), srOK) << store.LastError().toStdString();
        return store.GetHDItem(cart);
    }
    // The package unpacked into a folder of its own; its entry names.
    QStringList unpack(const QString &package)
    {
        zipfile::ZipReader reader;
        EXPECT_EQ(reader.Open(package), zipfile::zeOK) << reader.ErrorText().toStdString();
        EXPECT_EQ(reader.Extract(m_unpacked.path()), zipfile::zeOK) << reader.ErrorText().toStdString();
        return reader.EntryNames();
    }
    QString unpacked(const QString &name) const { return m_unpacked.filePath(name); }
    QByteArray bytesOf(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    zipfile::ZipWriter zip;
    QTemporaryDir m_unpacked;
};

TEST_P(ZipTransportTest, PackageHoldsTheAudioAndEveryDetailOfASong)
{
    const auto item = makeCart("42", 1, 5);
    ASSERT_TRUE(item);
    const QString cart = item->Reference();
    QStringList major;
    QObject::connect(&zip, &zipfile::ZipWriter::ZipMajorStatus,
                     [&](const QString &text, int, bool &) { major << text; });
    const QString package = folder() + "/song.zip";
    ASSERT_TRUE(store.ExportTransportFile("42", package, zip)) << store.LastError().toStdString();
    EXPECT_EQ(major, QStringList({"File 1 of 2", "File 2 of 2"}));

    ASSERT_EQ(unpack(package), QStringList({cart + ".wav", cart + ".XML"}));
    EXPECT_EQ(bytesOf(unpacked(cart + ".wav")), bytesOf(store.AudioFileOf(cart)));

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(unpacked(cart + ".XML").toUtf8().constData()));
    // What the transport import's item-type test looks for.
    EXPECT_TRUE(xml.select_node("/orvella/song"));
    EXPECT_FALSE(xml.select_node("/orvella/link"));
    EXPECT_STREQ(xml.select_node("/orvella/song/category").node().text().get(), "5");
    EXPECT_EQ(QString::fromUtf8(xml.select_node("/orvella/song/audiofile").node().text().get()), cart + ".wav");
    EXPECT_EQ(QString::fromUtf8(xml.select_node("/orvella/song/cart").node().text().get()), cart);

    // Every stored field, as the store keeps it.
    for (const CartFieldInfo &info : CartFields()) {
        const pugi::xpath_node node =
            xml.select_node(("/orvella/song/details/" + info.column.toString()).toUtf8().constData());
        ASSERT_TRUE(node) << info.column.toString().toStdString();
        QString expected = info.field == CartField::FileName ? cart + ".wav" : CartFieldText(info, item->value(info.field));
        expected.replace(QChar(7), QChar(QChar::ReplacementCharacter));
        EXPECT_EQ(QString::fromUtf8(node.node().text().get()), expected) << info.column.toString().toStdString();
    }
    EXPECT_EQ(QString::fromUtf8(xml.select_node("/orvella/song/details/Notes").node().text().get()),
              "first\r\nsecond");
    EXPECT_EQ(xml.select_nodes("/orvella/song/actions/action").size(), size_t(3 * 4));
    const pugi::xpath_node action = xml.select_node("/orvella/song/actions/action[@set='2' and @point='4']");
    ASSERT_TRUE(action);
    EXPECT_STREQ(action.node().text().get(), "CMD2-4");
    EXPECT_EQ(action.node().attribute("line").as_int(), 204);
    const pugi::xpath_node_set log = xml.select_nodes("/orvella/song/log/entry");
    ASSERT_EQ(log.size(), size_t(2));
    EXPECT_STREQ(log[1].node().text().get(), "Edited | twice");
    EXPECT_STREQ(log[0].node().attribute("date").value(), "2024-03-01T09:30:15.250");
}

TEST_P(ZipTransportTest, CartsOfOtherContentTypesAreLinks)
{
    const auto item = makeCart("43", 18, 0);
    ASSERT_TRUE(item);
    const QString package = folder() + "/link.zip";
    ASSERT_TRUE(store.ExportTransportFile("43", package, zip)) << store.LastError().toStdString();
    unpack(package);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(unpacked(item->Reference() + ".XML").toUtf8().constData()));
    EXPECT_FALSE(xml.select_node("/orvella/song"));
    EXPECT_STREQ(xml.select_node("/orvella/link/category").node().text().get(), "0");
}

TEST_P(ZipTransportTest, FailuresLeaveNoFileAndTheirReason)
{
    ASSERT_TRUE(makeCart("44", 1, 5));
    auto detailsOnly = store.GetHDItem("45");
    detailsOnly->setTitle("No audio");
    ASSERT_EQ(store.SaveHDItem("45", *detailsOnly, kSaveEverything), srOK);
    bool cancelHalfWay = false;
    QObject::connect(&zip, &zipfile::ZipWriter::ZipMinorStatus,
                     [&](const QString &, int percent, bool &cancel) { cancel = cancelHalfWay && percent >= 50; });

    struct Case {
        const char *cart;
        QString target;
        bool cancel;
        int32_t error;
    };
    const Case cases[] = {
        {"45", folder() + "/empty.zip", false, srCartEmpty},
        {"44", folder() + "/cancelled.zip", true, srCancelled},
        {"44", folder() + "/missing-folder/x.zip", false, srFile},
        {"abc def", folder() + "/invalid.zip", false, srInvalidCart},
    };
    for (const Case &c : cases) {
        cancelHalfWay = c.cancel;
        EXPECT_FALSE(store.ExportTransportFile(c.cart, c.target, zip)) << c.cart;
        EXPECT_EQ(store.LastErrorNumber(), c.error) << c.cart;
        EXPECT_FALSE(store.LastError().isEmpty()) << c.cart;
        EXPECT_FALSE(QFileInfo::exists(c.target)) << c.target.toStdString();
    }
    EXPECT_EQ(QDir(folder()).entryList({"*.zip", ".*"}, QDir::Files | QDir::Hidden), QStringList());
}

NEWSROOM_ON_BOTH_ENGINES(ZipTransportTest);

} // namespace
