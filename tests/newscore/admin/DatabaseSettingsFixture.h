#pragma once
// The database settings dialog filled from the news database fixture of each
// engine (its default categories and priorities), with the trees' node
// selection and the category details dialog driven as a person would.

#include "NewsDBFixture.h"
#include "TestEnvironment.h"
#include "WindowDriver.h"

#include "newscore/admin/frmCategoryDetails.h"
#include "newscore/admin/frmDatabaseSettings.h"
#include "newscore/settings/cNewsDBSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

class DatabaseSettingsFixture : public NewsDBFixture {
protected:
    using Kind = newscore::admin::frmDatabaseSettings::TreeKind;
    using Details = newscore::admin::frmCategoryDetails;
    using Tree = directory::DirectoryTree;

    void SetUp() override
    {
        NewsDBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadTrees();
        // The settings as an open loads them.
        ASSERT_TRUE(newsDB().Settings()->LoadSettings());
        prepareLiveTrees();
        dialog = std::make_unique<newscore::admin::frmDatabaseSettings>();
        ASSERT_TRUE(dialog->LoadSettings(newsDB().Settings()));
        answerer = &testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        dialog.reset();
        NewsDBFixture::TearDown();
    }
    // Changes to the engine's trees before the dialog copies them.
    virtual void prepareLiveTrees() {}

    Tree::Ptr copy(Kind kind) const { return dialog->WorkingCopy(kind); }
    // Adds an entry to a working copy and fills its tree again.
    void addToCopy(Kind kind, int16_t parent, int16_t number, const QString &name)
    {
        Tree::Ptr entry = Tree::create(number, name);
        entry->setParentItemNumber(parent);
        ASSERT_TRUE(copy(kind)->FindItem(parent));
        copy(kind)->FindItem(parent)->AddChild(entry);
        refill(kind);
    }
    void removeFromCopy(Kind kind, int16_t parent, int16_t number)
    {
        ASSERT_TRUE(copy(kind)->FindItem(parent)->RemoveChild(number));
        refill(kind);
    }
    void refill(Kind kind)
    {
        switch (kind) {
        case Kind::StoryCategories:
            dialog->UpdateStoryCategories();
            break;
        case Kind::AudioCategories:
            dialog->UpdateAudioCategories();
            break;
        case Kind::BulletinCategories:
            dialog->UpdateBulletinCategories();
            break;
        case Kind::Destinations:
            dialog->UpdateDestinations();
            break;
        }
    }
    // Selects the node of that number (-1: no node) as a click would.
    void select(Kind kind, int16_t number)
    {
        QTreeWidget *tree = dialog->Tree(kind);
        tree->setCurrentItem(number < 0 ? nullptr : dialog->NodeOf(kind, number));
        if (number >= 0) {
            ASSERT_TRUE(tree->currentItem()) << "no node c" << number;
        }
        dialog->NodeClick(kind);
    }
    int16_t selectedNumber(Kind kind) const
    {
        QTreeWidgetItem *current = dialog->Tree(kind)->currentItem();
        return current ? int16_t(current->data(0, dialog->kNodeKeyRole).toString().mid(1).toInt()) : -1;
    }
    // Adds under the node of that number with the details dialog confirmed
    // (after `act`) or cancelled; answers the number now selected.
    int16_t addUnder(Kind kind, int16_t parent, std::function<void(Details *)> act = {}, bool confirm = true)
    {
        select(kind, parent);
        testwindows::whenShown<Details>([act, confirm](Details *d) {
            if (act)
                act(d);
            (confirm ? d->cmdOK : d->cmdCancel)->click();
        });
        dialog->AddClick(kind);
        return selectedNumber(kind);
    }
    int nodeCount(Kind kind) const
    {
        int count = 0;
        for (QTreeWidgetItemIterator it(dialog->Tree(kind)); *it; ++it)
            ++count;
        return count;
    }
    // Fills the dialog again from what the database holds now.
    void reload() { ASSERT_TRUE(dialog->LoadSettings(newsDB().Settings())); }
    // Every row of the tables the dialog writes, to compare before and after.
    QStringList dump()
    {
        QStringList rows;
        for (const char *sql :
             {R"(SELECT "Item" || '=' || COALESCE("Value", '') FROM "Settings" WHERE "Item" <> 'Settings.LastChanged')",
              R"(SELECT "Description" || '|' || "FilePath" FROM "SendTo")",
              R"(SELECT CAST("ItemNumber" AS TEXT) || '|' || "Description" FROM "StoryCategories")",
              R"(SELECT CAST("ItemNumber" AS TEXT) || '|' || "Description" FROM "AudioCategories")",
              R"(SELECT CAST("ItemNumber" AS TEXT) || '|' || "Description" FROM "BulletinCategories")",
              R"(SELECT CAST("ItemNumber" AS TEXT) || '|' || "Description" FROM "Destinations")",
              R"(SELECT CAST("ItemNumber" AS TEXT) || '|' || "Description" FROM "StoryPriorities")",
              R"(SELECT COALESCE("Title", '') || '|' || COALESCE("BodySoundEx", '') FROM "Stories")"}) {
            QStringList part = column(QString::fromUtf8(sql));
            part.sort();
            rows << part;
        }
        return rows;
    }
    QString setting(const QString &key)
    {
        const QStringList found = column(R"(SELECT "Value" FROM "Settings" WHERE LOWER("Item") = LOWER(?))", {key});
        return found.isEmpty() ? QStringLiteral("<none>") : found.first();
    }
    QStringList messages() const
    {
        QStringList shown;
        for (const services::ShownInteraction &box : answerer->shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }

    std::unique_ptr<newscore::admin::frmDatabaseSettings> dialog;
    services::ScriptedInteraction *answerer = nullptr;
};
