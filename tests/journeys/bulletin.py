"""The road of a bulletin to air: a new bulletin, two stories dragged from
the story list into its running order and an advert break, saved and
closed; reopened from the bulletins' category, read on the bulletin display
with its clock and reader; the display and the editor closed with the
program still running."""

import re

from harness import Journey, checks, roads

with Journey("Bulletin") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    # A story of the day beside the first run's sample story.
    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    story.field("Story Title:").enter("Council tax rise")
    story.find("text", "Story").click()
    kelvane.type("The council has agreed a rise of four per cent from April.")
    story.find("push button", "Save").click()
    story.close_box()

    kelvane.menu("File", "New", "New Bulletin")
    editor = main.find("frame", "News Bulletin")
    editor.field("Bulletin Title:").enter("Evening News")
    running_order = editor.find("tree")
    main.find("table", None).find("table cell", re.compile("^Council")).drag_to(running_order)
    running_order.find("table cell", "Council tax rise")
    main.find("table", None).find("table cell", "Orvella News").drag_to(running_order, (0, 80))
    running_order.find("table cell", re.compile("^Orvella News"))
    editor.find("push button", "Add an Advert Placeholder").click()
    running_order.find("table cell", re.compile("Ad. Break"))
    titles = [cell.name for cell in running_order.find_all("table cell") if cell.extents[0] < running_order.extents[0] + 10]
    journey.check(titles == ["Council tax rise", "Orvella News by Quenlow", "--Ad. Break 00:00:00 --"],
                  "the running order holds the two stories and the advert break (%s)" % titles)
    editor.find("push button", "Save the Bulletin").click()
    journey.step("the bulletin saved")
    editor.close_box()
    main.wait_until(lambda window: not window.has("frame", "News Bulletin"), "the bulletin editor closed")

    main.find("table cell", "Local Bulletins").click()
    main.find("table", None).find("table cell", "Evening News").double_click()
    editor = main.find("frame", "News Bulletin")
    journey.check(editor.field("Bulletin Title:").text == "Evening News", "the reopened bulletin shows its title")
    editor.find("tree").find("table cell", "Council tax rise")
    editor.find("push button", "Read Bulletin").click()

    display = main.find("frame", "Bulletin Display", timeout=30)
    display.find("label", "Evening News")
    for item in ("Council tax rise", "Orvella News by Quenlow", "--Ad. Break 00:00:00 --"):
        display.find("push button", item)
    clock = display.find("check box", re.compile(r"^\d\d:\d\d:\d\d$"))
    display.find("label", "Time Display")
    journey.step("the bulletin on the display, its clock at %s" % clock.name)
    display.close_box()
    main.wait_until(lambda window: not window.has("frame", "Bulletin Display"), "the display closed")
    # The editor is behind the audio editor's pane now: its button on the
    # open-items bar brings it to the front.
    main.find("push button", re.compile("^Evening News")).click()
    editor = main.find("frame", "News Bulletin")
    editor.close_box()
    main.wait_until(lambda window: not window.has("frame", "News Bulletin"), "the bulletin editor closed")
    journey.wait_for(lambda: kelvane.running, "the program still running")
    journey.step("the editor closed, the program running")
    roads.exit_by_menu(kelvane)

    database = journey.profile().news_database()
    bulletins = checks.sql(database, "SELECT Reference FROM Bulletins WHERE Title = ?", ("Evening News",))
    journey.check(len(bulletins) == 1, "the database holds the bulletin")
    items = checks.sql(database, "SELECT COUNT(*) FROM BulletinItems WHERE BulletinReference = ?", (bulletins[0][0],))
    journey.check(items[0][0] == 3, "the bulletin holds three items (%d)" % items[0][0])
