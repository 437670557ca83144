#include "BulletinWindows.h"

#include "frmBulletinDisplay.h"
#include "frmBulletinEditor.h"
#include "frmBulletinManager.h"
#include "frmBulletinSettings.h"
#include "frmSelectBulletin.h"
#include "frmSpeakBulletin.h"
#include "frmSpeechPreview.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterBulletinWindows()
{
    // The dispatcher places the window in the main window's client area, so
    // it is made without a parent.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmBulletinEditor),
                               [](QWidget *) -> Form * { return new frmBulletinEditor(); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmBulletinSettings),
                               [](QWidget *owner) -> Form * { return new frmBulletinSettings(owner); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmSelectBulletin),
                               [](QWidget *owner) -> Form * { return new frmSelectBulletin(owner); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmBulletinDisplay),
                               [](QWidget *) -> Form * { return new frmBulletinDisplay(); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmSpeakBulletin),
                               [](QWidget *owner) -> Form * { return new frmSpeakBulletin(owner); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmSpeechPreview),
                               [](QWidget *owner) -> Form * { return new frmSpeechPreview(owner); });
    // A window of its own beside the main window, without owner.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmBulletinManager),
                               [](QWidget *) -> Form * { return new frmBulletinManager(); });
}

} // namespace desk
