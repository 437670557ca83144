"""The road of a story: a new story with a title, three paragraphs, a word
made bold with the toolbar and one with Ctrl+B, a list, its category and
priority, saved with Ctrl+S and closed; the whole title in the story list
once its column is dragged wider;
found again in the story list, reopened with a double-click, changed and
saved again. The news database holds the one story with its text and two
edit-history rows."""

import re

from harness import Journey, checks, editing, roads

TITLE = "Flood warning for the valley"
CHANGED_TITLE = "Flood warning for the valley and the coast"

with Journey("Story") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    story.field("Story Title:").enter(TITLE)
    body = story.find("text", "Story body")
    body.click()
    kelvane.type("Heavy rain is expected ")
    bold = story.find("check box", "Bold")
    bold.click()
    kelvane.type("tonight")
    bold.click()
    kelvane.type(" across the valley.")
    kelvane.key("Return")
    kelvane.type("The river authority has opened the flood gates at Millbrook.")
    kelvane.key("Return")
    kelvane.type("Residents near the river are asked to:")
    kelvane.key("Return")
    story.find("push button", "Bullet points").click()
    kelvane.type("move cars to higher ground")
    kelvane.key("Return")
    kelvane.type("check on elderly neighbours")
    editing.bold_last_word(journey, kelvane)
    story.labelled("Category:", "combo box").choose("----Local Stories 2")
    story.labelled("Priority:", "combo box").choose("Important")
    kelvane.key("ctrl+s")
    journey.step("the story saved")
    story.close_box()
    main.wait_until(lambda window: not window.has("frame", re.compile(re.escape(TITLE))), "the story window closed")

    # The list's title column shows what its width holds of the title, in
    # proper case; the column of stories dragged wider, the title column
    # takes the room and the whole title shows.
    row = main.find("table cell", re.compile("^Flood"))
    journey.log("the story list's title cell: %r" % row.name)
    main.find(None, "Column width").drag_by(320)
    row = main.find("table cell", "Flood Warning For The Valley")
    journey.step("the column of stories widened")
    row.double_click()
    story = main.find("frame", re.compile(re.escape(TITLE)))
    title = story.field("Story Title:")
    journey.check(title.text == TITLE, "the reopened story shows its title")
    title.click()
    kelvane.key("End")
    kelvane.type(" and the coast")
    body = story.find("text", "Story body")
    journey.check("Millbrook" in body.text and "check on elderly neighbours" in body.text,
                  "the reopened story shows its paragraphs and its list")
    kelvane.key("ctrl+s")
    # The title changed and its internet version not: the program asks.
    kelvane.answer("Yes", text=re.compile("changed parts of the main story, but not the internet versions"))
    journey.step("the changed story saved")
    story.close_box()
    main.find("table cell", re.compile("^Flood"))
    roads.exit_by_menu(kelvane)

    database = journey.profile().news_database()
    stories = checks.sql(database, "SELECT Reference, Title, Body, Category, Priority FROM Stories WHERE Title LIKE ?",
                         ("Flood warning%",))
    journey.check(len(stories) == 1, "the database holds one flood story (%d)" % len(stories))
    reference, title, body, category, priority = stories[0]
    journey.log("stored body: %s" % body)
    journey.check(title == CHANGED_TITLE, "the story's title is the changed one")
    journey.check(editing.stored_bold(body, "tonight"), "the word made bold with the toolbar is stored bold")
    journey.check(editing.stored_bold(body, "neighbours"), "the word made bold with Ctrl+B is stored bold")
    for text in ("Heavy rain is expected", "across the valley.", "flood gates at Millbrook.",
                 "Residents near the river are asked to:"):
        journey.check(text in body, "the body holds %r" % text)
    journey.check(re.search(r"<ul>\s*<li>\s*move cars to higher ground\s*</li>\s*<li>\s*check on elderly\s*<b>",
                            body) is not None, "the list is stored as a list")
    chosen = checks.sql(database, "SELECT (SELECT Description FROM StoryCategories WHERE ItemNumber = ?), "
                        "(SELECT Description FROM StoryPriorities WHERE ItemNumber = ?)", (category, priority))
    journey.check(chosen == [("Local Stories 2", "Important")],
                  "the story is stored with the category and priority chosen (%s)" % (chosen,))
    history = checks.sql(database, "SELECT COUNT(*) FROM EditHistory WHERE ItemType = 41 AND ItemReference = ?",
                         (reference,))
    journey.check(history[0][0] == 2, "the story has two edit-history rows (%d)" % history[0][0])
