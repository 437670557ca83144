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

TEST_P(ZipTransportTest, ARoundTripBetweenTwoCartsKeepsWhatTheDescriptionTells)
{
    // The source cart's details live in the catalogue only: its audio file
    // carries none of them (as while a cart is open in the editor).
    ASSERT_TRUE(store.ImportAudioFile("46", toneFile("source.wav", int(audiotest::Kind::Wav)), kImportNewAudio));
    auto source = store.GetHDItem("46");
    source->setTitle(QStringLiteral("Council vote"));
    source->setArtist(QStringLiteral("Jo Reporter"), 1);
    source->setArtist(QStringLiteral("Second set"), 2);
    source->setDescription(QStringLiteral("On Studio 2"), 1);
    source->setIntroEnd(0.25f);
    source->setIntroMid(0.125f);
    source->setHookStart(0.5f);
    source->setHookEnd(0.75f);
    source->setExtro(0.875f);
    source->setKillDate(46387);
    source->setContentTypeNumber(18);
    source->setCategoryNumber(7);
    source->setNotes(QStringLiteral("first\r\nsecond"));
    source->IntroEndAction(1)->setCommand(QStringLiteral("FADE"));
    source->IntroEndAction(1)->setHardwareLine(12);
    ASSERT_EQ(store.SaveHDItem("46", *source, kSaveEverything), srOK) << store.LastError().toStdString();
    source = store.GetHDItem("46", kLoadEverything);
    ASSERT_TRUE(audiotest::writeWav(store.AudioFileOf(source->Reference()), audiotest::Tone{44100, 2, 44100}));
    const QString package = folder() + "/council.zip";
    ASSERT_TRUE(store.ExportTransportFile("46", package, zip)) << store.LastError().toStdString();

    // The target cart has audio and details of its own.
    ASSERT_TRUE(store.ImportAudioFile("47", toneFile("target.wav", int(audiotest::Kind::Wav)), kImportNewAudio));
    auto target = store.GetHDItem("47");
    target->setTitle(QStringLiteral("Old title"));
    target->setArtist(QStringLiteral("Old artist"));
    target->setIntroEnd(0.9f);
    target->setContentTypeNumber(1);
    target->setCategoryNumber(3);
    ASSERT_EQ(store.SaveHDItem("47", *target, kSaveEverything), srOK);

    zipfile::ZipReader reader;
    ASSERT_TRUE(store.ImportTransportFile("47", package, reader, cifReplaceAudio)) << store.LastError().toStdString();
    const auto imported = store.GetHDItem("47", kLoadEverything);
    EXPECT_EQ(imported->Title(), QStringLiteral("Council vote"));
    EXPECT_EQ(imported->Artist(1), QStringLiteral("Jo Reporter"));
    EXPECT_EQ(imported->Artist(2), QStringLiteral("Second set"));
    EXPECT_EQ(imported->Description(1), QStringLiteral("On Studio 2"));
    EXPECT_FLOAT_EQ(imported->IntroEnd(), 0.25f);
    EXPECT_FLOAT_EQ(imported->IntroMid(), 0.125f);
    EXPECT_FLOAT_EQ(imported->HookStart(), 0.5f);
    EXPECT_FLOAT_EQ(imported->HookEnd(), 0.75f);
    EXPECT_FLOAT_EQ(imported->Extro(), 0.875f);
    EXPECT_EQ(imported->KillDate(), 46387);
    EXPECT_EQ(imported->ContentTypeNumber(), 18);
    EXPECT_EQ(imported->CategoryNumber(), 7);
    EXPECT_EQ(imported->Notes(), QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(imported->IntroEndAction(1)->Command(), QStringLiteral("FADE"));
    EXPECT_EQ(imported->IntroEndAction(1)->HardwareLine(), 12);
    EXPECT_NEAR(imported->Length(), 1.0, 0.01) << "the length is the audio's own";
    EXPECT_EQ(imported->Reference(), store.NormaliseCart("47"));
}

TEST_P(ZipTransportTest, OnlyTheDetailsADescriptionHoldsGoOntoTheCart)
{
    ASSERT_TRUE(store.ImportAudioFile("48", toneFile("target48.wav", int(audiotest::Kind::Wav)), kImportNewAudio));
    // The package's audio carries no details of its own: what the cart
    // takes comes from the description alone.
    const QString audio = toneFile("carried.wav", int(audiotest::Kind::Wav));
    const auto action = [](const char *command) {
        return QStringLiteral("<action set=\"1\" point=\"%1\" line=\"12\" type=\"1\">%2</action>")
            .arg(int(ActionPoint::IntroEnd))
            .arg(QString::fromLatin1(command));
    };
    struct Case {
        const char *name;
        QString details, actions;
        CartField field; // Count: the intro end's command of set 1
        QString expected;
    };
    const Case cases[] = {
        {"a title", "<Title>Council vote</Title>", {}, CartField::Title, "Council vote"},
        {"an empty title", "<Title></Title>", {}, CartField::Title, "Old title"},
        {"a blank title", "<Title>   </Title>", {}, CartField::Title, "Old title"},
        {"an artist not named", "<Title>Council vote</Title>", {}, CartField::Artist1, "Old artist"},
        {"an empty artist", "<Artist1/>", {}, CartField::Artist1, "Old artist"},
        {"an intro end", "<IntroEnd1>0.25</IntroEnd1>", {}, CartField::IntroEnd1, "0.25"},
        {"an empty intro end", "<IntroEnd1/>", {}, CartField::IntroEnd1, "0.5"},
        {"a category", "<CategoryNumber>7</CategoryNumber>", {}, CartField::CategoryNumber, "7"},
        {"an empty category", "<CategoryNumber></CategoryNumber>", {}, CartField::CategoryNumber, "3"},
        {"an empty kill date", "<KillDate></KillDate>", {}, CartField::KillDate, "46000"},
        {"an empty content type", "<ContentTypeNumber/>", {}, CartField::ContentTypeNumber, "18"},
        {"an action", {}, action("FADE"), CartField::Count, "FADE"},
        {"no action", "<Title>Council vote</Title>", {}, CartField::Count, "OLD"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto target = store.GetHDItem("48", kLoadEverything);
        target->setTitle(QStringLiteral("Old title"));
        target->setArtist(QStringLiteral("Old artist"), 1);
        target->setIntroEnd(0.5f);
        target->setCategoryNumber(3);
        target->setContentTypeNumber(18);
        target->setKillDate(46000);
        target->IntroEndAction(1)->setCommand(QStringLiteral("OLD"));
        ASSERT_EQ(store.SaveHDItem("48", *target, kSaveEverything), srOK) << store.LastError().toStdString();

        const QString description =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orvella version=\"1\"><link>"
                           "<cart>00099</cart><audiofile>carried.wav</audiofile><category></category>"
                           "<contenttype></contenttype><details>%1</details><actions>%2</actions></link></orvella>")
                .arg(c.details, c.actions);
        zipfile::ZipWriter writer;
        writer.AddFile(QStringLiteral("carried.wav"), audio);
        writer.AddData(QStringLiteral("00099.XML"), description.toUtf8());
        const QString package = folder() + QStringLiteral("/held%1.zip").arg(++n);
        ASSERT_TRUE(writer.Write(package)) << writer.ErrorText().toStdString();

        zipfile::ZipReader reader;
        ASSERT_TRUE(store.ImportTransportFile("48", package, reader, cifReplaceAudio))
            << store.LastError().toStdString();
        const auto imported = store.GetHDItem("48", kLoadEverything);
        const QString got = c.field == CartField::Count
                                ? imported->IntroEndAction(1)->Command()
                                : CartFieldText(CartFieldInfoOf(c.field), imported->value(c.field));
        EXPECT_EQ(got, c.expected);
        EXPECT_NEAR(imported->Length(), 1.0, 0.01) << "the audio came";
    }
}

TEST_P(ZipTransportTest, TheEmptyDetailsOfAnExportedCartLeaveTheTargetsOwn)
{
    // The source cart's audio file carries its details as the store wrote
    // them on saving, its empty artist and description among them.
    ASSERT_TRUE(store.ImportAudioFile("51", toneFile("source51.wav", int(audiotest::Kind::Wav)), kImportNewAudio));
    auto source = store.GetHDItem("51", kLoadEverything);
    source->setTitle(QStringLiteral("Council vote"));
    source->setArtist(QString(), 1);
    source->setDescription(QString(), 1);
    source->setExtro(0.75f);
    ASSERT_EQ(store.SaveHDItem("51", *source, kSaveEverything), srOK) << store.LastError().toStdString();
    const QString package = folder() + "/council51.zip";
    ASSERT_TRUE(store.ExportTransportFile("51", package, zip)) << store.LastError().toStdString();

    ASSERT_TRUE(store.ImportAudioFile("52", toneFile("target52.wav", int(audiotest::Kind::Wav)), kImportNewAudio));
    auto target = store.GetHDItem("52", kLoadEverything);
    target->setTitle(QStringLiteral("Old title"));
    target->setArtist(QStringLiteral("Jo Reporter"), 1);
    target->setDescription(QStringLiteral("On Studio 2"), 1);
    ASSERT_EQ(store.SaveHDItem("52", *target, kSaveEverything), srOK);

    zipfile::ZipReader reader;
    ASSERT_TRUE(store.ImportTransportFile("52", package, reader, cifReplaceAudio)) << store.LastError().toStdString();
    const auto imported = store.GetHDItem("52", kLoadEverything);
    EXPECT_EQ(imported->Title(), QStringLiteral("Council vote"));
    EXPECT_FLOAT_EQ(imported->Extro(), 0.75f);
    EXPECT_EQ(imported->Artist(1), QStringLiteral("Jo Reporter"));
    EXPECT_EQ(imported->Description(1), QStringLiteral("On Studio 2"));
}

NEWSROOM_ON_BOTH_ENGINES(ZipTransportTest);

} // namespace
