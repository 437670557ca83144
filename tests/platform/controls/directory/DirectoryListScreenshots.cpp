// Pictures of the two directory lists over a directory with real rows.
#include "WindowPicture.h"
#include "SystemDirectory.h"

#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// One row of the contact table in fill(). The strings are UTF-8 literals and become QString when
// the entry is filled; category must be an id of the tree that fill() saves first, here 1 to 5.
struct Person {
    const char *name;
    int16_t category;
    const char *company;
    const char *telephone;
    const char *email;
};

// Saves the categories first, so that each contact names a category that is already stored, and
// then the contacts and the web sites.
void fill(directory::Directory &dir)
{
    using directory::DirectoryTree;
    // Council (4) and Emergency Services (5) hang below News Sources (1), so the picture shows a
    // nested level beside the two plain categories.
    auto root = DirectoryTree::create();
    auto news = DirectoryTree::create(1, QStringLiteral("News Sources"));
    news->AddChild(DirectoryTree::create(4, QStringLiteral("Council")));
    news->AddChild(DirectoryTree::create(5, QStringLiteral("Emergency Services")));
    root->AddChild(news);
    root->AddChild(DirectoryTree::create(2, QStringLiteral("Sport")));
    root->AddChild(DirectoryTree::create(3, QStringLiteral("Music and Events")));
    dir.SaveContactCategories(*root);

    const Person people[] = {
        {"Ann Price", 4, "City Council", "0161 496 0101", "ann.price@council.example"},
        {"Duty Inspector", 5, "County Police", "0161 496 0999", "press@police.example"},
        {"Fire Control", 5, "Fire and Rescue", "0161 496 0222", "control@fire.example"},
        {"Bob Keane", 2, "United FC", "07700 900123", "media@united.example"},
        {"Carol Hughes", 3, "The Lanterns", "0161 496 0555", "carol@lanterns.example"},
        {"Dev Patel", 4, "City Council", "0161 496 0102", ""},
        {"Eve Morgan", 1, "Evening Post", "0161 496 0777", "newsdesk@post.example"},
    };
    for (const Person &p : people) {
        auto entry = dir.NewEntry(0);
        entry->setFullName(QString::fromUtf8(p.name));
        entry->setCategory(p.category);
        entry->Details().Company = QString::fromUtf8(p.company);
        entry->Details().Telephone1 = QString::fromUtf8(p.telephone);
        entry->Details().EMail1 = QString::fromUtf8(p.email);
        dir.SaveContact(*entry);
    }
    const std::pair<const char *, const char *> sites[] = {
        {"Met Office Forecast", "https://weather.example/forecast"},
        {"City Council News", "https://council.example/news"},
        {"Travel Updates", "http://travel.example/roads"},
        {"United FC", "https://united.example/"},
        {"The Lanterns", "http://lanterns.example/"},
    };
    for (const auto &[title, address] : sites) {
        // Website takes the address first and the title second, the reverse of the pairs above.
        directory::Website site(QString::fromUtf8(address), QString::fromUtf8(title));
        dir.SaveWebsite(site);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    // Declared before the directory and the two lists, so it is destroyed after them: the folder
    // is removed once nothing has the directory open any more.
    QTemporaryDir work;
    QString error;
    auto dir = testsupport::openDirectoryAsSystem(
        database::DatabaseAddress{work.path(), QString(), QStringLiteral("directory")}, &error);
    if (!dir) {
        qCritical("The directory did not open: %s", qPrintable(error));
        return 1;
    }
    fill(*dir);

    // Collects both results with &=, so a first picture that fails does not stop the second, and
    // either failure makes the exit code 1.
    bool ok = true;
    controls::uContactsList contacts;
    contacts.setWindowTitle(QStringLiteral("Contacts"));
    contacts.resize(560, 520);
    contacts.setDirectory(dir);
    // expandAll() opens the items present at the time of the call, so it has to follow
    // setDirectory(), which fills the tree.
    contacts.categoryTree()->expandAll();
    contacts.setSelectedCategory(0);
    // Falls back to 0, the value for no selection, when the directory has no contact with
    // reference 1.
    contacts.setSelectedReference(contacts.Contact(1) ? 1 : 0);
    contacts.show();
    ok &= testsupport::saveWindowPicture(&contacts, folder, QStringLiteral("uContactsList"));

    controls::uWebSitesList sites;
    sites.setWindowTitle(QStringLiteral("Web Sites"));
    sites.resize(560, 520);
    sites.setDirectory(dir);
    // This is the reference of a site, not a row number; the rows are sorted by title.
    sites.setSelectedReference(2);
    sites.show();
    ok &= testsupport::saveWindowPicture(&sites, folder, QStringLiteral("uWebSitesList"));
    return ok ? 0 : 1;
}
