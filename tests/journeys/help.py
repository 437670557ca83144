"""The road to help: F1 in a story window opens the manual inside the program
at the page about stories; the Help menu's Contents brings the same window to
the contents; back in the story window, the toolbar's help button takes it
to the story page again."""

import re

from harness import Journey, roads

STORY_PAGE = re.compile(r"^Web Browser - Writing, spelling and saving a story$")

with Journey("Help") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    title = story.field("Story Title:")
    title.enter("Harbour reopens")
    kelvane.key("F1")
    manual = main.find("frame", STORY_PAGE, timeout=60)
    address = manual.find("text", None)
    journey.wait_for(lambda: address.text.endswith("/help/Kelvane/stories.html"), "the story page's address")
    journey.check(title.text == "Harbour reopens", "F1 typed nothing into the story")
    journey.step("the story page of the manual")

    kelvane.menu("Help", "Contents")
    contents = main.find("frame", re.compile(r"^Web Browser - Orvella News manual$"), timeout=60)
    journey.check(len(main.find_all("frame", re.compile("^Web Browser - "))) == 1, "the manual keeps to one window")
    journey.step("the contents of the manual")

    # Back to the story through the Window menu's list of open windows.
    kelvane.menu("Window", re.compile(r"^\d+ \*Harbour reopens$"))
    title.click()
    main.find("push button", re.compile("^Help!?$")).click()
    main.find("frame", STORY_PAGE, timeout=60)
    journey.step("the help button, from the story window, at the story page")

    kelvane.menu("File", "Exit")
    kelvane.answer("No", text=re.compile("save the changes you made to the story titled 'Harbour reopens'"))
    kelvane.wait_exit()
