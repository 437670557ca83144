#pragma once
// What the list reader tests share: a folder for the list and the files it
// names, a load whose rows are collected, the scripted answerer, and
// workbooks written through Python's xlwt.
#include "import/ImportListLoad.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace importlisttest {

using desk::importwizard::ImportListLoad;
using desk::importwizard::ImportRowRequest;

// Writes a workbook of sheets, each a name and rows of cells (a string, a
// number, or null for an empty cell), through Python's xlwt. False when it
// could not be written.
inline bool writeWorkbook(const QString &path, const std::vector<std::pair<QString, QJsonArray>> &sheets)
{
    QJsonArray spec;
    for (const auto &[sheet, cells] : sheets)
        spec.append(QJsonObject{{"name", sheet}, {"rows", cells}});
    const char *script = "import sys, json, xlwt\n"
                         "book = xlwt.Workbook()\n"
                         "for sheet in json.loads(sys.argv[2]):\n"
                         "    ws = book.add_sheet(sheet['name'])\n"
                         "    for r, row in enumerate(sheet['rows']):\n"
                         "        for c, value in enumerate(row):\n"
                         "            if value is not None:\n"
                         "                ws.write(r, c, value)\n"
                         "book.save(sys.argv[1])\n";
    QProcess python;
    // Debian's interpreter, which holds the xlwt package.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path,
                  QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact))});
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0 &&
           QFileInfo(path).size() > 0;
}

class ListRun {
public:
    ListRun()
        : m_answerer(testsupport::freshAnswerer())
    {
        load.add = [this](const ImportRowRequest &row) { rows.push_back(row); };
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }
    QString folder() const { return m_folder.path(); }

    // A file with some content (the readers only look for it).
    QString file(const QString &name, const QByteArray &content = "audio")
    {
        const QString made = path(name);
        QDir().mkpath(QFileInfo(made).path());
        QFile out(made);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() ? made : QString();
    }
    // The list the load reads.
    void list(const QString &name, const QByteArray &content) { load.listPath = file(name, content); }

    // A workbook of sheets read by the load (see writeWorkbook).
    bool workbook(const QString &name, const std::vector<std::pair<QString, QJsonArray>> &sheets)
    {
        load.listPath = path(name);
        return writeWorkbook(load.listPath, sheets);
    }

    services::ScriptedInteraction &answerer() { return m_answerer; }
    QList<services::ShownInteraction> shown(const char *kind) const
    {
        return m_answerer.shown(QString::fromLatin1(kind));
    }
    QStringList prompts(const char *kind) const
    {
        QStringList texts;
        for (const auto &one : shown(kind))
            texts << one.prompt;
        return texts;
    }
    QStringList paths() const
    {
        QStringList made;
        for (const ImportRowRequest &row : rows)
            made << row.FileName;
        return made;
    }

    ImportListLoad load;
    std::vector<ImportRowRequest> rows;

private:
    services::ScriptedInteraction &m_answerer;
    QTemporaryDir m_folder;
};

} // namespace importlisttest
