"""A cart into a running order from the Carts pane: a 20 s WAV imported into
cart 09001, a new bulletin, the Carts pane, the cart dragged onto the running
order, where it stands as an audio item with the cart's title; saved, the
bulletin holds it."""

import os
import re

from harness import Journey, checks, roads

with Journey("CartDrag") as journey:
    home = journey.profile().home
    checks.make_tone(os.path.join(home, "Harbour interview.wav"), 20)
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    wizard = roads.open_import_with_files(kelvane, ["Harbour interview.wav"])
    for _ in range(3):
        wizard.button("Next >").click()
    wizard.find("table cell", "09001")
    wizard.button("Next >").click()
    kelvane.answer("Yes", text="Are you sure you want to import this audio?")
    wizard.find("label", "Finished Importing", timeout=120)
    wizard.button("Finish").click()
    kelvane.window_gone(wizard)

    kelvane.menu("File", "New", "New Bulletin")
    editor = main.find("frame", "News Bulletin")
    title = editor.field("Bulletin Title:")
    title.wait_until(lambda field: field.focused, "the new bulletin's title has the focus")
    kelvane.type("Noon News")
    running_order = editor.find("tree")

    main.find("check box", "Carts").click()
    cart = main.find("table cell", "09001")
    cart.wait_until(lambda cell: cell.showing, "the Carts pane shows the cart")
    journey.step("the Carts pane with the imported cart")
    cart.drag_to(running_order)
    running_order.find("table cell", "Harbour interview")
    journey.step("the cart in the running order")

    title.click()
    kelvane.key("ctrl+s")
    save = editor.find("push button", "Save the Bulletin")
    save.wait_until(lambda button: not button.enabled, "the bulletin saved: nothing left to save")
    database = journey.profile().news_database()
    bulletins = checks.sql(database, "SELECT Reference FROM Bulletins WHERE Title = ?", ("Noon News",))
    journey.check(len(bulletins) == 1, "the bulletin is stored")
    items = checks.sql(database, "SELECT COUNT(*) FROM BulletinItems WHERE BulletinReference = ?", (bulletins[0][0],))
    journey.check(items[0][0] == 1, "the bulletin holds one item (%d)" % items[0][0])
    editor.close_box()
    roads.exit_by_menu(kelvane)
