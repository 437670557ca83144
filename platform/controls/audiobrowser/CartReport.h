#pragma once
// The report engine of the cart browser: which carts a report's settings
// text selects, and why. The text is a row of pairs, Key="value" or
// Key=value, of which these are understood:
//   AudFmtMode   "0" carts of any format, "1" uncompressed (PCM WAV) only
//   LenErr       "1" a stored length more than half a second away from the
//                audio file's measured duration
//   OvSizeExtro  n   an extro (the time after the extro point) longer than
//                n seconds
// Pairs it does not know are kept in the text and ignored. With neither
// LenErr nor OvSizeExtro every cart of the right format is listed.

#include <QMap>
#include <QString>
#include <memory>

namespace audiostore {
class DuzoRazAudio;
}

namespace controls {

struct CartReportRow {
    QString Cart;
    QString Title;
    float Length = -1;
    QString Format;
    QString Problem;
};

class CartReport {
public:
    explicit CartReport(const QString &settings);

    // The pairs of a settings text, by key (the last of a repeated key).
    static QMap<QString, QString> Pairs(const QString &settings);

    // The row of a cart the report lists; false when it does not list it
    // (no audio, the wrong format, nothing wrong with it).
    bool Check(audiostore::DuzoRazAudio &store, const QString &cart, CartReportRow &row) const;

private:
    bool m_uncompressedOnly = false;
    bool m_lengthErrors = false;
    double m_longExtro = -1; // seconds; below 0: not asked
};

} // namespace controls
