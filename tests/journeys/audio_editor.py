"""A journalist's audio work in the built-in editor, on a workstation with no
sound card: a WAV imported into a cart from the carts pane, the cart opened
from the cart browser with a double click, the full editor opened with the
mouse, a section selected, cut and faded, undone and redone, the title
typed and the extro set by dragging its marker on the waveform, and the
cart saved (the file, the catalogue and the news database agree); then a section
copied, a mono cart opened in the same window and the section pasted into
it, converted: the program lives and the length is right."""

import os
import re

from harness import Journey, checks, roads

def store_database(profile):
    found = profile.find("AudioStore.sqlite")
    return found[0] if found else None


def cart_row(profile, cart):
    """Title, length, extro and file of the cart in the store's catalogue
    (the cart column's own collation is the program's: compared here)."""
    path = store_database(profile)
    if not path:
        return None
    rows = checks.sql(path, 'SELECT "Cart", "Title", "Length", "Extro1", "FileName" FROM "Carts"')
    for row in rows:
        if row[0] == cart:
            # The file is named within the store's folder.
            return row[1:4] + (os.path.join(os.path.dirname(path), row[4] or ""),)
    return None


def surface_length_is(kelvane, seconds):
    """The editor's length label shows that many seconds (to a hundredth)."""
    whole = int(round(seconds * 100))
    text = "00:%02d:%02d.%02d" % (whole // 6000, whole // 100 % 60, whole % 100)
    return any(window.find_all("label", text, limit=1) for window in kelvane.windows())


def double_click_current_row(kelvane, window):
    """A double click on a browser's current cart: a cart gone to stands in
    the middle of the list below its header (about half a row high)."""
    table = window.find("table")
    x, y, width, height = table.extents
    kelvane.journey.before_action()
    kelvane.display.click(x + width // 3, y + height // 2 + 9, 1, repeat=2)
    kelvane.journey.did("double-click the current cart of %s" % window.name)


def import_into_next_free_cart(journey, kelvane, main, cart, wav):
    """The carts pane's Import File: into the next free cart of the
    personal edit area, the file chosen in the file window."""
    main.button("Import File").click()
    chooser = kelvane.window("Select the file to import into cart %s:" % cart)
    chooser.field(re.compile("^File name")).enter(wav)
    kelvane.key("Return")
    kelvane.window_gone(chooser)
    journey.wait_for(lambda: (cart_row(kelvane.profile, cart) or (None, -1))[1] > 0, "cart %s holds the audio" % cart,
                     timeout=30, program=kelvane)


def drag(kelvane, control, start, end):
    """A press at `start` and a release at `end` of the control's width
    (shares from 0 to 1), across its middle."""
    x, y, width, height = control.extents
    middle = y + height // 2
    kelvane.journey.before_action()
    kelvane.display.xdotool("mousemove", str(int(x + width * start)), str(middle), "mousedown", "1",
                            "mousemove", str(int(x + width * (start + end) / 2)), str(middle),
                            "mousemove", str(int(x + width * end)), str(middle), "mouseup", "1")
    kelvane.journey.did("drag over %s from %d%% to %d%%" % (control.name, start * 100, end * 100))


# The editing surface's level scale, left of the wave area (pixels).
LEVEL_SCALE_WIDTH = 46


def drag_end_marker(kelvane, surface, share):
    """Drags the marker standing at the audio's end (the extro of a cart
    whose extro was never moved) with a real pointer to `share` of the wave
    area, the whole audio in view; the share of the audio the release
    points at."""
    x, y, width, height = surface.extents
    wave = width - LEVEL_SCALE_WIDTH
    middle = y + height // 2
    # The audio's end is the wave area's right edge.
    start = x + width - 1
    end = x + LEVEL_SCALE_WIDTH + int(round(wave * share))
    kelvane.journey.before_action()
    kelvane.display.xdotool("mousemove", str(start), str(middle), "sleep", "0.2", "mousedown", "1",
                            "mousemove", str((start + end) // 2), str(middle), "sleep", "0.1",
                            "mousemove", str(end), str(middle), "sleep", "0.1", "mouseup", "1")
    kelvane.journey.did("drag the marker at the end of %s to %d%%" % (surface.name, share * 100))
    return (end - x - LEVEL_SCALE_WIDTH) / float(wave), 1.0 / wave


with Journey("AudioEditor") as journey:
    stereo = os.path.join(journey.work, "interview.wav")
    mono = os.path.join(journey.work, "phone.wav")
    checks.make_tone(stereo, 10, rate=44100, channels=2, frequency=440)
    checks.make_tone(mono, 4, rate=22050, channels=1, frequency=880)

    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    main.find("check box", "Carts").click()
    import_into_next_free_cart(journey, kelvane, main, "09001", stereo)
    import_into_next_free_cart(journey, kelvane, main, "09002", mono)
    journey.step("both carts imported")

    # The cart browser: a double click opens the cart in the editor.
    kelvane.menu("View", "Audio Browser")
    browser = kelvane.window("Audio Browser")
    browser.find("label", re.compile("F2 edits it, Space plays it"))
    browser.field("Cart:").enter("09001")
    kelvane.key("Return")
    double_click_current_row(kelvane, browser)
    kelvane.find("push button", "Open in Full Editor", timeout=30)
    journey.step("the cart opened from the browser")
    kelvane.find("push button", "Open in Full Editor").click()
    surface = kelvane.find(None, "Audio editor", timeout=30)
    surface.wait_until(lambda control: control.showing, "the full editor")
    journey.step("the full editor")

    # A stretch from a fifth into the audio cut, then a fade over the next.
    drag(kelvane, surface, 0.2, 0.4)
    kelvane.find("push button", "Cut selection to VelourEdit Clip area").click()
    journey.wait_for(lambda: not surface_length_is(kelvane, 10.0), "the cut shortens the audio", program=kelvane)
    drag(kelvane, surface, 0.3, 0.6)
    kelvane.find("push button", "Fade out the selection").click()
    journey.step("cut and faded")
    kelvane.find("push button", "Un-do the last action").click()
    kelvane.find("push button", "Re-do the last action").click()
    journey.step("undone and redone")

    # The cart's title typed, and its extro set by dragging the extro's
    # marker from the audio's end to three quarters of the way, the whole
    # audio in view.
    typed_title = "Council vote interview"
    kelvane.find("text", "Item Title:").enter(typed_title)
    show_all = kelvane.find("push button", "All")
    if show_all.enabled:
        show_all.click()
    extro_box = kelvane.find("text", "Extro")
    undragged = extro_box.text
    share, pixel = drag_end_marker(kelvane, surface, 0.75)
    journey.wait_for(lambda: extro_box.text != undragged, "the extro box shows the dragged point", program=kelvane)
    journey.step("the extro dragged")
    kelvane.find("push button", "Save").click()
    journey.wait_for(lambda: cart_row(kelvane.profile, "09001")[2] < 7.0, "the dragged extro saved",
                     program=kelvane)
    title, length, extro, path = cart_row(kelvane.profile, "09001")
    seconds = checks.audio(path)["seconds"]
    journey.check(7.0 < length < 9.5, "the catalogue holds the shortened audio (%.3f s)" % length)
    journey.check(abs(seconds - length) < 0.02, "the file's length (%.3f s) is the catalogue's" % seconds)
    journey.check(surface_length_is(kelvane, length), "the window shows the stored length")
    # Within two pixels of where the pointer let go, and a hundredth the
    # box shows.
    expected = share * length
    journey.check(abs(extro - expected) <= 2 * pixel * length + 0.01,
                  "the stored extro (%.3f s) is where the marker was dropped (%.3f s)" % (extro, expected))
    journey.check(extro_box.text == "00:00:%05.2f" % extro,
                  "the extro box (%s) shows the stored extro" % extro_box.text)
    journey.check(title == typed_title, "the catalogue's title (%r) is the one typed" % title)
    items = checks.sql(journey.profile().news_database(), "SELECT Title FROM Audio WHERE HDReference = ?",
                       ("09001",))
    journey.check(all(row[0] == typed_title for row in items),
                  "every audio item of the cart in the news database has the typed title (%r)" % (items,))
    journey.step("saved")

    # All of it copied (a double click selects what is in view), the mono
    # cart opened in this window with the next-cart button and the clip
    # pasted at its start: converted to the mono cart's rate and channels.
    surface.double_click()
    kelvane.find("push button", "Copy Selection to VelourEdit Clip area").click()
    kelvane.find("push button", ">").click()
    # The window stays in the full editor for the next cart.
    journey.wait_for(lambda: surface_length_is(kelvane, 4.0), "the mono cart in the full editor", program=kelvane)
    surface = kelvane.find(None, "Audio editor")
    x, y, width, height = surface.extents
    kelvane.journey.before_action()
    kelvane.display.click(x + 2, y + height // 2)
    kelvane.journey.did("click at the start of the mono cart")
    kelvane.find("push button", "Paste from VelourEdit Clip area").click()
    journey.wait_for(lambda: surface_length_is(kelvane, 4.0 + length), "the mono cart longer by the clip",
                     program=kelvane)
    journey.step("pasted into the mono cart")
    kelvane.find("text", "Item Title:").enter("Phone report with the interview")
    kelvane.find("push button", "Save").click()
    journey.wait_for(lambda: abs(cart_row(kelvane.profile, "09002")[1] - (4.0 + length)) < 0.02,
                     "the longer mono cart saved", program=kelvane)
    path = cart_row(kelvane.profile, "09002")[3]
    info = checks.audio(path)
    journey.check(info["channels"] == 1 and info["rate"] == 22050, "the mono cart keeps its format")
    journey.check(abs(info["seconds"] - (4.0 + length)) < 0.02, "the file holds %.2f s (%.3f)" % (
        4.0 + length, info["seconds"]))
    roads.exit_by_menu(kelvane)
