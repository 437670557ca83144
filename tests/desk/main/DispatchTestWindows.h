#pragma once
// Small item windows for the dispatcher's tests, implementing the windows'
// interfaces and registered in the window catalogue under the real kinds:
// a story window whose loading flag the test sets, a bulletin editor that
// can be made to fail, a contact window, a web-site window without a
// browser, a cart browser window that answers as the test says and a pad
// window. Each shows a line saying what it holds, for the screenshots.
#include "dispatch/Desk4_FN.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmAudio.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "interfaces/IfrmBulletinEditor.h"
#include "interfaces/IfrmContact.h"
#include "interfaces/IfrmPad.h"
#include "interfaces/IfrmStory.h"
#include "interfaces/IfrmWebBrowser.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "directory/DirectoryUser.h"
#include "directory/Website.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "pad/uPad.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace kelvanetest {

class TestWindowBase : public QWidget, public desk::Form {
public:
    explicit TestWindowBase(const char *kind)
        : Form(static_cast<QWidget &>(*this))
        , m_text(new QLabel(this))
    {
        setObjectName(QString::fromLatin1(kind));
        setWindowTitle(QString::fromLatin1(kind));
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        (new QVBoxLayout(this))->addWidget(m_text);
    }
    void say(const QString &caption, const QString &text)
    {
        setWindowTitle(caption);
        m_text->setText(text);
    }

protected:
    // In the client area the sub-window goes with it.
    void Form_Unload(bool &) override
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->deleteLater();
    }
    bool deleteOnUnload() const override { return !qobject_cast<QMdiSubWindow *>(parentWidget()); }

private:
    QLabel *m_text;
};

class TestStoryWindow : public TestWindowBase, public desk::IfrmStory {
public:
    TestStoryWindow()
        : TestWindowBase(desk::WindowKinds::frmStory)
    {
    }
    void setNewsStory(const std::shared_ptr<newscore::cNewsStory> &story) override
    {
        m_story = story;
        say(QStringLiteral("Story - ") + story->Title(), story->Title() + QStringLiteral("\n\nBy ") + story->Author() +
                                                             QStringLiteral(", category ") +
                                                             QString::number(story->Category()));
    }
    std::shared_ptr<newscore::cNewsStory> NewsStory() const override { return m_story; }
    bool bLoading() const override { return loading; }
    void setBodyText(const QString &text) override
    {
        body = text;
        say(windowTitle(), m_story->Title() + QStringLiteral("\n\n") + text);
    }
    void ProcessAction(int) override {}
    bool SaveDetails() override { return false; }
    bool loading = false;
    QString body;

protected:
    void Form_Unload(bool &Cancel) override
    {
        desk::Desk4_FN::StoryWindowUnloaded(Tag);
        TestWindowBase::Form_Unload(Cancel);
    }

private:
    std::shared_ptr<newscore::cNewsStory> m_story;
};

class TestBulletinEditor : public TestWindowBase, public desk::IfrmBulletinEditor {
public:
    TestBulletinEditor()
        : TestWindowBase(desk::WindowKinds::frmBulletinEditor)
    {
    }
    void setNewsBulletin(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) override
    {
        if (failNext) {
            failNext = false;
            throw std::runtime_error("the bulletin could not be shown");
        }
        this->bulletin = bulletin;
        say(QStringLiteral("Bulletin - ") + bulletin->Title(), bulletin->Title());
    }
    std::shared_ptr<newscore::cNewsBulletin> bulletin;
    inline static bool failNext = false;
};

class TestContactWindow : public TestWindowBase, public desk::IfrmContact {
public:
    TestContactWindow()
        : TestWindowBase(desk::WindowKinds::frmContact)
    {
    }
    // Records the contact it was asked to print.
    void PrintContact() override { printed << (m_contact ? m_contact->FullName() : QString()); }
    std::shared_ptr<directory::DirectoryUser> Contact() const override { return m_contact; }
    void setContact(std::shared_ptr<directory::DirectoryUser> contact) override
    {
        m_contact = std::move(contact);
        say(QStringLiteral("Contact - ") + m_contact->FullName(), m_contact->FullName());
    }

    inline static QStringList printed;

private:
    std::shared_ptr<directory::DirectoryUser> m_contact;
};

class TestWebWindow : public TestWindowBase, public desk::IfrmWebBrowser {
public:
    TestWebWindow()
        : TestWindowBase(desk::WindowKinds::frmWebBrowser)
    {
    }
    QString CurrentURL() const override { return m_url; }
    void ShowWebsite(const directory::Website &site) override { Navigate(site.Address()); }
    void Navigate(const QString &address) override
    {
        m_url = address;
        say(QStringLiteral("Web Browser - ") + address, address);
    }

private:
    QString m_url;
};

// An audio item window, registered by the tests that open audio items.
class TestAudioWindow : public TestWindowBase, public desk::IfrmAudio {
public:
    TestAudioWindow() : TestWindowBase(desk::WindowKinds::frmAudio) {}
    void setNewsAudio(const std::shared_ptr<newscore::cNewsAudio> &shown) override
    {
        audio = shown;
        say(QStringLiteral("Audio - ") + shown->Title(), shown->Title());
    }
    std::shared_ptr<newscore::cNewsAudio> audio;
};

// The cart browser window: it answers with the cart the test sets ("" is a
// cancel) and stays visible while `visibleWhile` says so, so a test can act
// while a window waits for it; it counts how often it was shown.
class TestCartBrowser : public TestWindowBase, public desk::IfrmAudioBrowser {
public:
    TestCartBrowser()
        : TestWindowBase(desk::WindowKinds::frmAudioBrowser)
    {
    }
    void Show() override { ++shown; }
    void ShowModal() override { ++shown; }
    bool Visible() const override { return visibleWhile && visibleWhile(); }
    bool Cancelled() const override { return answer.isEmpty(); }
    QString HDReference() const override { return answer; }
    void setHDReference(const QString &) override {}
    int DisplayMode() const override { return 2; }
    void setDisplayMode(int) override {}
    void setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &) override {}

    // The browser window loaded at start-up, or null.
    static TestCartBrowser *loaded()
    {
        for (desk::Form *form : desk::Forms::All())
            if (auto *browser = dynamic_cast<TestCartBrowser *>(form))
                return browser;
        return nullptr;
    }

    QString answer;
    std::function<bool()> visibleWhile;
    int shown = 0;
};

// The pad window around a real pad over the run's audio store.
class TestPadWindow : public TestWindowBase, public desk::IfrmPad {
public:
    TestPadWindow()
        : TestWindowBase(desk::WindowKinds::frmPad)
        , pad(new controls::uPad(this))
    {
        pad->setDuzoRazAudio(desk::programObjects().DuzoRazAudio);
        layout()->addWidget(pad);
    }
    controls::uPad *pad;
};

// Registers the test windows under their kinds; the destructor empties the
// catalogue again, so other tests see the windows as not available.
class TestWindowCatalogue {
public:
    TestWindowCatalogue()
    {
        auto &catalogue = desk::windowCatalogue();
        catalogue.Register(desk::WindowKinds::frmStory, [](QWidget *) -> desk::Form * { return new TestStoryWindow; });
        catalogue.Register(desk::WindowKinds::frmBulletinEditor,
                           [](QWidget *) -> desk::Form * { return new TestBulletinEditor; });
        catalogue.Register(desk::WindowKinds::frmContact,
                           [](QWidget *) -> desk::Form * { return new TestContactWindow; });
        catalogue.Register(desk::WindowKinds::frmWebBrowser,
                           [](QWidget *) -> desk::Form * { return new TestWebWindow; });
        desk::Desk4_FN::ResetDispatcher();
    }
    ~TestWindowCatalogue()
    {
        desk::windowCatalogue().Clear();
        desk::Desk4_FN::ResetDispatcher();
    }
};

} // namespace kelvanetest
