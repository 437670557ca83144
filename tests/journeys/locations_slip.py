"""A typing slip in the file locations: one letter typed at the end of the
directory's folder in Settings, Orvella File Locations, then OK: the program
asks whether to use a folder that holds no directory of users; No keeps the
dialog and the folder as it was. The program still runs on its directory."""

import re

from harness import Journey, roads

with Journey("LocationsSlip") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    kelvane.menu("Settings", "Orvella File Locations")
    dialog = kelvane.window("Orvella File Locations")
    folder = dialog.field("Quenlow Directory folder:")
    before = folder.text
    folder.click()
    kelvane.key("End")
    kelvane.type("x")
    dialog.button("OK").click()
    kelvane.answer("No", text=re.compile(r"holds no directory of users\. Use it and start a new one\?$"))
    journey.check(dialog.showing, "No keeps the dialog open")
    dialog.button("Cancel").click()
    kelvane.window_gone(dialog)
    journey.log("the directory's folder: %r" % before)

    # The program goes on with its directory: the same folder next time.
    kelvane.menu("Settings", "Orvella File Locations")
    dialog = kelvane.window("Orvella File Locations")
    journey.check(dialog.field("Quenlow Directory folder:").text == before, "the directory's folder is unchanged")
    dialog.button("Cancel").click()
    kelvane.window_gone(dialog)
    roads.exit_by_menu(kelvane)
