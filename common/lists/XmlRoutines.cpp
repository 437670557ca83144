#include "XmlRoutines.h"

#include <QFile>
#include <QSaveFile>
#include <sstream>

namespace ql {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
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
    const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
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
    const std::string bytes = text.str();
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
