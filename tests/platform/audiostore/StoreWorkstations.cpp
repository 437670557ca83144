#include "StoreWorkstations.h"

#include "audiostore/CartImporter.h"
#include "audiostore/StoreTemporaries.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <cmath>

namespace storetest {

Workstations::Workstations(QString folder, database::DatabaseAddress catalogue, QString workFolder)
    : m_folder(std::move(folder))
    , m_catalogue(std::move(catalogue))
    , m_work(std::move(workFolder))
{
}

Workstations::~Workstations()
{
    for (auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QProcess &Workstations::start(const QString &mode, int tag, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList all{mode,
                    m_folder,
                    m_catalogue.isServer() ? m_catalogue.connectText : QStringLiteral("-"),
                    m_catalogue.isServer() ? m_catalogue.name : QStringLiteral("-"),
                    m_work + QStringLiteral("/workstation-%1").arg(tag),
                    QString::number(tag)};
    all << arguments;
    process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/store_workstation"), all);
    m_processes.push_back(std::move(process));
    m_output.append(QByteArray());
    return *m_processes.back();
}

void Workstations::collect(int index) const
{
    m_output[index] += m_processes[index]->readAllStandardOutput();
}

bool Workstations::finish(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    bool clean = true;
    for (int i = 0; i < count(); ++i) {
        QProcess &p = *m_processes[i];
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            p.waitForFinished(100);
            collect(i);
        }
        collect(i);
        clean = clean && p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    return clean;
}

bool Workstations::waitFor(int index, const QString &word, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        collect(index);
        for (const Step &step : steps(index)) {
            if (step.kind == word)
                return true;
        }
        if (m_processes[index]->state() == QProcess::NotRunning)
            return false;
        m_processes[index]->waitForReadyRead(50);
    }
    return false;
}

QList<Step> Workstations::steps(int index) const
{
    collect(index);
    QList<Step> found;
    for (const QByteArray &raw : m_output[index].split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(QLatin1Char(' '));
        Step step;
        step.kind = words.value(0);
        step.cart = words.value(1);
        if (step.kind == QLatin1String("OK")) {
            step.title = words.value(2);
            step.seconds = words.value(3).toDouble();
        } else if (step.kind == QLatin1String("FAIL")) {
            step.reason = words.mid(2).join(QLatin1Char(' '));
        }
        found << step;
    }
    return found;
}

QList<Step> Workstations::allSteps() const
{
    QList<Step> all;
    for (int i = 0; i < count(); ++i)
        all << steps(i);
    return all;
}

QString Workstations::errors(int index) const
{
    return QString::fromUtf8(m_processes[index]->readAllStandardError());
}

int temporariesIn(const QString &folder, bool deadOnly)
{
    int found = 0;
    for (const QString &sub : {QString(), QStringLiteral("/Pictures"), QStringLiteral("/Peakfiles")}) {
        const QDir dir(folder + sub);
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
            QString workstation;
            int64_t process = 0;
            if (!audiostore::ParseStoreTemporary(entry.fileName(), &workstation, &process))
                continue;
            if (!deadOnly || (workstation == audiostore::ThisWorkstation() && !audiostore::ProcessIsAlive(process)))
                ++found;
        }
    }
    return found;
}

StoreCheck checkStore(audiostore::DuzoRazAudio &store, const QList<Step> &steps)
{
    StoreCheck check;
    QHash<QString, int> filled;
    for (const Step &step : steps) {
        if (step.kind != QLatin1String("OK"))
            continue;
        ++check.successes;
        if (++filled[step.cart] == 2)
            ++check.givenTwice;
        bool holds = false;
        const auto item = store.GetHDItem(step.cart, audiostore::kLoadEverything, &holds);
        const float measured = holds ? audiostore::CartImporter::MeasuredLength(item->FileName()) : -1.0f;
        const bool own = item && holds && item->Title() == step.title && std::abs(item->Length() - step.seconds) < 0.002 &&
                         std::abs(measured - step.seconds) < 0.002 && std::abs(item->AudioFileLength() - measured) < 0.002;
        if (!own) {
            ++check.losses;
            check.problems << QStringLiteral("%1 (%2, %3 s): the cart holds '%4', %5 s, file %6 s")
                                  .arg(step.cart, step.title)
                                  .arg(step.seconds)
                                  .arg(item ? item->Title() : QStringLiteral("nothing"))
                                  .arg(item ? item->Length() : -1.0f)
                                  .arg(measured);
        }
    }
    // Every cart with an entry has its file.
    for (QString cart = store.GetMinCartNumber(); !cart.isEmpty() && cart.toLongLong() <= 400;
         cart = store.GetNextCart(cart)) {
        bool holds = false;
        const auto item = store.GetHDItem(cart, audiostore::kLoadEverything, &holds);
        if (item && item->Length() >= 0 && !holds) {
            ++check.entriesWithoutFile;
            check.problems << QStringLiteral("%1 has an entry ('%2') and no audio file").arg(cart, item->Title());
        }
    }
    check.temporariesLeft = temporariesIn(store.AudioStoreFolder(), false);
    return check;
}

} // namespace storetest
