#include "CommandLineRun.h"

#include "SupportFileProfile.h"

#include "supportfile/SupportFileGenerator.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace pelvaro {

using namespace supportfile;

CommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes a support file of this workstation for Quenlow Technical Support. Without --output it "
                       "opens its window; with it, it writes the file without one."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Writes the support file to FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QStringLiteral("The profile to report on (else the one used last)."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption supportID(QStringLiteral("support-id"),
                                       QStringLiteral("The support ID from Quenlow Technical Support (digits)."),
                                       QStringLiteral("ID"));
    const QCommandLineOption reason(QStringLiteral("reason"), QStringLiteral("Why the support file is sent."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("The play log's first day, YYYY-MM-DD (yesterday unless given)."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("The play log's last day, YYYY-MM-DD (today unless given)."),
                                QStringLiteral("DATE"));
    const QCommandLineOption noPlayLog(QStringLiteral("no-play-log"), QStringLiteral("Leaves the play log out."));
    const QCommandLineOption noStore(QStringLiteral("no-store"),
                                     QStringLiteral("Leaves the audio store's information out."));
    const QCommandLineOption noDirectory(QStringLiteral("no-directory"), QStringLiteral("Leaves the directory out."));
    const QCommandLineOption noDatabase(QStringLiteral("no-database"),
                                        QStringLiteral("Leaves the news database out."));
    const QCommandLineOption cart(QStringLiteral("cart"),
                                  QStringLiteral("Includes the audio of cart NUMBER (may be given more than once)."),
                                  QStringLiteral("NUMBER"));
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("The sender's name, kept for the next support file."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption email(QStringLiteral("email"),
                                   QStringLiteral("The sender's e-mail address, kept for the next support file."),
                                   QStringLiteral("ADDRESS"));
    parser.addOptions({help, output, profile, supportID, reason, from, to, noPlayLog, noStore, noDirectory,
                       noDatabase, cart, name, email});

    CommandLine line;
    line.Usage = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("pelvaro"));
    if (!parser.parse(arguments)) {
        line.Error = parser.errorText();
        return line;
    }
    line.Help = parser.isSet(help);
    line.OutputFile = parser.value(output);
    line.Profile = parser.value(profile).trimmed();
    line.SupportID = parser.value(supportID);
    line.Reason = parser.value(reason);
    line.PlayLog = !parser.isSet(noPlayLog);
    line.AudioStore = !parser.isSet(noStore);
    line.Directory = !parser.isSet(noDirectory);
    line.NewsDatabase = !parser.isSet(noDatabase);
    line.Carts = parser.values(cart);
    line.SenderName = parser.value(name).trimmed();
    line.SenderEmail = parser.value(email).trimmed();
    if (!parser.positionalArguments().isEmpty()) {
        line.Error = QStringLiteral("'%1' is no option of this program.").arg(parser.positionalArguments().first());
        return line;
    }
    if (parser.isSet(output) && line.OutputFile.trimmed().isEmpty()) {
        line.Error = QStringLiteral("--output needs the name of the file to write.");
        return line;
    }
    // Anchored at the very end: "$" would let a final line feed through.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9 ]{0,8}")));
    if (!digits.match(line.SupportID).hasMatch()) {
        line.Error = QStringLiteral("The support ID is up to 8 digits, as Quenlow Technical Support gave it.");
        return line;
    }
    const QDate today = QDate::currentDate();
    line.FirstDay = parser.isSet(from) ? QDate::fromString(parser.value(from), Qt::ISODate) : today.addDays(-1);
    line.LastDay = parser.isSet(to) ? QDate::fromString(parser.value(to), Qt::ISODate) : today;
    if (!line.FirstDay.isValid() || !line.LastDay.isValid() || line.FirstDay > line.LastDay)
        line.Error = QStringLiteral("The play log's days are two dates as YYYY-MM-DD, the first not after the last.");
    return line;
}

int RunWithoutWindow(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    const auto refuse = [&err](const QString &why) {
        err << why << Qt::endl;
        return 1;
    };
    if (const QString refusal = ReasonRefusal(line.Reason); !refusal.isEmpty())
        return refuse(QStringLiteral("Give the reason for sending the support file with --reason."));

    const QString name = SupportFileProfile::Find(line.Profile);
    SupportFileProfile profile;
    if (name.isEmpty()) {
        const QStringList listed = SupportFileProfile::Listed();
        if (!line.Profile.isEmpty())
            return refuse(QStringLiteral("There is no profile '%1' on this computer. Its profiles: %2.")
                              .arg(line.Profile, listed.isEmpty() ? QStringLiteral("none") : listed.join(", ")));
        if (!listed.isEmpty())
            return refuse(QStringLiteral("This computer has several profiles (%1): name one with --profile.")
                              .arg(listed.join(", ")));
        err << "There is no profile on this computer: the support file holds the machine's configuration only."
            << Qt::endl;
    } else if (!profile.Open(name)) {
        return refuse(QStringLiteral("The profile '%1' could not be opened: %2").arg(name, profile.LastError()));
    }

    SupportFileChoices choices;
    choices.SupportID = line.SupportID;
    choices.Reason = line.Reason;
    choices.PlayLog = line.PlayLog && profile.Sources().General;
    choices.FirstDay = line.FirstDay;
    choices.LastDay = line.LastDay;
    choices.AudioStore = line.AudioStore && profile.Sources().General;
    choices.Directory = line.Directory && profile.DirectoryInFile();
    choices.NewsDatabase = line.NewsDatabase && profile.NewsDatabaseInFile();
    for (const QString &cart : line.Carts) {
        if (const QString refusal = CartRefusal(profile.Sources().AudioStore.get(), cart, choices.Carts, nullptr);
            !refusal.isEmpty())
            return refuse(refusal);
        choices.Carts << cart.trimmed();
    }

    SupportFileGenerator generator;
    SupportPersonalDetails &details = generator.PersonalDetails();
    details.Load();
    if (!line.SenderName.isEmpty() || !line.SenderEmail.isEmpty()) {
        if (!line.SenderName.isEmpty())
            details.Name = line.SenderName;
        if (!line.SenderEmail.isEmpty())
            details.Email = line.SenderEmail;
        if (!details.Save())
            return refuse(QStringLiteral("The sender's details could not be kept."));
    }
    if (!details.Complete())
        return refuse(QStringLiteral("A support file names its sender: give --name and --email once (they are kept "
                                     "for the next one), or enter them in the window's Edit Personal Details."));

    QObject::connect(&generator, &SupportFileGenerator::CreateError, [&err](int32_t, const QString &description) {
        err << "The support file could not be made: " << description << Qt::endl;
    });
    QObject::connect(&generator, &SupportFileGenerator::SaveError,
                     [&err](const QString &file, const QString &description) {
                         err << "The support file could not be written to " << file << ": " << description
                             << Qt::endl;
                     });
    DescribeSupportFile(generator, choices);
    QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/support-run-XXXXXX"));
    if (!runFolder.isValid())
        return refuse(QStringLiteral("No temporary folder could be made for the support file."));
    SupportFileGathering gathering(generator, profile.Sources(), runFolder.path());
    gathering.Warn = [&err](const QString &text) { err << text << Qt::endl; };
    const bool gathered = gathering.Gather(choices);
    const QString target = QFileInfo(line.OutputFile).absoluteFilePath();
    const bool written = gathered && generator.GenerateFile(true) == sgrMade && generator.SaveFileTo(target);
    generator.FinishFile();
    if (!written)
        return 1;
    out << "The support file was written to " << target << Qt::endl;
    return 0;
}

} // namespace pelvaro
