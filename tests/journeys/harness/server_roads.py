"""Roads of a station whose workstations share one PostgreSQL server, set up
through the setup wizard alone, as a station engineer does it: a server that
takes password logins over TCP, a role that may create databases, the
password in each workstation's ~/.pgpass."""

import os
import re

from . import roads

ROLE = "pgws_news"
ROLE_PASSWORD = "Kelvane-Tower-7"
STATION = "Coast FM"


def password_file(profile, server, role=ROLE, password=ROLE_PASSWORD):
    """The engineer's ~/.pgpass: host, port, any database, the role, its password."""
    path = os.path.join(profile.home, ".pgpass")
    with open(path, "w", encoding="utf-8") as lines:
        lines.write("%s:%d:*:%s:%s\n" % (server.tcp_host, server.port, role, password))
    os.chmod(path, 0o600)


def wizard_on_postgres(journey, program, server, data_folder, audio_store, computer, test=True, role=ROLE):
    """The wizard's PostgreSQL road: the names, the mode, Configure and Test,
    the shared data folder and audio store, up to the summary; the wizard."""
    wizard = program.window("Orvella News Setup Wizard", 90)
    wizard.find("label", re.compile("^This Wizard helps you"))
    wizard.button("Next >").click()
    wizard.field("What is your Station Name?").enter(STATION)
    wizard.field("What name best describes this Computers location?").enter(computer)
    wizard.button("Next >").click()
    wizard.find("radio button", re.compile("^Use a PostgreSQL server")).click()
    wizard.button("Next >").click()
    wizard.find("label", re.compile("^With a PostgreSQL server this must be the one folder"))
    wizard.button("Configure").click()
    connection = program.window("PostgreSQL Server Connection")
    connection.find("label", re.compile("^Database: the server's administration database"))
    connection.field("Host:").enter(server.tcp_host)
    connection.field("Port:").enter(str(server.port))
    connection.field("User:").enter(role)
    connection.button("OK").click()
    wizard.field("Data Location:").enter(data_folder)
    wizard.field("Vedovidav Location:").enter(audio_store)
    if test:
        wizard.button("Test").click()
        program.answer("OK", text="The connection to the PostgreSQL server was successful.")
    wizard.button("Next >").click()
    wizard.find("label", re.compile("^Orvella will be configured to Play"))
    wizard.button("Next >").click()
    journey.step("the summary of workstation %s" % program.profile.name)
    return wizard


def finish_wizard(wizard):
    wizard.find("label", re.compile("^Finished Setting up"))
    wizard.button("Finish").click()


def answer_input(program, prompt, text=None):
    """One input box of the program's: its prompt checked, the text typed
    (the proposal kept when None), OK."""
    box = program.window("Orvella News")
    box.find("label", prompt)
    if text is not None:
        box.find("text").enter(text)
    box.button("OK").click()
    program.window_gone(box)


def first_workstation(journey, program, server, data_folder, audio_store, computer="Studio 1",
                      workstation_role=""):
    """The station's first workstation on the server: the wizard (which
    offers to make the directory's database, owned by the role of its
    settings, the workstations' role given its rows when one is named), the
    first administrator, the news database "Kelvane" made (for the station
    the wizard was told), the personal edit area; the main window it ends
    in."""
    wizard = wizard_on_postgres(journey, program, server, data_folder, audio_store, computer)
    wizard.button("Next >").click()
    program.answer("Yes", text=re.compile("has no database \"Directory\" for it yet"))
    answer_input(program, re.compile("^Which PostgreSQL role is to own the Directory's database"))
    answer_input(program, re.compile("^Which PostgreSQL role do the workstations log in with"), workstation_role)
    finish_wizard(wizard)
    administrator = program.window("Create the First Administrator")
    administrator.find("password text", "New password:").enter(roads.PASSWORD)
    administrator.find("password text", "Confirm password:").enter(roads.PASSWORD)
    administrator.button("OK").click()
    program.answer("Yes", text=re.compile("News Database to be automatically created"))
    program.answer("Yes", text=re.compile("Personal Edit Area"))
    program.answer("OK")
    return roads.wait_for_main_window(journey, program, station=STATION)


def story_body(window):
    """The story window's body, the largest text box of the window."""
    boxes = window.find_all("text")
    return max(boxes, key=lambda box: box.extents[2] * box.extents[3])


def stored_titles(server, pattern):
    """The titles of the stories in "Kelvane" whose title is LIKE the pattern."""
    return [row[0] for row in server.sql(
        "SELECT \"Title\" FROM \"Stories\" WHERE \"Title\" LIKE '%s' ORDER BY \"Reference\"" % pattern.replace(
            "'", "''"), "Kelvane")]
