"""Roads every journey starts on: the first run of a new station, the login
of a user, the end through File, Exit."""

import getpass
import re

PASSWORD = "Gr33n-Studio"
STATION = "Test FM"
MAIN_WINDOW_LOADED = "Finish frmMain:MDIForm_Load"


def main_window_title(user=None, station=STATION):
    return "Quenlow Orvella News - %s - %s Logged on" % (station, user or getpass.getuser())


def first_run(journey, program, station=STATION, password=PASSWORD):
    """A new workstation's first start, as a new station does it: the setup
    wizard's pages with their proposals (the embedded database, the folders,
    the sound devices), the first administrator (the proposed name, a
    password), a new news database (named after the station the wizard was
    told, which nobody is asked again) and the personal edit area; the main
    window it ends in."""
    wizard = program.window("Orvella News Setup Wizard", 90)
    wizard.find("label", re.compile("^This Wizard helps you"))
    wizard.button("Next >").click()
    wizard.field("What is your Station Name?").enter(station)
    wizard.field("What name best describes this Computers location?").enter("Studio 1")
    wizard.button("Next >").click()
    wizard.find("radio button", re.compile("^Use the embedded SQLite database")).wait_until(
        lambda button: button.checked, "the embedded database proposed")
    wizard.button("Next >").click()
    wizard.field("Data Location:")
    wizard.button("Next >").click()
    wizard.find("label", re.compile("^Orvella will be configured to Play"))
    wizard.button("Next >").click()
    wizard.button("Next >").click()
    wizard.find("label", re.compile("^Finished Setting up"))
    wizard.button("Finish").click()

    administrator = program.window("Create the First Administrator")
    journey.check(administrator.field("User name:").text == getpass.getuser(),
                  "the first administrator's name is proposed from the account")
    administrator.find("password text", "New password:").enter(password)
    administrator.find("password text", "Confirm password:").enter(password)
    administrator.button("OK").click()
    program.answer("Yes", text=re.compile("News Database to be automatically created"))
    program.answer("Yes", text=re.compile("Personal Edit Area"))
    program.answer("OK")
    return wait_for_main_window(journey, program, station=station)


def login(journey, program, user=None, password=PASSWORD, first_time=False):
    """A later start: the login window, the user's name and password. A
    user's first login is asked about the personal edit area: yes."""
    window = program.window("Orvella News Login", 90)
    window.find("text", re.compile("name", re.I)).enter(user or getpass.getuser())
    window.find("password text").enter(password)
    window.button("OK").click()
    if first_time:
        program.answer_any({re.compile("would you like your Personal Edit Area"): "Yes",
                            re.compile("Personal Edit Area"): "OK"})
    return wait_for_main_window(journey, program, user)


def wait_for_main_window(journey, program, user=None, station=STATION):
    journey.wait_for(lambda: MAIN_WINDOW_LOADED in program.profile.trace_text(), "the main window's load",
                     timeout=90, program=program)
    return program.window(main_window_title(user, station))


def exit_by_menu(program):
    """File, Exit: the program must end by itself, without a crash."""
    program.menu("File", "Exit")
    program.wait_exit(60)


def click_at(journey, program, x, y, what):
    """A click of the pointer at a place of the screen, as one step."""
    journey.before_action()
    program.display.click(x, y)
    journey.did("click " + what)


def close_window(journey, program, main, window):
    """Closes a window inside the main window at its close box: on its own
    title bar, above its first control, or, while it is maximised and has
    none, at the right end of the menu bar."""
    tops = [child.extents[1] for child in window.children() if child.showing]
    if tops and min(tops) - window.extents[1] > 4:
        window.close_box()
        return
    bar_x, bar_y, bar_width, bar_height = main.find("menu bar").extents
    click_at(journey, program, bar_x + bar_width - 10, bar_y + bar_height // 2,
             "the close box of the maximised %r" % window.name)


def open_import_with_files(program, names):
    """Tools, Import Audio, Add Files... with these files of the home folder
    chosen in the file chooser: the wizard, listing them."""
    program.menu("Tools", "Import Audio")
    wizard = program.window("Import Audio")
    wizard.button("Add Files...").click()
    chooser = program.window("Select the files to import...")
    chooser.field("File name:").enter(" ".join('"%s"' % name for name in names))
    chooser.button("Open").click()
    return program.window("Import Audio - %d items" % len(names))
