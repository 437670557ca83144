"""Audio into the store: Tools, Import Audio with a 30 s WAV and a 3 min MP3
made here; the carts in the audio browser (Ctrl+F1) with their titles and
lengths; the store's files 16-bit WAV of those lengths, its catalogue with
their titles."""

import os
import re

from harness import Journey, checks, roads

FILES = {"Harbour interview.wav": ("09001", "Harbour interview", 30.0, "0:30.0"),
         "Weather jingle.mp3": ("09002", "Weather jingle", 180.0, "3:00.0")}

with Journey("CartImport") as journey:
    home = journey.profile().home
    checks.make_tone(os.path.join(home, "Harbour interview.wav"), 30, rate=48000, channels=1)
    checks.make_tone(os.path.join(home, "Weather jingle.mp3"), 180)
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    wizard = roads.open_import_with_files(kelvane, list(FILES))
    for name, (_, title, _, length) in FILES.items():
        wizard.find("table cell", name)
        wizard.find("table cell", title)
        wizard.find("table cell", length)
    wizard.button("Next >").click()
    wizard.find("label", "Cart number allocation")
    wizard.button("Next >").click()
    wizard.find("label", "Import Audio Format")
    wizard.button("Next >").click()
    wizard.find("label", "Import Audio Summary")
    for _, (cart, title, _, _) in FILES.items():
        wizard.find("table cell", cart)
    wizard.button("Next >").click()
    kelvane.answer("Yes", text="Are you sure you want to import this audio?")
    wizard.find("label", "Finished Importing", timeout=120)
    wizard.button("Finish").click()
    kelvane.window_gone(wizard)

    kelvane.key("ctrl+F1")
    browser = kelvane.window("Audio Browser")
    browser.field("Cart:").enter("09001")
    kelvane.key("Return")
    table = browser.find("table")
    for _, (cart, title, _, length) in FILES.items():
        table.find("table cell", cart)
    rows = {}
    cells = [cell.name for cell in table.visible_cells()]
    for index in range(0, len(cells) - 2, 3):
        rows[cells[index]] = (cells[index + 1], cells[index + 2])
    for _, (cart, title, _, length) in FILES.items():
        journey.check(rows.get(cart) == (title, length),
                      "the audio browser lists cart %s as %r, %s (%s)" % (cart, title, length, rows.get(cart)))
    journey.step("the imported carts in the audio browser")
    kelvane.key("alt+F4")
    kelvane.window_gone(browser)
    roads.exit_by_menu(kelvane)

    profile = journey.profile()
    for _, (cart, title, seconds, _) in FILES.items():
        stored = profile.find(cart + ".wav")
        journey.check(len(stored) == 1, "the store holds one file for cart %s (%s)" % (cart, stored))
        audio = checks.audio(stored[0])
        journey.check(audio["codec"] == "pcm_s16le" and audio["bits"] == 16,
                      "cart %s is 16-bit WAV (%s, %d bits)" % (cart, audio["codec"], audio["bits"]))
        journey.check(abs(audio["seconds"] - seconds) < 0.1 and abs(checks.sox_seconds(stored[0]) - seconds) < 0.1,
                      "cart %s lasts %.1f s (%.2f s)" % (cart, seconds, audio["seconds"]))
    catalogue = profile.find("AudioStore.sqlite")
    journey.check(len(catalogue) == 1, "the store has its catalogue")
    carts = checks.sql(catalogue[0], "SELECT Cart, Title FROM Carts ORDER BY Cart")
    journey.check(carts == [(cart, title) for cart, title, _, _ in FILES.values()],
                  "the catalogue holds the two carts with their titles (%s)" % carts)
