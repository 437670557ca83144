#pragma once
// Which windows this build of the main program can open. Each desk area
// registers a creator for each window kind it builds ("frmStory",
// "frmContact" ...), once, from main(); the main window asks the catalogue
// for a window by kind and never includes the area that makes it. A kind
// with no creator has not landed yet: Create answers null and the caller
// follows the program's not-available rule.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace desk {

class Form;

class WindowCatalogue {
public:
    // Makes and loads one window of the kind; `owner` is the main window (or
    // null). The window is a Form and one of the interfaces in interfaces/.
    using Creator = std::function<Form *(QWidget *owner)>;

    void Register(const QString &kind, Creator creator);
    bool Has(const QString &kind) const;
    // A new window of the kind, or null when no area builds it.
    Form *Create(const QString &kind, QWidget *owner) const;
    QStringList Kinds() const;
    void Clear();
};

// The catalogue of this process.
WindowCatalogue &windowCatalogue();

} // namespace desk
