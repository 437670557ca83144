"""Exit with a story that has a body and no title: File, Exit, Yes to the
save question, OK to the title box with nothing typed. The program stays,
logged on, with the story and its text in front; nothing is asked again.
Then a title typed and Exit saves the story and ends the program."""

import re

from harness import Journey, checks, roads

TITLE = "Ferry services suspended"
BODY = "Ferries to the islands are suspended until noon."

with Journey("ExitUntitled") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    story.find("text", "Story body").click()
    kelvane.type(BODY)
    journey.step("a body typed, no title")

    kelvane.menu("File", "Exit")
    kelvane.answer("Yes", text=re.compile(r"save the changes you made to the story titled '<Untitled>'"))
    title_box = kelvane.window("Save story")
    journey.check(title_box.find("label", "You must enter a title for this story") is not None,
                  "the title is asked for")
    title_box.button("OK").click()
    kelvane.window_gone(title_box)
    journey.step("the save failed: the program stays")

    journey.check(kelvane.next_box(5) is None, "nothing is asked after the failed save")
    journey.check(kelvane.running, "the program is still running")
    kelvane.window(re.compile("^" + re.escape(roads.main_window_title())))
    story = main.find("frame", re.compile("Untitled Story$"))
    journey.check(BODY in story.find("text", "Story body").text, "the typed text is still in the window")

    story.field("Story Title:").enter(TITLE)
    journey.step("a title typed")
    kelvane.menu("File", "Exit")
    kelvane.answer("Yes", text=re.compile(re.escape("save the changes you made to the story titled '%s'" % TITLE)))
    kelvane.wait_exit(60)

    rows = checks.sql(journey.profile().news_database(), "SELECT Title, Body FROM Stories WHERE Title = ?", (TITLE,))
    journey.check(len(rows) == 1, "the story is stored once (%d)" % len(rows))
    journey.check(rows and BODY in rows[0][1], "the stored story holds the typed text")
