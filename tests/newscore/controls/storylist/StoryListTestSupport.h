#pragma once
// What the story list's tests share: a list bound to the news database
// fixture with saved stories, audio items and a bulletin, the yield count
// set in the machine scope, and the waits on a running fill.

#include "NewsDBSettingsFixture.h"
#include "LoggedOnUser.h"

#include "newscore/controls/PropertyBag.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "config/RegistryUtility.h"
#include "utility/UtilityObjects.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QTimer>

// A story list whose open command and drag start are counted; the open
// command runs too when `openRuns` is set.
class CountingStoryList : public newscore::uStoryList {
public:
    int opened = 0;
    int dragged = 0;
    bool openRuns = false;

protected:
    void mnuOpen_Click() override
    {
        ++opened;
        if (openRuns)
            uStoryList::mnuOpen_Click();
    }
    void StartItemDrag() override { ++dragged; }
};

class StoryListFixture : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        runOneHourEastOfUtc();
        loadTrees();
        setPause(250);
        list = std::make_unique<CountingStoryList>();
        list->InitProperties();
        list->resize(700, 500);
    }
    void TearDown() override
    {
        list.reset();
        setPause(250);
        NewsDBSettingsFixture::TearDown();
    }

    static void setPause(int32_t rows)
    {
        ql::registryUtility().WriteNumber(config::RegistryRoot::LocalMachine,
                                          QStringLiteral("Software\\Quenlow\\Orvella News v4\\Edit\\StoriesList"),
                                          QStringLiteral("PauseEveryItemCount"), rows);
    }

    // A story saved `hoursAgo` hours before the fixture's moment.
    int32_t saveStory(const QString &title, int16_t category, double hoursAgo, const QString &author = {})
    {
        const QDateTime now = m_clock->nowUtc();
        m_clock->setNowUtc(now.addSecs(static_cast<qint64>(-hoursAgo * 3600)));
        auto story = newsDB().GetNewStory();
        story->setTitle(title);
        story->setBody("<p>Text of " + title + "</p>");
        story->setCategory(category);
        if (!author.isEmpty())
            story->setAuthor(author);
        EXPECT_TRUE(newsDB().SaveStory(story)) << title.toStdString();
        m_clock->setNowUtc(now);
        return story->Reference();
    }
    int32_t saveAudio(const QString &cart, const QString &title, int16_t category)
    {
        auto audio = newsDB().GetNewAudio();
        audio->setHDReference(cart);
        audio->setTitle(title);
        audio->setCategory(category);
        EXPECT_TRUE(newsDB().SaveAudio(audio, false));
        return audio->Reference();
    }
    void saveBulletin(const QString &title)
    {
        auto bulletin = newsDB().GetNewBulletin();
        bulletin->setTitle(title);
        bulletin->setCategory(1);
        EXPECT_TRUE(newsDB().SaveBulletin(bulletin));
    }

    // The titles of the list's rows, in order.
    QStringList titles() const
    {
        QStringList out;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            out << list->model()->index(row, newscore::colTitle).data().toString();
        return out;
    }
    // Runs `action` once, at the first yield of the next fill.
    void atFirstYield(std::function<void()> action) { QTimer::singleShot(0, list.get(), std::move(action)); }
    // Idle: no fill, grid enabled, Find picture, normal pointer.
    std::string idleState() const
    {
        QStringList busy;
        if (list->IsUpdating())
            busy << "updating";
        if (!list->grdItems->isEnabled())
            busy << "grid disabled";
        if (list->hovFind->text() != "Find")
            busy << "stop picture";
        if (list->cursor().shape() == Qt::WaitCursor)
            busy << "pointer set";
        return busy.join(", ").toStdString();
    }
    bool idle() const { return idleState().empty(); }
    // Makes the row of the item current, as the right-button press does.
    void selectItem(int32_t reference)
    {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, newscore::colReference).data(newscore::StoryListModel::ReferenceRole).toInt() ==
                reference) {
                list->grdItems->setCurrentIndex(list->model()->index(row, newscore::colTitle));
                return;
            }
        ADD_FAILURE() << "no row holds " << reference;
    }

    std::unique_ptr<CountingStoryList> list;
    LoggedOnUser user;
};
