#include "VolumeWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace desk {

namespace {

bool NetworkFileSystem(const QString &type)
{
    static const QStringList prefixes = {
        QStringLiteral("nfs"),        QStringLiteral("cifs"),       QStringLiteral("smb"),
        QStringLiteral("sshfs"),      QStringLiteral("fuse.sshfs"), QStringLiteral("afs"),
        QStringLiteral("ncpfs"),      QStringLiteral("9p"),         QStringLiteral("davfs"),
        QStringLiteral("fuse.davfs"), QStringLiteral("glusterfs"),  QStringLiteral("fuse.glusterfs"),
        QStringLiteral("ceph"),       QStringLiteral("fuse.ceph"),  QStringLiteral("fuse.rclone"),
    };
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&type](const QString &prefix) { return type.startsWith(prefix, Qt::CaseInsensitive); });
}

bool OpticalOrImageFileSystem(const QString &type)
{
    static const QStringList types = {QStringLiteral("iso9660"), QStringLiteral("udf"), QStringLiteral("squashfs")};
    return types.contains(type, Qt::CaseInsensitive);
}

// The time of the last key pressed anywhere in the program.
class KeyPressWatch : public QObject {
public:
    KeyPressWatch() { QCoreApplication::instance()->installEventFilter(this); }
    bool typing() const { return m_last.isValid() && m_last.elapsed() < kTypingPauseMs; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_last.start();
        return false;
    }

private:
    static constexpr qint64 kTypingPauseMs = 2000;
    QElapsedTimer m_last;
};

} // namespace

bool VolumeWatcher::TypingNow()
{
    if (!QCoreApplication::instance())
        return false;
    static KeyPressWatch *watch = new KeyPressWatch;
    return watch->typing();
}

VolumeWatcher::VolumeWatcher(Host host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &VolumeWatcher::Poll);
}

VolumeWatcher::~VolumeWatcher() = default;

QList<MountedVolume> VolumeWatcher::SystemVolumes()
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes())
        volumes.append({storage.rootPath(), QString::fromLatin1(storage.fileSystemType()),
                        QString::fromLocal8Bit(storage.device())});
    return volumes;
}

QString VolumeWatcher::ThisAccount()
{
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QStringList &VolumeWatcher::MediaFoldersInUse()
{
    static QStringList folders;
    return folders;
}

void VolumeWatcher::SetMediaFolders(const QStringList &folders)
{
    MediaFoldersInUse() = folders;
}

QStringList VolumeWatcher::MediaFolders(const QString &account)
{
    if (!MediaFoldersInUse().isEmpty())
        return MediaFoldersInUse();
    if (account.isEmpty() || account.contains(QLatin1Char('/')))
        return {};
    return {QStringLiteral("/media/") + account, QStringLiteral("/run/media/") + account};
}

bool VolumeWatcher::Skipped(const MountedVolume &volume, const QString &account)
{
    // The desktop mounts what is plugged in for this account there, and
    // nowhere else; a chroot's bind mounts and a colleague's stick are not
    // this person's to import from.
    const QStringList folders = MediaFolders(account);
    const bool removable = std::any_of(folders.cbegin(), folders.cend(), [&volume](const QString &folder) {
        return volume.mountPoint.startsWith(folder + QLatin1Char('/'));
    });
    if (!removable)
        return true;
    if (!volume.device.startsWith(QLatin1String("/dev/")) || volume.device.startsWith(QLatin1String("/dev/loop")))
        return true;
    return NetworkFileSystem(volume.fileSystemType) || OpticalOrImageFileSystem(volume.fileSystemType);
}

QStringList VolumeWatcher::Arrived(const QList<MountedVolume> &before, const QList<MountedVolume> &now)
{
    QStringList arrived;
    for (const MountedVolume &volume : now)
        if (!before.contains(volume) && !Skipped(volume) && !arrived.contains(volume.mountPoint))
            arrived.append(volume.mountPoint);
    std::sort(arrived.begin(), arrived.end());
    return arrived;
}

void VolumeWatcher::Start(int intervalMs)
{
    Reset();
    m_timer->start(intervalMs);
}

void VolumeWatcher::Stop()
{
    m_timer->stop();
}

bool VolumeWatcher::Running() const
{
    return m_timer->isActive();
}

void VolumeWatcher::Reset()
{
    m_seen = m_host.volumes ? m_host.volumes() : QList<MountedVolume>();
}

void VolumeWatcher::Poll()
{
    // The question waits for an answer in an event loop of its own, where
    // the timer goes on; those looks wait for the answer.
    if (m_offering || !m_host.volumes)
        return;
    const QList<MountedVolume> now = m_host.volumes();
    const QStringList arrived = Arrived(m_seen, now);
    QStringList gone;
    for (const MountedVolume &volume : m_seen)
        if (!now.contains(volume) && !gone.contains(volume.mountPoint))
            gone.append(volume.mountPoint);
    std::sort(gone.begin(), gone.end());
    m_seen = now;
    // Switched off (the setting, /NoDeviceDetection), no road hears of a
    // change: not the offer, not the import wizard's list.
    if (m_host.enabled && !m_host.enabled())
        return;
    if (!arrived.isEmpty())
        emit VolumesChanged(kArrival, arrived);
    if (!gone.isEmpty())
        emit VolumesChanged(kRemoveComplete, gone);
    // An arrival held while the person typed is offered once they pause,
    // while it is still there.
    if (!m_held.isEmpty() && std::none_of(now.begin(), now.end(),
                                          [this](const MountedVolume &v) { return v.mountPoint == m_held; }))
        m_held.clear();
    const QString offered = !arrived.isEmpty() ? arrived.first() : m_held;
    m_held.clear();
    if (offered.isEmpty() || (m_host.busy && m_host.busy()))
        return;
    if (m_host.typing && m_host.typing()) {
        m_held = offered;
        return;
    }
    if (!m_host.offer)
        return;
    m_offering = true;
    const auto done = qScopeGuard([this] { m_offering = false; });
    m_host.offer(offered);
}

} // namespace desk
