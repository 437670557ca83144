#pragma once
// Which files the import wizard's file page takes, and the chooser's filters.
#include <QString>
#include <QStringList>

namespace desk::importwizard {

// True for a file the folder scan adds: by its extension (any letter case)
// one the audio layer reads directly, a transport file, or one the converter
// library reads.
bool IsImportableFile(const QString &path);

// True for the types read directly and checked by opening them.
bool IsOpenedAudioExtension(const QString &lowerCaseExtension);

// The open-files chooser's filters, in Qt's form, all audio first.
QString OpenFilesFilter();

// True when `path` lies on the volume mounted at `mountPoint`: the mount point
// itself or below it ("/media/usb2/x" is not below "/media/usb").
bool LiesUnder(const QString &path, const QString &mountPoint);

} // namespace desk::importwizard
