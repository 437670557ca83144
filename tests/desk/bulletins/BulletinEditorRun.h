#pragma once
// The bulletin editor's tests: the real editor in the window catalogue of a
// main window run, beside small stand-ins for the windows other parts of the
// program build (the bulletin chooser, the on-air display), and a few
// helpers to make bulletins with items of known lengths.
#include "../main/KelvaneRun.h"
#include "bulletins/BulletinWindows.h"
#include "bulletins/frmBulletinEditor.h"

#include "dispatch/Desk4_FN.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "interfaces/IfrmBulletinSettings.h"
#include "interfaces/IfrmSelectBulletin.h"
#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "setup/cSettings.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace bulletintest {

// The on-air display: remembers the references it was asked to show.
class TestBulletinDisplay : public QWidget, public desk::Form, public desk::IfrmBulletinDisplay {
public:
    TestBulletinDisplay()
        : Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QString::fromLatin1(desk::WindowKinds::frmBulletinDisplay));
    }
    void DisplayBulletin(int32_t BulletinReference) override { shown << BulletinReference; }
    std::shared_ptr<newscore::cNewsBulletin> NewsBulletin() const override { return nullptr; }
    inline static QList<int32_t> shown;

protected:
    void Form_Unload(bool &) override
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->deleteLater();
    }
    bool deleteOnUnload() const override { return !qobject_cast<QMdiSubWindow *>(parentWidget()); }
};

// The bulletin chooser: answers the reference in `answer` (as its Tag).
class TestSelectBulletin : public QDialog, public desk::Form, public desk::IfrmSelectBulletin {
public:
    TestSelectBulletin()
        : Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QString::fromLatin1(desk::WindowKinds::frmSelectBulletin));
    }
    void setLargeMode(bool large) override { largeMode = large; }
    inline static bool largeMode = false;
    inline static QString answer;
};

// The bulletin settings dialog: OK makes the bulletin a fixed one sending
// to a station database log; Cancel changes nothing.
class TestBulletinSettings : public QWidget, public desk::Form, public desk::IfrmBulletinSettings {
public:
    TestBulletinSettings()
        : Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QString::fromLatin1(desk::WindowKinds::frmBulletinSettings));
    }
    bool DisplayBulletinSettings(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) override
    {
        if (!ok)
            return false;
        bulletin->setRaiseEditedEvents(false);
        bulletin->setBulletinType(newscore::btTemplate);
        bulletin->setStationDatabase(QStringLiteral("Station"));
        bulletin->setTitle(QStringLiteral("Fixed news"));
        bulletin->setEdited(false);
        bulletin->setRaiseEditedEvents(true);
        return true;
    }
    inline static bool ok = true;
};

// Opens every bulletin in the real editor; the chooser and the display are
// the stand-ins. The program settings show the running-order clock.
class BulletinWindows {
public:
    BulletinWindows()
    {
        kelvanetest::clearApplicationExit();
        desk::RegisterBulletinWindows();
        auto &catalogue = desk::windowCatalogue();
        catalogue.Register(desk::WindowKinds::frmBulletinDisplay,
                           [](QWidget *) -> desk::Form * { return new TestBulletinDisplay; });
        catalogue.Register(desk::WindowKinds::frmBulletinSettings,
                           [](QWidget *) -> desk::Form * { return new TestBulletinSettings; });
        catalogue.Register(desk::WindowKinds::frmSelectBulletin,
                           [](QWidget *) -> desk::Form * { return new TestSelectBulletin; });
        TestBulletinDisplay::shown.clear();
        TestSelectBulletin::largeMode = false;
        TestSelectBulletin::answer.clear();
        TestBulletinSettings::ok = true;
        desk::setModalShower([](QDialog &dialog) {
            if (auto *chooser = dynamic_cast<TestSelectBulletin *>(&dialog)) {
                chooser->Tag = TestSelectBulletin::answer;
                return int(QDialog::Accepted);
            }
            return dialog.exec();
        });
        desk::Desk4_FN::ResetDispatcher();
    }
    ~BulletinWindows()
    {
        desk::setModalShower({});
        desk::windowCatalogue().Clear();
        desk::Desk4_FN::ResetDispatcher();
    }
};

inline void showClock(bool on)
{
    if (const auto &settings = desk::newsProgram().ProgramSettings)
        settings->BulletinsDisplayPlayoutClock = on;
}

// The editor with the bulletin, opened as the main window opens it.
inline desk::frmBulletinEditor *open(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    auto *editor = dynamic_cast<desk::frmBulletinEditor *>(desk::Desk4_FN::OpenBulletinEditor(bulletin));
    QCoreApplication::processEvents();
    return editor;
}

inline std::shared_ptr<newscore::cNewsAdvert> advert(float seconds, float time = 0)
{
    auto item = std::make_shared<newscore::cNewsAdvert>();
    item->setAudioDuration(seconds);
    item->setReferenceTime(time);
    return item;
}

// A story by the administrator with that title and body, saved in the database.
inline std::shared_ptr<newscore::cNewsStory> savedStory(newscore::cNewsDB &db, const QString &title,
                                                        const QString &body)
{
    auto item = db.GetNewStory();
    item->setTitle(title);
    item->setAuthor(kelvanetest::kAdmin);
    item->setBody(body);
    db.SaveStory(item);
    return item;
}

// An unsaved audio item of that length.
inline std::shared_ptr<newscore::cNewsAudio> audio(const QString &title, float seconds)
{
    auto item = desk::newsProgram().NewsDB->GetNewAudio();
    item->setTitle(title);
    item->setAudioDuration(seconds);
    return item;
}

// A bulletin not yet stored, with its items, marked unchanged.
inline std::shared_ptr<newscore::cNewsBulletin> bulletinOf(const QString &title,
                                                           const QList<std::shared_ptr<newscore::iNewsItem>> &items)
{
    auto bulletin = desk::newsProgram().NewsDB->GetNewBulletin();
    bulletin->setTitle(title);
    for (const auto &item : items)
        bulletin->AppendItem(item);
    bulletin->setEdited(false);
    return bulletin;
}

// Closes the editors without their question.
inline void closeEditors()
{
    for (desk::Form *form : desk::Forms::All())
        if (auto *editor = dynamic_cast<desk::frmBulletinEditor *>(form)) {
            editor->NewsBulletin()->setEdited(false);
            editor->Unload(desk::vbFormCode);
        }
    QCoreApplication::processEvents();
}

} // namespace bulletintest
