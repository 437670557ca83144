#pragma once
// Running several workstations of one store: each a process of its own (the
// program store_workstation beside the tests), on the test's store folder
// and catalogue, and what each reported.

#include "StoreTestSupport.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace storetest {

// One line a workstation reported.
struct Step {
    QString kind; // OK, FAIL, CLAIMED, ...
    QString cart;
    QString title;
    double seconds = 0;
    QString reason;
};

class Workstations {
public:
    // `folder` and `catalogue` as the test's own store has them.
    Workstations(QString folder, database::DatabaseAddress catalogue, QString workFolder);
    ~Workstations();

    // Starts one workstation: mode, tag (its number) and the mode's arguments.
    QProcess &start(const QString &mode, int tag, const QStringList &arguments);
    // Waits for every one to end (true when all ended by themselves with 0).
    bool finish(int timeoutMs);
    // Waits until the workstation has written a line starting with `word`.
    bool waitFor(int index, const QString &word, int timeoutMs);
    QList<Step> steps(int index) const;
    QList<Step> allSteps() const;
    QString errors(int index) const;
    int count() const { return int(m_processes.size()); }
    QProcess &process(int index) { return *m_processes[index]; }

private:
    void collect(int index) const;

    QString m_folder;
    database::DatabaseAddress m_catalogue;
    QString m_work;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    mutable QList<QByteArray> m_output;
};

// What the store holds after the workstations: every reported success in
// its cart with its own title and length, no cart without its file, no cart
// given twice, no temporaries left.
struct StoreCheck {
    int successes = 0;
    int losses = 0;          // successes not in their cart as reported
    int givenTwice = 0;      // carts reported as filled by two successes
    int entriesWithoutFile = 0;
    int temporariesLeft = 0; // hidden temporaries in the store folder
    QStringList problems;
};
StoreCheck checkStore(audiostore::DuzoRazAudio &store, const QList<Step> &steps);

// The store temporaries in the store folder and its picture and peak-file
// folders; with `deadOnly`, only those of processes of this machine that
// no longer run.
int temporariesIn(const QString &folder, bool deadOnly);

} // namespace storetest
