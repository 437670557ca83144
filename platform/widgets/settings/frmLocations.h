#pragma once
// The locations dialog of the general playout object: the profile's data
// folder, news database server and folder, audio store folder and directory
// folder, as many of them as the location mask asks for. OK keeps the
// changed values in the playout object (DuzoRazGeneral::SetLocation) or in
// the caller's values; the caller saves them with the profile. A server text holding a password, or
// one the driver could not use, is refused and the dialog stays open.

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace audiostore {
class DuzoRazGeneral;
}

namespace settings {

// The bits of the location mask; any mask with every bit set (65535, -1)
// shows them all.
enum LocationMaskBit : int32_t {
    lmDataFolder = 1,
    lmDirectoryFolder = 2,
    lmNewsDatabaseConnection = 8,
    lmNewsDatabaseLocation = 16,
    lmAudioStoreFolder = 256,
    lmAll = 65535,
};

// Where the dialog reads and keeps the locations: the general playout
// object's, or values a caller holds until it saves them itself (the setup
// wizard's).
struct LocationValues {
    QString profile;
    std::function<QString(int32_t kind)> get;
    std::function<void(int32_t kind, const QString &value)> set;
    // A working profile's folders: a changed one that holds nothing of its
    // kind is asked about before it is used. A set-up still choosing its
    // folders says no.
    bool foldersInUse = false;
};

class frmLocations : public QDialog {
    Q_OBJECT
public:
    frmLocations(audiostore::DuzoRazGeneral &general, int32_t mask, QWidget *parent = nullptr);
    frmLocations(LocationValues values, int32_t mask, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner`; true when OK changed a location.
    // `allowBrowse` False hides the Browse buttons; `flag` is the callers'.
    static bool DisplayLocations(audiostore::DuzoRazGeneral &general, int32_t mask, bool allowBrowse, bool flag,
                                 QWidget *owner);
    static bool DisplayLocations(LocationValues values, int32_t mask, bool allowBrowse, QWidget *owner);

    // Checks the boxes, keeps what changed and closes; false, and the dialog
    // open, when a value is refused.
    bool cmdOK_Click();
    // True once OK kept a changed location.
    bool Changed() const { return m_changed; }

    // The boxes of the locations the mask shows; null for the others.
    QLineEdit *txtDataLocation = nullptr;
    QLineEdit *txtNewsConnection = nullptr;
    QLineEdit *txtNewsLocation = nullptr;
    QLineEdit *txtAudioStoreLocation = nullptr;
    QLineEdit *txtDirectoryLocation = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    struct Row {
        int32_t kind;
        QLineEdit *edit;
        bool folder;
    };
    // The question a changed folder asks before it is used, when it holds
    // none of what its kind keeps (a directory, news databases, a store);
    // empty when it does or the kind keeps nothing there.
    QString emptyFolderQuestion(int32_t kind, const QString &folder) const;

    LocationValues m_values;
    QList<Row> m_rows;
    QList<QPushButton *> m_browseButtons;
    bool m_changed = false;
};

} // namespace settings
