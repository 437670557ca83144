#pragma once
// Bringing a transport file (audiostore/TransportFile.h) into a cart: the
// package is unpacked into a temporary folder, its description read, and its
// audio file imported with the details it carries and the description's
// content type, category and title. The temporary folder goes whatever
// happens.

#include <QString>

namespace audiostore {
class DuzoRazAudio;
}
namespace zipfile {
class ZipReader;
}

namespace AudioManipulation_FN {

// True when the cart holds the package's audio; otherwise `error` says why.
bool ImportTransportFile(audiostore::DuzoRazAudio &store, const QString &cart, const QString &package,
                         zipfile::ZipReader &unzipper, QString *error);

} // namespace AudioManipulation_FN
