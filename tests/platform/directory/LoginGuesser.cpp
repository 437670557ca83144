// One workstation guessing a password, for the test of several guessing at
// once: it opens the directory, waits for the go file, tries the wrong
// password as often as it is told, as fast as it can, and prints one line
// per try: "Refused", "TooSoon" or "Other".
//
//   login_guesser <location> <server settings or -> <database> <login name> <tries> <go file>

#include "database/DatabaseAddress.h"
#include "directory/Directory.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: login_guesser <location> <server settings or -> <database> <name> <tries> <go>\n");
        return 2;
    }
    const database::DatabaseAddress address{args.at(1), args.at(2) == QLatin1String("-") ? QString() : args.at(2),
                                            args.at(3)};
    QString error;
    auto directory = directory::Directory::Open(address, &error);
    if (!directory) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString go = args.at(6);
    while (!QFile::exists(go))
        QThread::msleep(5);
    for (int i = 0; i < args.at(5).toInt(); ++i) {
        switch (directory->CheckPassword(args.at(4), QStringLiteral("a guess"))) {
        case directory::LoginResult::Refused:
            std::printf("Refused\n");
            break;
        case directory::LoginResult::TooSoon:
            std::printf("TooSoon\n");
            break;
        default:
            std::printf("Other %s\n", qPrintable(directory->LastError()));
            break;
        }
        std::fflush(stdout);
    }
    return 0;
}
