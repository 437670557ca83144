// The advert break dialog on its own, headless: what it shows on opening,
// the duration box on leaving, OK's enabling and what OK and Cancel write.
#include "bulletins/frmAdvertBreakSettings.h"

#include "forms/ModalShow.h"
#include "newscore/items/cNewsAdvert.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <functional>

using desk::frmAdvertBreakSettings;
using newscore::cNewsAdvert;

namespace {

class frmAdvertBreakSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { desk::setModalShower({}); }

    // Shows the advert's dialog; `act` works it in place of the person.
    bool display(std::shared_ptr<cNewsAdvert> &advert, std::function<void(frmAdvertBreakSettings &)> act)
    {
        shown = false;
        desk::setModalShower([&](QDialog &dialog) {
            shown = true;
            auto &settings = dynamic_cast<frmAdvertBreakSettings &>(dialog);
            openedTime = settings.dtTime->time().toString(QStringLiteral("HH:mm:ss"));
            openedDuration = settings.txtDuration->text();
            openedOkEnabled = settings.cmdOK->isEnabled();
            act(settings);
            return dialog.result();
        });
        return frmAdvertBreakSettings::DisplayBreakSettings(advert);
    }

    bool shown = false;
    QString openedTime;
    QString openedDuration;
    bool openedOkEnabled = true;
};

std::shared_ptr<cNewsAdvert> advertOf(float referenceTime, float duration)
{
    auto advert = std::make_shared<cNewsAdvert>();
    advert->setReferenceTime(referenceTime);
    advert->setAudioDuration(duration);
    return advert;
}

// Types into the duration box and leaves it, as the person would.
void retype(frmAdvertBreakSettings &dialog, const QString &text)
{
    dialog.txtDuration->setText(text);
    dialog.txtDuration_LostFocus();
}

TEST_F(frmAdvertBreakSettingsTest, OpensShowsAndWritesAsTheAdvertSays)
{
    const struct {
        const char *name;
        float referenceTime;
        float duration;
        const char *typed; // null: only the time changes
        const char *time;
        const char *openedDuration;
        const char *shownAfterLeaving;
        float storedTime;
        float storedDuration;
    } cases[] = {
        {"a new advert", 0, 30, nullptr, "00:00:00", "30", "30", 60, 30},
        {"no reference time", -1, 30, "45", "09:00:00", "30", "45", 32400, 45},
        {"a cleared box", 600, 20, "", "00:10:00", "20", "30", 600, 30},
        {"a fraction", 600, 20, "12.5", "00:10:00", "20", "12.5", 600, 12.5f},
        {"words after the number", 600, 20, "7 minutes", "00:10:00", "20", "7", 600, 7},
        {"no number at all", 600, 20, "soon", "00:10:00", "20", "0", 600, 0},
        {"a fraction stored", 32460, 12.5f, "12.5 ", "09:01:00", "12.5", "12.5", 32460, 12.5f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto advert = advertOf(c.referenceTime, c.duration);
        QString afterLeaving;
        EXPECT_TRUE(display(advert, [&](frmAdvertBreakSettings &dialog) {
            if (c.typed)
                retype(dialog, QString::fromUtf8(c.typed));
            else
                dialog.dtTime->setTime(dialog.dtTime->time().addSecs(60));
            afterLeaving = dialog.txtDuration->text();
            EXPECT_TRUE(dialog.cmdOK->isEnabled());
            dialog.cmdOK->click();
        }));
        EXPECT_EQ(openedTime, QString::fromLatin1(c.time));
        EXPECT_EQ(openedDuration, QString::fromLatin1(c.openedDuration));
        EXPECT_FALSE(openedOkEnabled);
        EXPECT_EQ(afterLeaving, QString::fromLatin1(c.shownAfterLeaving));
        EXPECT_FLOAT_EQ(advert->ReferenceTime(), c.storedTime);
        EXPECT_FLOAT_EQ(advert->AudioDuration(), c.storedDuration);
    }
}

TEST_F(frmAdvertBreakSettingsTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    const std::vector<std::pair<const char *, std::function<void(frmAdvertBreakSettings &)>>> ways = {
        {"Cancel", [](frmAdvertBreakSettings &dialog) { dialog.cmdCancel->click(); }},
        {"Escape", [](frmAdvertBreakSettings &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"close box",
         [](frmAdvertBreakSettings &dialog) {
             dialog.show();
             // The close box is refused and runs Cancel.
             EXPECT_FALSE(dialog.close());
             EXPECT_TRUE(dialog.Cancelled());
         }},
        // A modal show that comes back without OK or Cancel.
        {"no answer", [](frmAdvertBreakSettings &) {}},
    };
    for (const auto &[name, act] : ways) {
        SCOPED_TRACE(name);
        auto advert = advertOf(-1, 45);
        EXPECT_FALSE(display(advert, [&](frmAdvertBreakSettings &dialog) {
            retype(dialog, QStringLiteral("90"));
            dialog.dtTime->setTime(QTime(8, 0));
            act(dialog);
        }));
        EXPECT_FLOAT_EQ(advert->ReferenceTime(), -1);
        EXPECT_FLOAT_EQ(advert->AudioDuration(), 45);
    }
}

TEST_F(frmAdvertBreakSettingsTest, ANullAdvertAnswersFalseWithNoWindow)
{
    std::shared_ptr<cNewsAdvert> none;
    EXPECT_FALSE(display(none, [](frmAdvertBreakSettings &) {}));
    EXPECT_FALSE(shown);
}

TEST_F(frmAdvertBreakSettingsTest, TheDurationBoxTakesDigitsOnlyAndSelectsItsTextOnFocus)
{
    frmAdvertBreakSettings dialog;
    cNewsAdvert advert;
    dialog.LoadSettings(advert);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.dtTime->setFocus();
    dialog.txtDuration->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.txtDuration->selectedText(), QStringLiteral("30"));
    QTest::keyClicks(dialog.txtDuration, QStringLiteral("4x5-"));
    EXPECT_EQ(dialog.txtDuration->text(), QStringLiteral("45"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.txtDuration->setText(QString());
    dialog.dtTime->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.txtDuration->text(), QStringLiteral("30"));
}

} // namespace
