"""Instant carts on the on-air display of a workstation with no sound card:
set up with no player, a press says so in plain words; with two players
(playing into the null output) a press plays the cart and the play log gets
one entry. The display comes in front of the bulletin editor and has its
button on the open-items bar; the player's list window goes with it."""

import os
import re
import struct

from harness import Journey, checks, roads

SET_TITLE = "Journey set"


def store_folder(profile):
    found = profile.find("AudioStore.sqlite")
    return os.path.dirname(found[0]) if found else None


def write_personal_set(folder, carts, user_number=1):
    """The first administrator's personal instant-cart set file with one
    set (the set a new user's window shows first): its title and its carts,
    as fixed-length Windows-1252 fields."""
    folder = os.path.join(folder, "PersonalSets", str(user_number))
    os.makedirs(folder, exist_ok=True)
    record = bytearray(5376)
    record[4:68] = SET_TITLE.encode("cp1252").ljust(64, b" ")
    for index, cart in enumerate(carts):
        offset = 256 + index * 256
        record[offset:offset + 256] = cart.encode("cp1252").ljust(256, b" ")
    with open(os.path.join(folder, "PersonalICs.ic3"), "wb") as out:
        out.write(bytes(record))


def user_number(profile):
    """The first administrator's number in the directory."""
    for path in profile.find("*.sqlite"):
        try:
            rows = checks.sql(path, 'SELECT "UserNumber", "LoginName" FROM "Users"')
        except Exception:
            continue
        numbers = [number for number, login in rows if login]
        if numbers:
            return numbers[0]
    return 1


def play_log(profile):
    return checks.sql(os.path.join(store_folder(profile), "AudioStore.sqlite"),
                      'SELECT "Cart", "Player", "Length" FROM "PlayLog"')


def open_display(journey, kelvane, first=False):
    """The latest bulletin in its editor, then on air: the display."""
    kelvane.menu("View", "Display Bulletin")
    editor = kelvane.find("push button", "Read Bulletin", timeout=30)
    editor.click()
    if first:
        # A new bulletin nobody has touched goes on air without a question;
        # one with changes is offered a save first.
        kelvane.answer_any({re.compile("save the changes before opening the Bulletin Reader"): "Yes"})
    display = kelvane.find("push button", "Reset Bulletin", timeout=30)
    journey.step("the bulletin display")
    return display


def press_instant_cart(journey, kelvane):
    """The set's first cart: the button just below the set's title."""
    title = kelvane.find(None, SET_TITLE)
    x, y, width, height = title.extents
    journey.before_action()
    kelvane.display.click(x + width // 2, y + height + 30)
    journey.did("click instant cart 1")


with Journey("InstantCarts") as journey:
    tone = os.path.join(journey.work, "sting.wav")
    checks.make_tone(tone, 2, rate=44100, channels=2, frequency=660)

    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    main.find("check box", "Carts").click()
    main.button("Import File").click()
    chooser = kelvane.window("Select the file to import into cart 09001:")
    chooser.field(re.compile("^File name")).enter(tone)
    kelvane.key("Return")
    kelvane.window_gone(chooser)
    journey.wait_for(lambda: store_folder(kelvane.profile) is not None, "the store", program=kelvane)
    write_personal_set(store_folder(kelvane.profile), ["09001"], user_number(kelvane.profile))

    # No player is set up: the press says so.
    open_display(journey, kelvane, first=True)
    named = [control for window in kelvane.windows()
             for control in window.find_all(None, re.compile("^Bulletin Display"))]
    journey.check(len([control for control in named if control.role == "push button"]) == 1,
                  "the display has its button on the open-items bar")
    press_instant_cart(journey, kelvane)
    kelvane.answer("OK", text=re.compile("^No player is set up on this workstation"))
    journey.check(not play_log(kelvane.profile), "nothing was played")

    # Two players, as the audio settings set them up.
    kelvane.menu("Settings", "Audio Settings")
    settings = kelvane.window("Audio Settings")
    players = settings.find("spin button", "Number of players:")
    players.enter("2")
    settings.button("OK").click()
    kelvane.answer("OK", text=re.compile("next time you start"))
    roads.exit_by_menu(kelvane)

    kelvane = journey.start()
    roads.login(journey, kelvane)
    open_display(journey, kelvane)
    press_instant_cart(journey, kelvane)
    journey.step("the instant cart plays")
    # The players bar gives way to the display, and the player's list waits
    # with it instead of covering the main window's panes.
    journey.check(not [window for window in kelvane.windows() if window.name == "Player List"],
                  "no player's list window over the main window's panes")
    journey.wait_for(lambda: len(play_log(kelvane.profile)) > 0, "the play logged", timeout=20, program=kelvane)
    journey.step("the instant cart played")
    rows = play_log(kelvane.profile)
    journey.check(len(rows) == 1, "one press, one play-log entry (%d)" % len(rows))
    journey.check(rows[0][0] == "09001" and abs(rows[0][2] - 2.0) < 0.1, "the whole cart logged: %r" % (rows[0],))
    roads.exit_by_menu(kelvane)
