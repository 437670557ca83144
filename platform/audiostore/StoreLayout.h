#pragma once
// Where a cart's files lie in the store folder:
//   <folder>/<cart>.<ext>                 the audio, one of the five types
//   <folder>/<cart>.LST                   its list-file companion
//   <folder>/Peakfiles/<cart>.ppk         its peak file
//   <folder>/Pictures/<cart>-<n>.<ext>    picture n as imported
//   <folder>/Pictures/<cart>-<n>s.<ext>   its sized copy
// Cart numbers are already normalised and valid (no path characters).

#include <QString>
#include <QStringList>
#include <cstdint>

namespace audiostore {

class StoreLayout {
public:
    explicit StoreLayout(const QString &folder) : m_folder(folder) {}

    // "" for a type code without files (unknown, convertible, combinations).
    QString audioFile(const QString &cart, int32_t fileType) const;
    // The audio files the cart may have, one per type.
    QStringList audioFiles(const QString &cart) const;
    static QString listFile(const QString &audioFile);
    static QString peakFile(const QString &audioFile);
    QString pictureFile(const QString &cart, int32_t number, bool sized, const QString &extension) const;
    // Every picture file of the cart that exists, of any extension.
    QStringList pictureFiles(const QString &cart) const;
    // The path of a file relative to the folder when it lies in it, else as given.
    QString relative(const QString &path) const;
    // A path the catalogue keeps, as a full path.
    QString absolute(const QString &stored) const;

private:
    QString m_folder;
};

} // namespace audiostore
