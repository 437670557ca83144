// The language files over any bytes, in the one-file layout ("language.txt",
// codes in the column titles) or as a per-language file. Property: every
// loaded language is found by its index (the first of its code, never
// wrapped), the selected index is a loaded language or none, and every text lies
// within its language's highest text number.

#include "FuzzSupport.h"

#include "localisation/Localisation.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool single = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString folder = fuzzing::scratchFolder() + QStringLiteral("/languages");
    QDir(folder).removeRecursively();
    fuzzing::writeScratchFile(single ? QStringLiteral("languages/language.txt") : QStringLiteral("languages/lang-44.txt"),
                              bytes);

    ql::Localisation l(folder, QLocale::c());
    l.InitialiseLocalisation(true);
    const int count = l.LanguageCount();
    FUZZ_CHECK(count <= 32767, QStringLiteral("%1 languages").arg(count));
    for (int i = 1; i <= count; ++i) {
        const ql::LanguageEntry &language = l.Language(i);
        const int16_t found = l.FindLanguageIndex(language.Code);
        FUZZ_CHECK(found >= 1 && found <= i, QStringLiteral("language %1 (code %2) found at %3").arg(i).arg(language.Code).arg(found));
        FUZZ_CHECK(language.Texts.isEmpty() || (language.Texts.firstKey() >= 1 &&
                                                language.Texts.lastKey() <= language.HighestTextNumber),
                   QStringLiteral("texts beyond the highest number %1").arg(language.HighestTextNumber));
    }
    const int selected = l.SelectedLanguageIndex();
    FUZZ_CHECK(selected >= 0 && selected <= count,
               QStringLiteral("selected %1 of %2").arg(selected).arg(count));
    l.LanguageText(1);
    for (int i = 1; i <= count && i <= 4; ++i) {
        l.SetLanguage(l.Language(i).Code);
        FUZZ_CHECK(l.SelectedLanguageIndex() >= 1 && l.SelectedLanguageIndex() <= count, QStringLiteral("lost selection"));
        l.LanguageText(l.Language(i).HighestTextNumber);
    }
    return 0;
}
