#pragma once
// One entry of the directory's event log: who did what, where, when, with
// what result. Times are kept in UTC.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace directory {

struct DirectoryEvent {
    int32_t EntryNumber = 0;
    QDateTime Time;            // UTC
    int32_t ApplicationCode = 0;
    int32_t ActionNumber = 0;
    QString ActionText;
    QString LoginName;         // the directory user logged in then; "" for none
    QString ComputerName;
    QString SystemLogin;       // the operating-system account running the program
    QString Notes;
    int32_t Result = 0;        // 1 success
    bool SystemEvent = false;  // written by a program itself (start, end), not for a person's action
};

} // namespace directory
