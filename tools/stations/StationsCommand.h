#pragma once
// newsroom-stations: lists and makes the playout system's station databases
// of a profile, which bulletins name for their logs and advert breaks.
//
//   newsroom-stations [--profile NAME] [--folder PATH] list
//   newsroom-stations [--profile NAME] [--folder PATH] create DATABASE "STATION NAME"
//
// The folder is the profile's station databases' folder (by default
// "Stations" in its data folder); the profile's news database server, when it
// has one, holds the databases themselves.

#include <QStringList>
#include <QTextStream>

namespace tools {

// Runs the command line (without the program's name); 0 on success, 1 when
// the work failed, 2 for a command line it does not understand.
int RunStationsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace tools
