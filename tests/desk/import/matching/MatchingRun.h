#pragma once
// What the matching tests share: the file page run over a small audio store
// (carts 1 to 60) whose carts are made from tones and given their texts, and
// the match tree read back as indented lines.
#include "FilePageRun.h"

#include <QTreeWidget>

namespace importwizardtest {

class MatchingRun : public FilePageRun {
public:
    MatchingRun()
    {
        ok = ok && store->setMaxCartNumber(QStringLiteral("60"));
    }

    // A cart holding a tone, with its title, first artist and description.
    bool cart(const QString &number, const QString &title, const QString &artist = {},
              const QString &description = {})
    {
        if (!store->ImportAudioFile(number, wav(QStringLiteral("cart%1.wav").arg(number), 0.2), 0))
            return false;
        const auto item = store->GetHDItem(number, audiostore::kLoadAllGroups);
        if (!item)
            return false;
        item->setTitle(title);
        item->setArtist(artist);
        item->setDescription(description);
        return store->SaveHDItem(number, *item, -1) == 0;
    }

    // A ticked row of a new file with its texts.
    void row(desk::frmImportAudio &wizard, const QString &name, const QString &title, const QString &artist = {},
             const QString &description = {})
    {
        wizard.AddFile(wav(name + QStringLiteral(".wav"), 0.1), {}, title, artist, description);
    }
};

// The tree's nodes in order, children indented by two spaces.
inline QStringList treeLines(const QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *node = tree->topLevelItem(i);
        lines << node->text(0);
        for (int j = 0; j < node->childCount(); ++j)
            lines << QStringLiteral("  ") + node->child(j)->text(0);
    }
    return lines;
}

} // namespace importwizardtest
