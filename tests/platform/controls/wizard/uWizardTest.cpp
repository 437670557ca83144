// The wizard: the welcome page shows unless its stored skip flag is set,
// Back and Next go to the adjacent page unless the host sends the move
// elsewhere or keeps the page, the finish page closes as finished and
// Cancel leaves the closing to the host.

#include "wizard/uWizard.h"

#include "ScopedConfigFolders.h"

#include "config/RegistryUtility.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

using controls::uWizard;
using controls::WizardPage;

namespace {

// The part after the last backslash is the value name. The flag reader in the first test spells
// the same path in two pieces, so both must change together.
const QString kKey = QStringLiteral("Software\\Quenlow\\Test\\Wizard\\SkipIntro");

// A wizard with pages 1 to 3. The config folders are declared before the wizard, so they exist
// before it is built and outlive it.
struct ThreePages {
    ThreePages()
    {
        for (int number : {1, 2, 3}) {
            auto *frame = new QWidget(&wizard);
            pages.push_back(wizard.AddPage({number, QStringLiteral("Page %1").arg(number), QString(), frame}));
        }
    }
    // Dereferences the current page unchecked, so call it only after Start.
    int current() const { return wizard.CurrentPage()->PageNumber; }
    testsupport::ScopedConfigFolders config;
    uWizard wizard;
    std::vector<WizardPage *> pages;
};

TEST(uWizard, WelcomePageShowsUnlessItsStoredSkipFlagIsSet)
{
    using config::RegistryRoot;
    // `stored` is the scope where ticking the box must write, `other` the one that must stay
    // untouched.
    struct Case {
        const char *name;
        bool machine; // the host names the machine scope
        RegistryRoot stored;
        RegistryRoot other;
    };
    for (const Case &c :
         {Case{"the user's by default", false, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine},
          Case{"the machine's when named", true, RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}}) {
        SCOPED_TRACE(c.name);
        // Reads past the wizard, straight from the store; a missing value counts as 0, not set.
        const auto flag = [](RegistryRoot root) {
            return config::RegistryUtility().ReadNumber(root, QStringLiteral("Software\\Quenlow\\Test\\Wizard"),
                                                        QStringLiteral("SkipIntro"), 0);
        };
        ThreePages run;
        // The first case names no scope, which is what tests the default.
        if (c.machine)
            run.wizard.setSkipIntroScope(RegistryRoot::LocalMachine);
        run.wizard.setSkipIntroKey(kKey);
        run.wizard.Start();
        EXPECT_EQ(run.current(), uWizard::kWelcomePage);

        // Ticking alone must write the flag: nothing else happens before it is read back.
        run.wizard.findChild<QCheckBox *>()->setChecked(true);
        EXPECT_EQ(flag(c.stored), 1);
        EXPECT_EQ(flag(c.other), 0);
        uWizard again;
        again.AddPage({1, QStringLiteral("First"), QString(), new QWidget(&again)});
        // Here the key is set before the scope, above it was the other way round; both orders must
        // work.
        again.setSkipIntroKey(kKey);
        again.setSkipIntroScope(c.stored);
        again.Start();
        EXPECT_EQ(again.CurrentPage()->PageNumber, 1);
        EXPECT_TRUE(again.findChild<QCheckBox *>()->isChecked());
        // The flag of the other scope is not this one's.
        again.setSkipIntroScope(c.other);
        // The scope changes after Start, so the box must follow the newly named scope at once.
        EXPECT_FALSE(again.findChild<QCheckBox *>()->isChecked());
    }
}

TEST(uWizard, MovesToTheAdjacentPageUnlessTheHostRedirectsOrKeepsIt)
{
    ThreePages run;
    run.wizard.Start();
    // The spy is attached after Start, so the first showing of the welcome page is not counted.
    QSignalSpy shown(&run.wizard, &uWizard::PageShown);
    int redirectTo = 0;
    bool keep = false;
    // The page and the cancel flag come by reference, so assigning them steers the move. The
    // captured locals let each step below change the answer; 0 means no redirect.
    QObject::connect(&run.wizard, &uWizard::BeforePageChange,
                     [&](WizardPage *, WizardPage *&newPage, int, bool &cancel) {
                         if (redirectTo)
                             newPage = run.wizard.GetPage(redirectTo);
                         cancel = keep;
                     });
    run.wizard.Next();
    EXPECT_EQ(run.current(), 1);
    run.wizard.Next();
    EXPECT_EQ(run.current(), 2);
    run.wizard.Back();
    EXPECT_EQ(run.current(), 1);
    EXPECT_EQ(shown.last().at(1).toInt(), uWizard::kBack);

    // From page 1 the adjacent page would be 2, so reaching 3 proves the redirect.
    redirectTo = 3;
    run.wizard.Next();
    EXPECT_EQ(run.current(), 3);
    redirectTo = 0;
    keep = true;
    run.wizard.Back();
    EXPECT_EQ(run.current(), 3);
    keep = false;
    run.wizard.Next();
    EXPECT_EQ(run.current(), uWizard::kFinishPage);
    EXPECT_EQ(run.wizard.CurrentPage(), run.wizard.FinishPage());
    EXPECT_FALSE(run.wizard.BackEnabled());
    // Five moves were shown: 1, 2, 1, 3 and finish. The kept one gave no signal.
    EXPECT_EQ(shown.size(), 5);
}

TEST(uWizard, FinishClosesAsFinishedAndCancelLeavesClosingToTheHost)
{
    ThreePages run;
    run.wizard.Start();
    QSignalSpy cancelled(&run.wizard, &uWizard::CancelClicked);
    QSignalSpy closed(&run.wizard, &uWizard::Closed);
    run.wizard.Cancel();
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_TRUE(closed.isEmpty());
    run.wizard.ShowPage(run.wizard.FinishPage());
    run.wizard.Next();
    // Stops here on failure, because the next line takes the first element.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_FALSE(closed.first().at(0).toBool());
    // An unknown number gives null, while 0 finds the welcome page though nobody added it.
    EXPECT_EQ(run.wizard.GetPage(7), nullptr);
    EXPECT_EQ(run.wizard.GetPage(0), run.wizard.WelcomePage());
}

} // namespace
