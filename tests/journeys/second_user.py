"""A second user: the administrator makes a contact with a login and only
the rights to write stories; after a restart that user logs in and is
refused a new bulletin with the program's own message."""

import re

from harness import Journey, checks, roads

LOGIN = "jo"
PASSWORD = "Blue-Desk-42"

with Journey("SecondUser") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    kelvane.menu("File", "New", "New Contact")
    contact = main.find("frame", "Contact")
    contact.field("Full Name:").enter("Jo Reporter")
    contact.find("page tab", "Login").click()
    contact.field("Login Name:").enter(LOGIN)
    contact.find("password text", "New Password:").enter(PASSWORD)
    contact.find("password text", "Type it again:").enter(PASSWORD)
    contact.find("page tab", "Settings").click()
    rights = contact.find("panel", "Rights")
    for right in rights.find_all("check box"):
        journey.check(not right.checked, "a new contact starts without the right %r" % right.name)
    for right in ("Create Stories", "Edit Stories"):
        rights.find("check box", right).click()
        rights.find("check box", right).wait_until(lambda box: box.checked, "%s ticked" % right)
    contact.find("push button", "Save").click()
    journey.step("the contact saved")
    contact.close_box()
    main.wait_until(lambda window: not window.has("frame", "Contact"), "the contact window closed")
    roads.exit_by_menu(kelvane)

    directory = journey.profile().find("Directory.sqlite")[0]
    rights = checks.sql(directory, "SELECT FullName, CreateStories, EditStories, CreateBulletins, EditBulletins, "
                        "NewsAdministration, DirectoryAdministration FROM Users WHERE LoginName = ?", (LOGIN,))
    journey.check(rights == [("Jo Reporter", 1, 1, 0, 0, 0, 0)],
                  "the directory holds the user with the rights to write stories only (%s)" % rights)

    kelvane = journey.start()
    main = roads.login(journey, kelvane, LOGIN, PASSWORD, first_time=True)
    kelvane.menu("File", "New", "New Bulletin")
    kelvane.answer("OK", text="You have not been given the correct security permissions to create new bulletins")
    journey.check(not main.has("frame", "News Bulletin"), "no bulletin editor opened")
    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    story.field("Story Title:").enter("Harbour reopens")
    story.find("text", "Story body").click()
    kelvane.type("The harbour reopened this morning after the storm.")
    kelvane.key("ctrl+s")
    main.find("table cell", re.compile("^Harbour"))
    journey.step("the new user's story filed")
    roads.exit_by_menu(kelvane)
    stories = checks.sql(journey.profile().news_database(), "SELECT Author FROM Stories WHERE Title = ?",
                         ("Harbour reopens",))
    journey.check(len(stories) == 1, "the new user's story is stored (author %s)" % (stories,))
