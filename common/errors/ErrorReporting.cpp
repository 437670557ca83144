/*
 * Turns error numbers into texts and reports failures in one fixed form. ErrorMessage looks up the
 * text of a number through RunTimeErrorText and passes it to ReportProblem, which builds the
 * message, shows it unless silent, traces it and returns it. RunTimeErrorOfErrno covers failed
 * file operations, and the numbers it gives all have entries in the table here. That table is the
 * only state kept between calls, and it does not change once built.
 */
#include "ErrorReporting.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "services/Interaction.h"

#include <cerrno>
#include <map>

namespace qlGeneral {

namespace {

// Built once, on the first call, and returned by reference, so the table is ready even for a
// caller that runs during static initialisation.
const std::map<int32_t, const char *> &runTimeTexts()
{
    static const std::map<int32_t, const char *> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {321, "Invalid file format"},
        {380, "Invalid property value"},
        {381, "Invalid property array index"},
        {424, "Object required"},
        {429, "ActiveX component can't create object"},
        {430, "Class does not support Automation or does not support expected interface"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {445, "Object doesn't support this action"},
        {449, "Argument not optional"},
        {451, "Property let procedure not defined and property get procedure did not return an object"},
        {457, "This key is already associated with an element of this collection"},
        {458, "Variable uses an Automation type not supported in Visual Basic"},
        {481, "Invalid picture"},
        {482, "Printer error"},
    };
    return texts;
}

const char kGeneralText[] = "Application-defined or object-defined error";

} // namespace

bool IsKnownRunTimeError(int32_t errorNumber)
{
    return runTimeTexts().count(errorNumber) > 0;
}

QString RunTimeErrorText(int32_t errorNumber)
{
    // 0 has no entry in the table, so without this test it would get the general text instead of
    // "".
    if (errorNumber == 0)
        return {};
    const auto it = runTimeTexts().find(errorNumber);
    return QString::fromLatin1(it != runTimeTexts().end() ? it->second : kGeneralText);
}

// Pass the errno saved straight after the failed call. 0 is not treated as success here: like any
// unlisted value it gives 75.
int32_t RunTimeErrorOfErrno(int error)
{
    switch (error) {
    case ENOENT:
        return 53;
    case EACCES:
    case EPERM:
    case EROFS:
        return 70;
    case ENOSPC:
        return 61;
    case EXDEV:
        return 74;
    default:
        return 75;
    }
}

QString ErrorMessage(const QString &action, int32_t errorNumber, bool silent, const RunTimeError &handled)
{
    QString description;
    // With 0 the description stays empty, and ReportProblem then leaves out the quoted part of the
    // message.
    if (errorNumber != 0) {
        description = RunTimeErrorText(errorNumber).trimmed();
        if (description.isEmpty() && handled.number == errorNumber)
            description = handled.description + QStringLiteral(" (") + QString::number(errorNumber) + ')';
    }
    return ReportProblem(action, description, silent);
}

QString ReportProblem(const QString &action, const QString &description, bool silent)
{
    // A busy pointer must not hide the box.
    services::BusyPointer arrow(services::vbDefault);
    QString message = QStringLiteral("There was a problem ") + action.trimmed();
    // A description of blanks alone counts as none. With the action "saving the list" the message
    // is then just "There was a problem saving the list".
    const QString trimmed = description.trimmed();
    if (!trimmed.isEmpty())
        message += QStringLiteral(" and the error's description was reported as : \n\n\"") + trimmed + '"';
    // Silence holds back the box alone; the trace line and the returned text are the same either
    // way.
    if (!silent)
        services::msgBox(message, services::vbExclamation | services::vbOKOnly, ql::globalUtility().ApplicationTitle());
    WriteTrace(message, kTraceStepLevel, tiNone);
    return message;
}

} // namespace qlGeneral
