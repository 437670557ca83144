#include "NewAudioTasks.h"

#include "errors/ErrorReporting.h"
#include "text/Parameters.h"
#include "config/FileModes.h"
#include "vb/VbMath.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/StoreTemporaries.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace desk::NewAudioTasks {

namespace {

FileReplacer &replacer()
{
    static FileReplacer function;
    return function;
}

float number(const QString &value)
{
    return float(ql::vbVal(value));
}

} // namespace

QList<TaskLine> SplitTaskList(const QString &TaskList)
{
    QString text = TaskList;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QList<TaskLine> lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Leading blanks do not make an empty task name.
        const QString trimmed = line.trimmed();
        const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
        if (space < 0)
            lines.append({trimmed, QString()});
        else
            lines.append({trimmed.left(space), trimmed.mid(space + 1).trimmed()});
    }
    return lines;
}

QString TaskValue(const QString &data, const QString &name)
{
    return qlGeneral::ExtractParameterEx(data, name, QStringLiteral("="), false, QStringLiteral(" "), true);
}

bool TaskMentions(const QString &data, const QString &word)
{
    return data.contains(word, Qt::CaseInsensitive);
}

AudioProcessing AudioProcessingFor(const QString &data, const audiostore::DarirarerSettings *settings,
                                   const QString &cart)
{
    AudioProcessing p;
    if (TaskMentions(data, QStringLiteral("Normalise"))) {
        p.normalise = true;
        if (settings) {
            p.normaliseMode = settings->NormaliseMode();
            p.normaliseLevel = float(settings->NormaliseLevel());
        }
        p.trace << QStringLiteral("Checking for Audio Range");
        const auto range = settings ? settings->AudioRangeOf(cart) : std::nullopt;
        if (!range) {
            p.trace << QStringLiteral("No Audio Range");
        } else {
            p.trace << QStringLiteral("Found Audio Range");
            p.normaliseMode = range->normaliseMode;
            // A range without a level of its own keeps the default level.
            if (range->normaliseLevel > 0)
                p.normaliseLevel = float(range->normaliseLevel);
        }
        if (TaskMentions(data, QStringLiteral("NormaliseLevel"))) {
            p.trace << QStringLiteral("Overriding Normalisation Levels using TaskData");
            p.normaliseLevel = number(TaskValue(data, QStringLiteral("NormaliseLevel")));
        }
        if (TaskMentions(data, QStringLiteral("NormaliseMode"))) {
            p.trace << QStringLiteral("Overriding Normalisation Mode using TaskData");
            p.normaliseMode =
                TaskValue(data, QStringLiteral("NormaliseMode")).toUpper() == QLatin1String("RMS") ? 1 : 0;
        }
        p.trace << QStringLiteral("Setting Normalisation to %1, %2%")
                       .arg(p.normaliseMode == 1 ? QStringLiteral("RMS") : QStringLiteral("Peak"))
                       .arg(double(p.normaliseLevel));
    }
    if (TaskMentions(data, QStringLiteral("AutoTop"))) {
        p.autoTop = true;
        if (TaskMentions(data, QStringLiteral("AutoTopLevel"))) {
            p.trace << QStringLiteral("Overriding Auto Top Levels using TaskData");
            p.autoTopThreshold = number(TaskValue(data, QStringLiteral("AutoTopLevel")));
        }
    }
    if (TaskMentions(data, QStringLiteral("AutoExtro"))) {
        p.autoExtroThreshold = settings ? float(settings->AutoExtroLevel()) : -1;
        if (TaskMentions(data, QStringLiteral("AutoExtroLevel"))) {
            p.trace << QStringLiteral("Overriding Auto Extro Levels using TaskData");
            p.autoExtroThreshold = number(TaskValue(data, QStringLiteral("AutoExtroLevel")));
        }
    }
    return p;
}

int32_t ReplaceFile(const QString &replacement, const QString &target)
{
    if (replacer())
        return replacer()(replacement, target);
    if (config::PlaceFile(replacement, target))
        return 0;
    if (errno != EXDEV)
        return qlGeneral::RunTimeErrorOfErrno(errno);
    // Another file system: copied beside the target first, as a store
    // temporary, then renamed onto it.
    const QFileInfo beside(target);
    const QString copy =
        audiostore::MakeStoreTemporary(beside.absolutePath(), QStringLiteral("process"), QLatin1Char('.') + beside.suffix());
    if (copy.isEmpty() || !QFile::remove(copy) || !QFile::copy(replacement, copy)) {
        const int error = errno;
        if (!copy.isEmpty())
            QFile::remove(copy);
        return qlGeneral::RunTimeErrorOfErrno(error != 0 ? error : EIO);
    }
    if (!config::PlaceFile(copy, target)) {
        const int error = errno;
        QFile::remove(copy);
        return qlGeneral::RunTimeErrorOfErrno(error);
    }
    QFile::remove(replacement);
    return 0;
}

void setFileReplacer(FileReplacer function)
{
    replacer() = std::move(function);
}

} // namespace desk::NewAudioTasks
