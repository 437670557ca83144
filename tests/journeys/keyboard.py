"""The road of a story without the mouse (after the first start, which the
harness does with it): Ctrl+N, the title typed, Tab to the body, the text
typed, Ctrl+S and Ctrl+F4; Tab to the story list, the story's row, Shift+F10
and its "Locked" entry; the menu key and "Locked" again to unlock it; Delete
and Yes by its key. The news database holds the lock, then no story."""

import re

from harness import Journey, checks, roads

TITLE = "Bridge closed for repairs"
BODY = "The old bridge at Millbrook is closed until Friday."


def tab_to(journey, program, control, what, presses=60):
    """Tab until the control has the focus."""
    for _ in range(presses):
        if control.focused:
            return
        program.key("Tab")
    journey.check(control.focused, "Tab reaches %s" % what)


def stored(database):
    return checks.sql(database, "SELECT Reference, Flags FROM Stories WHERE Title = ?", (TITLE,))


with Journey("Keyboard") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    database = journey.profile().news_database()

    kelvane.key("ctrl+n")
    story = main.find("frame", re.compile("Untitled Story$"))
    title = story.field("Story Title:")
    tab_to(journey, kelvane, title, "the title")
    kelvane.type(TITLE)
    body = story.find("text", "Story body")
    tab_to(journey, kelvane, body, "the story body")
    kelvane.type(BODY)
    kelvane.key("Tab")
    journey.check(not body.focused, "Tab leaves the body")
    journey.check("\t" not in body.text, "Tab typed nothing into the body")
    kelvane.key("ctrl+s")
    journey.wait_for(lambda: len(stored(database)) == 1, "the story saved", timeout=30, program=kelvane)
    kelvane.key("ctrl+F4")
    main.wait_until(lambda window: not window.has("frame", re.compile(re.escape(TITLE))), "the story window closed")

    row = main.find("table cell", re.compile("^Bridge Closed"))
    table = main.find("table")
    tab_to(journey, kelvane, table, "the story list")
    # The newest story heads the list.
    for _ in range(5):
        if row.selected:
            break
        kelvane.key("Up")
    journey.check(row.selected, "the arrows reach the story's row")

    # The menu under the row (a pop-up, which the accessibility tree does
    # not list: its picture shows it).
    kelvane.key("shift+F10")
    journey.step("the row menu by Shift+F10")
    kelvane.key("Up", "Return")  # "Locked" is the menu's last entry
    journey.wait_for(lambda: stored(database)[0][1] & 1 == 1, "the story locked", timeout=20, program=kelvane)

    kelvane.key("Menu")
    journey.step("the row menu by the menu key")
    kelvane.key("Up", "Return")
    journey.wait_for(lambda: stored(database)[0][1] & 1 == 0, "the story unlocked", timeout=20, program=kelvane)

    kelvane.key("Delete")
    box = kelvane.next_box(20)
    journey.check(box is not None and "Are you sure you want to delete" in box.text, "Delete asks first")
    kelvane.key("alt+y")
    journey.wait_for(lambda: not stored(database), "the story deleted", timeout=20, program=kelvane)
    kelvane.key("alt+F4")
    kelvane.wait_exit(60)
