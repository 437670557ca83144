#include "XmlRoutines.h"

#include "trace/Trace.h"

#include <QFile>
#include <QSaveFile>
#include <sstream>

namespace ql {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// A reader turns every carriage return of a text into a line feed; written as
// a character reference it reads back as itself. The writer escapes them in
// attribute values already; only element text holds them raw.
std::string withCarriageReturnsEscaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

} // namespace

QString GetNodeAttribute(const pugi::xml_node &node, const QString &name)
{
    if (!node)
        return {};
    return fromUtf8(node.attribute(name.toUtf8().constData()).value());
}

QString GetChildNodeAttribute(const pugi::xml_node &node, const QString &xpath, const QString &name)
{
    if (!node)
        return {};
    try {
        const pugi::xpath_node selected = node.select_node(xpath.toUtf8().constData());
        return GetNodeAttribute(selected.node(), name);
    } catch (const pugi::xpath_exception &) {
        return {};
    }
}

pugi::xml_node AddElementIfNotDefault(pugi::xml_node parent, const QString &name, const QString &value,
                                      const QString &defaultValue)
{
    if (!parent || value == defaultValue)
        return {};
    if (value.contains(QChar(0))) {
        // XML cannot hold a NUL in any form: writing the text before it would
        // read back as another value.
        qlGeneral::WriteTrace(QStringLiteral("AddElementIfNotDefault: the value of '%1' holds a NUL character and "
                                             "is not written").arg(name));
        return {};
    }
    pugi::xml_node element = parent.append_child(name.toUtf8().constData());
    element.text().set(value.toUtf8().constData());
    return element;
}

bool LoadXmlFile(const QString &path, pugi::xml_document &document, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.reset();
        error = QStringLiteral("The XML file '%1' could not be read: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A value of blanks only is kept (the blanks between elements still go).
    const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                               pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        document.reset();
        error = QStringLiteral("The XML file '%1' is not valid: %2 at offset %3")
                    .arg(path, QString::fromUtf8(result.description()))
                    .arg(result.offset);
        return false;
    }
    return true;
}

bool SaveXmlFile(const pugi::xml_document &document, const QString &path, QString &error)
{
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = withCarriageReturnsEscaped(text.str());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                                static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        error = QStringLiteral("The XML file '%1' could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ql
