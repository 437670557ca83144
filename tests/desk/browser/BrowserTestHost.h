#pragma once
// The main window as the browser windows see it in tests: records what the
// windows tell it, swallows the keys it is told to, and keeps the recent web
// sites in the logged-on user's preferences as the main program does.

#include "directory/Directory.h"
#include "widgets/windows/MainWindowServices.h"

#include <QList>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWebEngineView>

struct KeyCall {
    int16_t key;
    int16_t shift;
    QString cart;
    bool allowInstantCarts;
    bool flag;
};

class BrowserTestHost : public ql::MainWindowServices {
public:
    QWidget *MainForm() const override { return nullptr; }
    void WindowOpened(const QString &caption, QWidget *form) override { opened.append({caption, form}); }
    void WindowClosed(QWidget *form) override { closed.append(form); }
    void UpdateWindowCaption(const QString &caption, QWidget *) override { barCaptions.append(caption); }
    int16_t ProcessGlobalKey(int16_t key, int16_t shift, const QString &cart, bool allow, bool flag) override
    {
        keys.append({key, shift, cart, allow, flag});
        return swallowed.contains(key) ? 0 : key;
    }
    void AddToMRUWebsites(int32_t &reference) override
    {
        mruCalls.append(reference);
        if (!directory || !directory->CurrentUser() || reference == 0)
            return;
        directory::UserPreferences &preferences = directory->CurrentUser()->Preferences();
        const QString list = preferences.GetValue(QStringLiteral("MRUWebsites"), QString()).toString();
        preferences.SetValue(QStringLiteral("MRUWebsites"),
                             list.isEmpty() ? QString::number(reference) : QString::number(reference) + "|" + list);
    }
    bool CopyCategoryIcons(ql::ImageList &) const override { return true; }
    std::shared_ptr<directory::Directory> Directory() const override { return directory; }

    std::shared_ptr<directory::Directory> directory;
    QList<std::pair<QString, QWidget *>> opened;
    QList<QWidget *> closed;
    QStringList barCaptions;
    QList<KeyCall> keys;
    QSet<int16_t> swallowed;
    QList<int32_t> mruCalls;
};

// Waits for the view's next finished load; false when none came in time.
inline bool waitForLoad(QSignalSpy &loads, int timeoutMs = 30000)
{
    return !loads.isEmpty() || loads.wait(timeoutMs);
}
