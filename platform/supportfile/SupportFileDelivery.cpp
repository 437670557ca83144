/*
 * Hands a gathered support file to the person, driving a SupportFileGenerator through its last
 * steps and turning its outcomes into message boxes. Two loops do the work: one makes the zip
 * again while personal details are missing, the other uploads again after an e-mail problem, and
 * both stop when the details dialog is cancelled. Part of the talking is done by signal handlers
 * and part by the switch on the upload's result, so ConnectSupportFileMessages has to run before
 * the other two. An upload that is declined or fails leads to the generator's SaveFile, while a
 * cancelled one does not.
 */
#include "SupportFileDelivery.h"

#include "SupportFileGenerator.h"

#include "errors/ErrorReporting.h"
#include "services/Interaction.h"

#include <QObject>

namespace supportfile {

namespace {

// The button-face colour the personal details dialog is asked to wear.
constexpr int32_t kButtonFaceColour = static_cast<int32_t>(0x8000000F);

const QString kClosingLines = QStringLiteral("\n\nFor more information, please contact Quenlow Technical Support\n\n"
                                             "You will now be able to save the file to your local system");

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

void inform(const QString &text)
{
    services::msgBox(text, services::vbInformation);
}

// The dialog edits the generator's own details object. The flag starts false, so a dialog that
// leaves it alone counts as cancelled and ends the caller's loop.
bool editDetails(SupportFileGenerator &g)
{
    int32_t colour = kButtonFaceColour;
    bool confirmed = false;
    g.PersonalDetails().EditDetails(true, colour, confirmed);
    return confirmed;
}

} // namespace

// The connections last as long as both the generator and `context`. The warning handler answers
// through a reference, so it must run before the emit returns: `context` has to live on the thread
// that calls the generator.
void ConnectSupportFileMessages(SupportFileGenerator &g, QObject *context)
{
    QObject::connect(&g, &SupportFileGenerator::CreateError, context, [](int32_t, const QString &description) {
        qlGeneral::ErrorMessage(QStringLiteral("creating the Support File - ") + description, 0, false);
    });
    // UploadFile raises this just before it returns surSent, which is why SaveOrUploadSupportFile
    // has no message of its own for that result.
    QObject::connect(&g, &SupportFileGenerator::UploadEnd, context,
                     [] { inform(QStringLiteral("Your Support File has been successfully sent to Quenlow")); });
    QObject::connect(&g, &SupportFileGenerator::UploadError, context, [](int32_t, const QString &description) {
        qlGeneral::ErrorMessage(QStringLiteral("uploading the Support File - ") + description, 0, false);
    });
    QObject::connect(&g, &SupportFileGenerator::UploadWarning, context, [](int32_t code, bool &cancel) {
        if (code != kSupportFileLargeWarning)
            return;
        // Every answer but Yes cancels. UploadFile then returns surCancelled, and the file is
        // neither sent nor offered for saving.
        if (services::msgBox(QStringLiteral("Caution - this Support File is quite large and may take some time to "
                                            "send.\n\nAre you sure you want to continue?"),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            cancel = true;
    });
    QObject::connect(&g, &SupportFileGenerator::SaveEnd, context, [](const QString &fileName) {
        inform(QStringLiteral("Your Support File has been successfully saved to ") + fileName);
    });
    QObject::connect(&g, &SupportFileGenerator::SaveError, context,
                     [](const QString &fileName, const QString &description) {
                         inform(QStringLiteral("There was a problem saving the Support File to ") + fileName +
                                QStringLiteral(" and the Description of the error was:\n\n") + description);
                     });
}

int32_t GenerateSupportFile(SupportFileGenerator &g)
{
    int32_t result = g.GenerateFile(true);
    // GenerateFile loads the details afresh on each pass, so confirming a dialog that still leaves
    // the name or address missing brings it up again. Cancelling returns sgrDetailsNeeded to the
    // caller.
    while (result == sgrDetailsNeeded && editDetails(g))
        result = g.GenerateFile(true);
    return result;
}

void SaveOrUploadSupportFile(SupportFileGenerator &g, const QString &station, const std::function<void()> &afterUpload)
{
    if (services::msgBox(QStringLiteral("Do you want to automatically upload this Support File to Quenlow?\n\n"
                                        "Note that you must be connected to the internet before clicking 'Yes'"),
                         services::vbYesNo | services::vbQuestion) != services::vbYes) {
        g.SaveFile();
        return;
    }
    // UploadFile takes the station by non-const reference, so it gets a copy rather than the
    // caller's constant.
    QString stationName = station;
    int32_t result = surSent;
    bool again = false;
    do {
        {
            // The inner block ends the busy pointer before the callback and the warnings below,
            // which wait for the person.
            services::BusyPointer busy;
            result = g.UploadFile(g.SupportFileName(), SupportFileSettings::CustomerID(),
                                  SupportFileSettings::CustomerName(), stationName);
        }
        // Runs before the result's warning, on every attempt, and is skipped when empty because
        // calling an empty std::function throws.
        if (afterUpload)
            afterUpload();
        again = false;
        switch (result) {
        case surNoConnection:
            warn(QStringLiteral("You can not upload a support file because a connection to the Internet could not "
                                "be found.") +
                 kClosingLines);
            break;
        case surNoAddress:
            warn(QStringLiteral("You can not upload a support file because the information could not be read to "
                                "determine where to upload the Support File to.") +
                 kClosingLines);
            break;
        case surBadEmail:
            warn(QStringLiteral("You must enter a valid email address to send the support file to Quenlow"));
            // Only the two e-mail results can be cured by new details, so only they can set
            // `again`. The next attempt loads the details anew.
            again = editDetails(g);
            break;
        case surEmailBlocked:
            warn(QStringLiteral("You can not upload a support file because your email address has been blocked.") +
                 kClosingLines);
            again = editDetails(g);
            break;
        case surIdBlocked:
            warn(QStringLiteral("You can not upload a support file because your QLXUID has been blocked.") +
                 kClosingLines);
            break;
        default:
            break;
        }
    } while (again);
    // Judges the last attempt alone. A bad address (9) followed by a cancelled dialog leaves the
    // loop with 9 and leads to the save, as does a bare server status such as 500.
    if (result != surSent && result != surCancelled)
        g.SaveFile();
}

} // namespace supportfile
