#pragma once
// Reading attributes from XML nodes, writing elements only when they differ
// from their defaults, and loading and saving XML files (pugixml).
//
// A file written with AddElementIfNotDefault holds only values that differ
// from their defaults; its reader supplies the defaults.

#include <QString>
#include <pugixml.hpp>

namespace ql {

// The node's attribute of that name; "" when the node or the attribute is missing.
QString GetNodeAttribute(const pugi::xml_node &node, const QString &name);
// The named attribute of the first node the XPath expression selects under
// the node; "" when nothing is selected, the attribute is missing or the
// expression is not valid XPath.
QString GetChildNodeAttribute(const pugi::xml_node &node, const QString &xpath, const QString &name);

// Appends <name>value</name> to the parent and returns it when the value
// differs from the default (an exact comparison); otherwise adds nothing and
// returns an empty node (false in a test). A value XML cannot hold (one with
// a NUL character) is refused the same way, with a trace line.
pugi::xml_node AddElementIfNotDefault(pugi::xml_node parent, const QString &name, const QString &value,
                                      const QString &defaultValue);

// Loads an XML file; false, with the parser's reason and position in
// `error`, when it is missing or not well-formed (the document is then empty).
// Element text of blanks only is kept.
bool LoadXmlFile(const QString &path, pugi::xml_document &document, QString &error);
// Saves a document as UTF-8, replacing the file only once it is completely
// written; false, with the reason, when it cannot be written. Carriage
// returns in element text are written as "&#13;", so they read back (one in
// a comment or CDATA section would be written so too; ours hold none).
bool SaveXmlFile(const pugi::xml_document &document, const QString &path, QString &error);

} // namespace ql
