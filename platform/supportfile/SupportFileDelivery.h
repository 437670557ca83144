#pragma once
// Making a gathered support file and handing it over, the same in the main
// program's support file window and the support file program: the
// personal details asked for while they are missing, the upload offered,
// every upload result said in the window's words, and the file saved
// locally unless it was sent or the person stopped.

#include <QString>
#include <cstdint>
#include <functional>

class QObject;

namespace supportfile {

class SupportFileGenerator;

// The message boxes of the generator's results: errors while making or
// sending, the question before a large upload, sent, saved, not saved.
void ConnectSupportFileMessages(SupportFileGenerator &generator, QObject *context);

// GenerateFile, with the personal details dialog each time they are
// missing, until made or the dialog is cancelled; the last result.
int32_t GenerateSupportFile(SupportFileGenerator &generator);

// Offers the upload and saves the file where the person says when it is not
// sent. `afterUpload` runs after each upload attempt (the window hides its
// progress panel there).
void SaveOrUploadSupportFile(SupportFileGenerator &generator, const QString &stationName,
                             const std::function<void()> &afterUpload = {});

} // namespace supportfile
