#pragma once
// The fixture of every test that starts from the news database object: a
// cNewsDB bound to a fresh, complete news database of each engine (its
// connection and DatabaseInfo set as a successful open leaves them, with the
// database folder's "Temp", "Logs" and "StoryFiles"), without the open's
// catalogue and prompts. The trees are loaded when a test asks.
//
//   class StoryTest : public NewsDBFixture { ... };
//   TEST_P(StoryTest, ...) { loadTrees(); newsDB().StoryCategories() ... }
//   NEWSROOM_ON_BOTH_ENGINES(StoryTest);

#include "NewsDatabaseFixture.h"

#include "newscore/newsdb/cNewsDB.h"

#include <memory>

class NewsDBFixture : public NewsDatabaseFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    newscore::cNewsDB &newsDB() { return *m_newsDB; }
    // What the open would load: the category trees (with their icons) and
    // the priorities, defaults written into empty tables.
    void loadTrees();
    // Every row of a category table, in number order, as
    // "number|parent|sort key|description|back|fore|kill hours|user long|icon".
    QStringList treeRows(const newscore::schema::CategoryTables::Names &table);

private:
    std::unique_ptr<newscore::cNewsDB> m_newsDB;
};
