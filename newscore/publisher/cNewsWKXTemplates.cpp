// Reading a template: the whole file, stamped, its escaped tags made plain.
#include "cNewsWKX.h"

#include "TemplateText.h"

#include "config/TextDecoding.h"
#include "services/Clock.h"
#include "trace/Trace.h"

#include <QFileInfo>

namespace newscore {

namespace {

// A template name stays inside the template folder: no absolute path and no
// ".." part, whoever typed it into the settings.
bool isTemplateName(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return !path.startsWith(QLatin1Char('/')) && !QFileInfo(path).isAbsolute() &&
           !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

} // namespace

QString cNewsWKX::ReadTemplateFile(const QString &SourceFilename) const
{
    if (SourceFilename.isEmpty())
        return {};
    if (!isTemplateName(SourceFilename)) {
        qlGeneral::WriteTrace(QStringLiteral("Refused template name '") + SourceFilename +
                              QStringLiteral("': it would lie outside the template folder"));
        return {};
    }
    const QString path = m_templatePath + QLatin1Char('/') + SourceFilename;
    if (QFileInfo(path).size() <= 0)
        return {};
    QString text;
    if (!config::readTextFile(path, text))
        return {};
    text = TemplateText::AddPageStamp(text, services::nowLocal());
    return TemplateText::UnescapeTemplateTags(text);
}

} // namespace newscore
