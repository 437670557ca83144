"""Audio files brought into carts through the import wizard: a folder of a
whole WAV file and an MP3 file cut short (it holds 3.7 s of the 3:00 its
header promises). The cut file is listed with what it really holds, marked
damaged and left unticked; the whole file goes into the first empty cart of
the person's area, and the cut one into none."""

import os
import re

from harness import Journey, checks, roads

with Journey("CartImportDamaged") as journey:
    kelvane = journey.start()
    roads.first_run(journey, kelvane)

    folder = os.path.join(journey.work, "incoming")
    os.makedirs(folder)
    checks.make_tone(os.path.join(folder, "Council vote.wav"), 8)
    cut = checks.make_tone(os.path.join(folder, "Roads clip.mp3"), 180)
    with open(cut, "r+b") as mp3:
        mp3.truncate(60000)

    # The wizard opens on its file page.
    kelvane.menu("Tools", "Import Audio")
    wizard = kelvane.window(re.compile("^Import Audio"))
    wizard.find("label", "Import Audio files")
    wizard.button("Add Folder...").click()
    chooser = kelvane.window(re.compile("^Select the directory"))
    chooser.find("text", re.compile("Directory|Folder|File name", re.I)).enter(folder)
    kelvane.key("Return")
    kelvane.window_gone(chooser)

    damaged = wizard.find("table cell", re.compile("^0:03\\.7 damaged$"), timeout=30)
    whole = wizard.find("table cell", re.compile("^0:08\\.0$"))
    journey.check(damaged.showing and whole.showing, "the cut MP3 is listed with the 3.7 s it holds, marked damaged")
    journey.step("the cut MP3 marked damaged in the wizard's list")
    damaged.click()
    journey.step("the damaged row selected, its length and mark read whole")

    # On through the cart numbers and the format to the summary, then the run.
    for _ in range(3):
        wizard.button("Next >").click()
    wizard.find("table cell", re.compile("^Council vote\\.wav$"))
    journey.check(not wizard.has("table cell", re.compile("^Roads clip\\.mp3$")),
                  "the damaged file, left unticked, is not in the summary")
    journey.step("the summary of the whole file")
    wizard.button("Next >").click()
    kelvane.answer("Yes", text=re.compile("^Are you sure you want to import"))
    wizard.find("label", re.compile("^Finished Importing|Your files have now been imported"), timeout=60)
    journey.step("the import finished")
    wizard.button(re.compile("Finish|Close|Cancel")).click()
    kelvane.window_gone(wizard)

    catalogues = journey.profile().find("AudioStore.sqlite")
    journey.check(len(catalogues) == 1, "one audio store catalogue")
    carts = checks.sql(catalogues[0], 'SELECT "Cart", "Title", "AudioFileLength" FROM "Carts"')
    journey.check(len(carts) == 1 and carts[0][1] == "Council vote" and abs(carts[0][2] - 8.0) < 0.05,
                  "the whole file is the only cart: %r" % (carts,))
    roads.exit_by_menu(kelvane)
