#pragma once
// Transport files: one cart packed as a zip package for another station,
// another store or the audio editor, written by DuzoRazAudio's
// ExportTransportFile and read back by the transport import. The package
// holds two entries:
//
//   <cart>.<ext>   the cart's audio file as the store keeps it, in its own
//                  type (ext as in StoreLayout.h), its details inside it
//                  (CartFileDetails.h);
//   <cart>.XML     the cart described in XML, UTF-8:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <orvella version="1">
//     <song>                          "song" when the cart's content type
//                                     number is 1 (music), else "link"
//       <cart>00042</cart>            the cart number it was exported from
//       <audiofile>00042.wav</audiofile>  the audio entry of this package
//       <category>5</category>        the category number, 0 for none
//       <contenttype>1</contenttype>  the content type number
//       <title>Morning News</title>
//       <created>2024-03-05T14:07:09Z</created>    UTC; empty when never saved
//       <modified>2024-03-05T14:07:09Z</modified>  UTC; empty when never saved
//       <details>                     every stored field (CartField.h), one
//         <Title>Morning News</Title> element each, named as the catalogue's
//         ...                         column, valued as CartFieldText writes
//       </details>                    it (FileName: the audio entry's name)
//       <actions>                     the timing-point actions that are set
//         <action set="1" point="6" line="12" type="1">command</action>
//       </actions>                    (set 1 to 3, point as ActionPoint)
//       <log>                         the cart's log, oldest first
//         <entry date="2024-03-05T15:07:09.000">text</entry>  (local time)
//       </log>
//     </song>
//   </orvella>
//
// Texts: a carriage return is written as "&#13;", so it survives XML's
// line-end handling; characters XML 1.0 cannot carry at all (the other
// control characters, lone surrogates) are written as U+FFFD.

#include "audiostore/OutsideTiming.h"
#include <QByteArray>
#include <QString>
#include <memory>

namespace audiostore {

class CarriedDetails;
class HDItem;

inline constexpr char kTransportRoot[] = "orvella";
inline constexpr int kTransportVersion = 1;

// "song" or "link", as the item's content type says.
QString TransportItemElement(const HDItem &item);
// The package's entry names for the cart's audio file and its description.
QString TransportAudioEntry(const QString &cart, const QString &audioFile);
QString TransportDescriptionEntry(const QString &cart);
// The description of the item, whose audio is the entry `audioEntry`.
QByteArray TransportDescription(const HDItem &item, const QString &audioEntry);

// What a description tells.
struct TransportDescriptionFields {
    QString audioFile;
    QString category;
    QString contentType;
    // The cart as the description tells it (the fields it leaves empty
    // hold nothing); null for a description without its details (a package
    // of an older kind).
    std::shared_ptr<CarriedDetails> details;
};
// Reads the first "song" or "link" of a description file; false for a file
// that is no description. Timing values that are no finite number are left
// out, as `timing` says.
bool ReadTransportDescriptionFile(const QString &path, TransportDescriptionFields *fields,
                                  const OutsideTiming &timing = OutsideTiming());

} // namespace audiostore
