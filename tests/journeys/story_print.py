"""A journalist's story on a new station: the column beside the stories
dragged wider (and as wide after a restart), a new story typed, a word
made bold with Ctrl+B, saved with Ctrl+S (the caption loses its mark, the
body is stored as typed), and printed to a PDF file that holds the title
and the body."""

import os
import re
import subprocess
import unicodedata

from harness import Journey, checks, editing, roads

TITLE = "Harbour fire"
BODY = "Crews were called to the harbour"


def tree_width(window):
    return window.find(None, "Categories").extents[2]


with Journey("StoryPrint") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    # The column of stories, carts, contacts and web sites: wider by a drag
    # at its right edge, the category tree with it.
    narrow = tree_width(main)
    main.find(None, "Column width").drag_by(240)
    wide = tree_width(main)
    journey.check(wide >= narrow + 60, "the drag widened the category tree from %d to %d pixels" % (narrow, wide))

    # A new story: the title, the body typed, its last word made bold.
    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile(r"Untitled Story$"))
    story.find("text", "Story Title:").enter(TITLE)
    body = story.find(None, "Story body")
    body.click()
    kelvane.type(BODY)
    editing.bold_last_word(journey, kelvane)
    kelvane.key("ctrl+s")
    story.wait_until(lambda window: window.name == TITLE, "the caption %r without its mark" % TITLE)
    journey.check(main.has("push button", re.compile(r"^%s\s*$" % TITLE)),
                  "the window's button on the open-items bar reads %r, without its mark" % TITLE)
    # (The title's column sorts by the program's own collation, so the rows
    # are chosen here.)
    rows = [row for row in checks.sql(journey.profile().news_database(), "SELECT Title, Body FROM Stories")
            if row[0] == TITLE]
    journey.check(len(rows) == 1, "one story stored")
    stored = rows[0][1]
    journey.log("stored body: " + stored)
    journey.check(stored.startswith("<p>Crews "), "the stored body starts with the first typed word")
    journey.check(editing.stored_bold(stored, "harbour"), "Ctrl+B made the last word bold")

    # Printed to a file: the workstation has no printer, the PDF file is one.
    pdf = os.path.join(journey.work, "harbour-fire.pdf")
    body.click()
    kelvane.key("ctrl+p")
    dialog = kelvane.window(re.compile("^Print"))
    journey.step("the print dialog")
    output = dialog.find("text", re.compile("^Output file"))
    output.enter(pdf)
    dialog.button("Print").click()
    journey.wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "the PDF file", program=kelvane)
    # As a reader reads it: the typeface's ligatures ("fi") as their letters.
    printed = unicodedata.normalize("NFKC", checks.pdf_text(pdf))
    journey.log("printed: " + " ".join(printed.split()))
    journey.check(TITLE in printed, "the printed story holds its title")
    journey.check(BODY in " ".join(printed.split()), "the printed story holds its body")
    subprocess.run(["pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", pdf,
                    os.path.join(journey.output, "printed-page")], check=False)
    roads.exit_by_menu(kelvane)

    # The column keeps the person's width from one start to the next.
    kelvane = journey.start()
    main = roads.login(journey, kelvane)
    journey.step("the main window after the restart")
    again = tree_width(main)
    journey.check(abs(again - wide) <= 2, "after a restart the category tree is %d pixels wide, as dragged (%d)" % (
        again, wide))
    roads.exit_by_menu(kelvane)
