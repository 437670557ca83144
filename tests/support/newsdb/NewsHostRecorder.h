#pragma once
// A host of the news database object for tests: records each open and close
// notice as "code|reference|action|notes|success".

#include "audiostore/IDuzoRazCallback.h"

#include <QStringList>

class NewsHostRecorder : public audiostore::IDuzoRazCallback {
public:
    void LogAction(int32_t &ApplicationCode, int32_t &ActionReference, QString &Action, QString &Notes,
                   int32_t &Success) override
    {
        notices << QStringLiteral("%1|%2|%3|%4|%5").arg(ApplicationCode).arg(ActionReference).arg(Action, Notes).arg(Success);
    }
    void LogItemEndingChanged(QString &, int32_t &, int32_t &) override {}
    QStringList notices;
};
