#pragma once
// Notices drives plugged in while the program runs: every two seconds the
// mounted volumes are compared with those of the last look, and the volumes
// that came since make one arrival. Only a removable device mounted for this
// account counts (under /media/<account> or /run/media/<account>, where the
// desktop mounts what is plugged in): bind mounts, memory file systems and
// other accounts' mounts never do, nor do volumes that hold no files worth
// an import offer (network file systems, CDs and DVDs, system images). Of
// the rest the one with the lowest mount point is offered, once per
// arrival. Nothing is offered, and no change is told, while the offers are
// switched off; nothing is offered while the import wizard is busy, and
// what arrived then is not offered later. While the person types, the offer
// waits for a pause.
//
// The list of volumes, the switches and the offer are given by the host, so
// tests can hand in lists of their own.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;

namespace desk {

struct MountedVolume {
    QString mountPoint;
    QString fileSystemType;
    // The block device holding it ("/dev/sdb1"), empty for none.
    QString device;
    bool operator==(const MountedVolume &) const = default;
};

class VolumeWatcher : public QObject {
    Q_OBJECT
public:
    struct Host {
        // The volumes mounted now.
        std::function<QList<MountedVolume>()> volumes;
        // Whether arrivals are offered at all (the setting and the switch).
        std::function<bool()> enabled;
        // True while an offer cannot be made (the import wizard is shown).
        std::function<bool()> busy;
        // Offers the import from the volume at this mount point.
        std::function<void(const QString &mountPoint)> offer;
        // True while the person is typing: the offer waits until they
        // pause, so that no key meant for a story answers it (none: never).
        std::function<bool()> typing = {};
    };

    VolumeWatcher(Host host, QObject *parent = nullptr);
    ~VolumeWatcher() override;

    // The volumes the system has mounted now.
    static QList<MountedVolume> SystemVolumes();
    // Whether a key was pressed anywhere in the program in the last two
    // seconds (the watch starts with the first call).
    static bool TypingNow();
    // The account whose removable media count: this process's.
    static QString ThisAccount();
    // The folders where the desktop mounts this account's removable media
    // (/media/<account>, /run/media/<account>), or those set for the run.
    static QStringList MediaFolders(const QString &account = ThisAccount());
    // Other folders to take for them (tests mount volumes of their own);
    // empty gives back the account's own.
    static void SetMediaFolders(const QStringList &folders);
    // True for a volume never offered: one mounted outside the account's
    // folders for removable media, without a block device, on a loop
    // device, or of a network, optical, image or memory file system.
    static bool Skipped(const MountedVolume &volume, const QString &account = ThisAccount());
    // The mount points of the volumes in `now` that were not in `before`,
    // skipped ones left out, in order of mount point.
    static QStringList Arrived(const QList<MountedVolume> &before, const QList<MountedVolume> &now);

    // Takes the volumes mounted now as the ones already seen and looks again
    // every `intervalMs`.
    void Start(int intervalMs = 2000);
    void Stop();
    bool Running() const;
    // One look: the volumes that arrived since the last look, offered as
    // described above.
    void Poll();
    // Forgets what was seen and takes the volumes mounted now instead.
    void Reset();
    // Where the volumes mounted now come from (tests hand in lists).
    void setVolumeSource(std::function<QList<MountedVolume>()> volumes) { m_host.volumes = std::move(volumes); }

    // The event codes of VolumesChanged.
    static constexpr int kArrival = 32768, kRemoveComplete = 32772;

signals:
    // Every look that saw a change while the offers are switched on,
    // whether or not an offer is made: the
    // arrived volumes (as Arrived gives them) with kArrival, then the mount
    // points of the volumes gone, in order, with kRemoveComplete.
    void VolumesChanged(int eventCode, const QStringList &mountPoints);

private:
    static QStringList &MediaFoldersInUse();
    Host m_host;
    QList<MountedVolume> m_seen;
    QTimer *m_timer = nullptr;
    bool m_offering = false;
    // An arrival held while the person types, offered at a look after.
    QString m_held;
};

} // namespace desk
