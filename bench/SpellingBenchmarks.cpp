// Checking the spelling of a 2,000-word story with the installed British
// English dictionary: through our checker (the words of the text walked with
// their offsets, each checked, no dialog) against the `hunspell -l` command
// line listing the misspelled words of the same text with the same
// dictionary. Both run in the same process, one after the other, and must
// find the same number of misspellings.
//   bin/spelling_benchmarks
#include "spelling/SpellChecker.h"
#include "spelling/TextWords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times two ways of spell-checking one generated text and makes each prove that it did the whole
// job. storyText() builds the same words on every call, and expectedMisspellings() derives from
// the same constant how many of them are wrong. The first benchmark checks the words inside this
// process; the second writes them to a temporary file and starts the command anew in each
// iteration. Both get the dictionary through affixFile() and end in an error if it is missing or
// their count is off.
constexpr int kMisspellingEvery = 40;

// 2,000 words of news copy with a misspelling every 40th word.
QString storyText()
{
    static const QStringList words = QStringLiteral(
        "the council agreed on Tuesday to rebuild the harbour wall before winter storms arrive and said the work "
        "would take twelve weeks while the quay stays open to fishing boats throughout the summer season")
                                         .split(QLatin1Char(' '));
    static const QStringList misspelled = {QStringLiteral("councel"), QStringLiteral("harbur"),
                                           QStringLiteral("stroms"), QStringLiteral("throughtout")};
    QStringList text;
    for (int i = 0; i < 2000; ++i) {
        // With 40, the wrong words stand at indexes 39, 79, 119 and so on, taken in turn from the
        // list: 119 / 40 = 2 gives "stroms".
        if (i % kMisspellingEvery == kMisspellingEvery - 1)
            text << misspelled.at((i / kMisspellingEvery) % misspelled.size());
        else
            text << words.at(i % words.size());
        // Index 199 is both a 25th word and a misspelled one and becomes "councel.", so the full
        // stop must not count as part of the word.
        if (i % 25 == 24)
            text.last() += QLatin1Char('.');
    }
    return text.join(QLatin1Char(' '));
}

int expectedMisspellings()
{
    // 2000 / 40 = 50; the comparison holds only while the dictionary also accepts all the ordinary
    // words.
    return 2000 / kMisspellingEvery;
}

QString affixFile()
{
    return spelling::FindAffixFile(QString::fromLatin1(spelling::kDefaultLanguage));
}

void BM_CheckStory_SpellChecker(benchmark::State &state)
{
    const QString affix = affixFile();
    if (affix.isEmpty()) {
        state.SkipWithError("the en_GB dictionary is not installed");
        return;
    }
    const QString text = storyText();
    int found = 0;
    for (auto _ : state) {
        // Built inside the timed loop so that its cost counts, as the command's start-up does.
        // Cutting four characters turns a path ending in en_GB.aff into one ending in en_GB.dic.
        spelling::SpellChecker checker(affix, affix.left(affix.size() - 4) + QStringLiteral(".dic"), QString(),
                                       QString());
        found = 0;
        for (spelling::TextWord w = spelling::NextWord(text, 0); w.isValid(); w = spelling::NextWord(text, w.end()))
            if (spelling::IsCheckable(w.text) && !checker.Check(w.text))
                ++found;
        benchmark::DoNotOptimize(found);
    }
    if (found != expectedMisspellings())
        state.SkipWithError("the checker did not find every misspelling");
    state.counters["misspellings"] = found;
}
BENCHMARK(BM_CheckStory_SpellChecker)->Unit(benchmark::kMillisecond);

void BM_CheckStory_HunspellCli(benchmark::State &state)
{
    const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    const QString affix = affixFile();
    if (hunspell.isEmpty() || affix.isEmpty()) {
        state.SkipWithError("hunspell or the en_GB dictionary is not installed");
        return;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("story.txt"));
    {
        // The block closes the file, and so flushes it, before the command reads it.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the story could not be written");
            return;
        }
        out.write(storyText().toUtf8());
    }
    const QString dictionary = affix.left(affix.size() - 4);
    int found = 0;
    for (auto _ : state) {
        QProcess process;
        process.start(hunspell, {QStringLiteral("-l"), QStringLiteral("-d"), dictionary, file});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("hunspell failed");
            return;
        }
        // One word comes per line, repeats included, so the four different misspellings make 50
        // lines; the newline after the last must not add an empty one.
        found = int(QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                        .size());
        benchmark::DoNotOptimize(found);
    }
    if (found != expectedMisspellings())
        state.SkipWithError("hunspell did not find every misspelling");
    state.counters["misspellings"] = found;
}
// Wall time is the figure to compare, as the CPU time leaves out the child process.
BENCHMARK(BM_CheckStory_HunspellCli)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
