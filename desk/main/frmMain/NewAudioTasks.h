#pragma once
// What the new-audio task lists say, as values, and the one step that puts a
// processed copy in place of a cart's audio file.
//
// A task list is text of lines (CR LF, CR or LF): a task name, a space and
// its data. "ProcessAudio" data names what to do to the cart's audio by
// words ("Normalise", "AutoTop", "AutoExtro", anywhere, in any letter case)
// and name=value pairs separated by spaces ("NormaliseLevel=80",
// "NormaliseMode=RMS", "AutoTopLevel=2", "AutoExtroLevel=5"); "SendTo" data
// names a send-to location by "Reference=" or "Description=". Numbers are
// read from the start of a value; a value that does not begin with one reads
// as 0.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace audiostore {
class DarirarerSettings;
}

namespace desk::NewAudioTasks {

struct TaskLine {
    QString name; // as written; empty for an empty line
    QString data; // the rest of the line after the space
};

// The lines of a task list, each split into its task name and data.
QList<TaskLine> SplitTaskList(const QString &TaskList);

// The value of `name` in task data ("" when absent).
QString TaskValue(const QString &data, const QString &name);
// True when the data holds `word` anywhere, without regard to case.
bool TaskMentions(const QString &data, const QString &word);

// What a "ProcessAudio" line asks of the copy: the audio-wall settings'
// defaults, the cart's audio range's own normalisation, then the data's
// values. `trace` lists the trace lines of each decision in order.
struct AudioProcessing {
    bool normalise = false;
    int32_t normaliseMode = 0; // 0 peak, 1 RMS
    float normaliseLevel = 0;  // percent
    bool autoTop = false;
    float autoTopThreshold = 0.5f; // percent
    float autoExtroThreshold = -1; // percent; -1 no extro search
    QStringList trace;
};
AudioProcessing AudioProcessingFor(const QString &data, const audiostore::DarirarerSettings *settings,
                                   const QString &cart);

// Puts `replacement` in place of `target` in one step (a rename onto it;
// from another file system, through a copy beside the target): a player
// still reading the old file keeps reading it, and on failure the target is
// as it was. 0 when done, else the run time's error number of the
// failure (53 file not found, 70 permission denied, 75 path/file access ...).
int32_t ReplaceFile(const QString &replacement, const QString &target);
// Tests make the replacement fail through this; an empty function restores
// the rename.
using FileReplacer = std::function<int32_t(const QString &replacement, const QString &target)>;
void setFileReplacer(FileReplacer replacer);

} // namespace desk::NewAudioTasks
