/*
 * Exercises helpers around pugixml: reading an attribute from a node or through an XPath query,
 * adding a child element unless its text equals a default, and saving and loading with an error
 * text. Lookups that find nothing give an empty string, and a refused addition gives an empty
 * node. The writing tests save to a temporary folder and load into a second document, so the
 * values compared have been through escaping and parsing.
 */
#include "lists/XmlRoutines.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ql;

TEST(XmlRoutinesTest, AttributesThroughXPath)
{
    pugi::xml_document doc;
    // The second item has no file attribute, which separates a missing attribute from a missing
    // node below.
    ASSERT_TRUE(doc.load_string("<list><item name='a' file='x.wav'/><item name='b'/></list>"));
    const pugi::xml_node list = doc.child("list");
    EXPECT_EQ(GetNodeAttribute(list.first_child(), QStringLiteral("file")), QStringLiteral("x.wav"));
    EXPECT_EQ(GetNodeAttribute(list.first_child(), QStringLiteral("missing")), QString());
    // An empty node is accepted, so the result of a failed pugixml lookup can be passed straight
    // in.
    EXPECT_EQ(GetNodeAttribute(pugi::xml_node(), QStringLiteral("file")), QString());
    // A relative query starts at the node given, here the list element.
    EXPECT_EQ(GetChildNodeAttribute(list, QStringLiteral("item[@name='b']"), QStringLiteral("name")), QStringLiteral("b"));
    // XPath positions count from 1, so item[1] is the item named a.
    EXPECT_EQ(GetChildNodeAttribute(doc, QStringLiteral("//item[1]"), QStringLiteral("file")), QStringLiteral("x.wav"));
    EXPECT_EQ(GetChildNodeAttribute(doc, QStringLiteral("//item[2]"), QStringLiteral("file")), QString());
    EXPECT_EQ(GetChildNodeAttribute(list, QStringLiteral("nothing"), QStringLiteral("name")), QString());
    // pugixml throws on a malformed query unless built without exceptions; the caller must still
    // get just an empty string.
    EXPECT_EQ(GetChildNodeAttribute(list, QStringLiteral("item[@name="), QStringLiteral("name")), QString()); // not XPath
}

TEST(XmlRoutinesTest, OnlyValuesDifferingFromDefaultsAreWrittenAndReadBack)
{
    // The folder is deleted when this object goes out of scope, so it has to outlive both saving
    // and loading.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    {
        // The inner scope destroys the written document before the reading starts, so only the
        // file carries the values across.
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Import");
        root.append_attribute("version") = "2";
        // The value equals the default, so nothing is added and the root stays without children.
        EXPECT_FALSE(AddElementIfNotDefault(root, QStringLiteral("Level"), QStringLiteral("100"), QStringLiteral("100")));
        EXPECT_FALSE(root.first_child());
        // The angle brackets and ampersand need escaping, and the last letter lies outside
        // Latin-1, so the text also tests the encoding.
        const pugi::xml_node title = AddElementIfNotDefault(root, QStringLiteral("Title"),
                                                            QStringLiteral("Caf\u00e9 <news> & \u0416"), QString());
        ASSERT_TRUE(title);
        EXPECT_FALSE(AddElementIfNotDefault(pugi::xml_node(), QStringLiteral("X"), QStringLiteral("1"), QString()));
        QString error;
        ASSERT_TRUE(SaveXmlFile(doc, path, error)) << error.toStdString();
    }
    pugi::xml_document read;
    QString error;
    ASSERT_TRUE(LoadXmlFile(path, read, error)) << error.toStdString();
    EXPECT_EQ(GetChildNodeAttribute(read, QStringLiteral("/Import"), QStringLiteral("version")), QStringLiteral("2"));
    EXPECT_EQ(QString::fromUtf8(read.select_node("/Import/Title").node().text().get()),
              QStringLiteral("Caf\u00e9 <news> & \u0416"));
    // A default value leaves no trace in the file, so a reader has to supply it again.
    EXPECT_FALSE(read.select_node("/Import/Level"));
}

// Values a saved and loaded file once changed: each is written, saved, loaded
// and read back as it was; a NUL, which XML cannot hold, is refused.
TEST(XmlRoutinesTest, AwkwardValuesReadBackAsWritten)
{
    // Plain XML would alter or reject several of these: parsers turn a carriage return into a line
    // feed, pugixml by default drops text made only of white space, and XML 1.0 forbids the
    // character 1.
    const QStringList values = {QStringLiteral("   "),       QStringLiteral(" \t "),       QStringLiteral("a\rb"),
                                QStringLiteral("a\r\nb"),     QStringLiteral("\r"),         QStringLiteral("line\nfeed"),
                                QStringLiteral(" padded "), QStringLiteral("x\x01y"),     QStringLiteral("]]>")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.xml"));
    {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Values");
        // The default differs from every listed value, so none of them is skipped.
        for (const QString &value : values)
            ASSERT_TRUE(AddElementIfNotDefault(root, QStringLiteral("V"), value, QStringLiteral("default")));
        // The string is joined from parts to hold a real NUL in the middle; as a C string it would
        // end after "cut".
        EXPECT_FALSE(AddElementIfNotDefault(root, QStringLiteral("Nul"), QStringLiteral("cut") + QChar(0) + "here",
                                            QStringLiteral("default")));
        QString error;
        ASSERT_TRUE(SaveXmlFile(doc, path, error)) << error.toStdString();
    }
    pugi::xml_document read;
    QString error;
    ASSERT_TRUE(LoadXmlFile(path, read, error)) << error.toStdString();
    QStringList back;
    // Children are visited in document order, so the lists can be compared directly.
    for (const pugi::xml_node node : read.child("Values").children("V"))
        back.append(QString::fromUtf8(node.text().get()));
    EXPECT_EQ(back, values);
    EXPECT_FALSE(read.child("Values").child("Nul"));
}

TEST(XmlRoutinesTest, BadFilesGiveAnErrorAndAnEmptyDocument)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<list><item name='a'></list>");
    // Closing flushes the buffered bytes, so the loader sees the whole broken file.
    file.close();

    pugi::xml_document doc;
    // Filled beforehand so that the check below can tell a document emptied by the failed load
    // from one never touched.
    ASSERT_TRUE(doc.load_string("<old/>"));
    QString error;
    EXPECT_FALSE(LoadXmlFile(broken, doc, error));
    EXPECT_TRUE(error.contains(QLatin1String("not valid"))) << error.toStdString();
    EXPECT_FALSE(doc.first_child());
    EXPECT_FALSE(LoadXmlFile(dir.filePath(QStringLiteral("missing.xml")), doc, error));
    EXPECT_FALSE(SaveXmlFile(doc, broken + QStringLiteral("/inside.xml"), error)); // a file is no folder
}

} // namespace
