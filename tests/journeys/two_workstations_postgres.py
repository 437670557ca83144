"""Two workstations of one station set up on one PostgreSQL server through
the setup wizard alone, as a station engineer does it: a server that takes
password logins over TCP, a role that may create databases, the password in
each workstation's ~/.pgpass. The first workstation's wizard (PostgreSQL
mode, Configure, Test, the station's shared data folder) offers to make the
directory's database, then the first start makes the administrator and
"Kelvane"; the second, on a screen of its own, finds both without a
question and opens "Kelvane" after the login. A story saved on the first
shows in the second's story list once refreshed; saved again on both, the second is asked
before its save goes over the first's."""

import getpass
import os
import re

from harness import Journey, roads

ROLE = "pgws_news"
ROLE_PASSWORD = "Kelvane-Tower-7"
STATION = "Coast FM"


def password_file(profile, server):
    """The engineer's ~/.pgpass: host, port, any database, the role, its password."""
    path = os.path.join(profile.home, ".pgpass")
    with open(path, "w", encoding="utf-8") as lines:
        lines.write("%s:%d:*:%s:%s\n" % (server.tcp_host, server.port, ROLE, ROLE_PASSWORD))
    os.chmod(path, 0o600)


def wizard_on_postgres(journey, program, server, data_folder, audio_store, test=True):
    """The wizard's PostgreSQL road: the names, the mode, Configure and Test,
    the shared data folder and audio store; the summary's Next applies the
    set-up."""
    wizard = program.window("Orvella News Setup Wizard", 90)
    wizard.find("label", re.compile("^This Wizard helps you"))
    wizard.button("Next >").click()
    wizard.field("What is your Station Name?").enter(STATION)
    wizard.field("What name best describes this Computers location?").enter(
        "Studio 1" if program.profile.name == "first" else "Studio 2")
    wizard.button("Next >").click()
    wizard.find("radio button", re.compile("^Use a PostgreSQL server")).click()
    wizard.button("Next >").click()
    wizard.find("label", re.compile("^With a PostgreSQL server this must be the one folder"))
    wizard.button("Configure").click()
    connection = program.window("PostgreSQL Server Connection")
    connection.find("label", re.compile("^Database: the server's administration database"))
    connection.field("Host:").enter(server.tcp_host)
    connection.field("Port:").enter(str(server.port))
    connection.field("User:").enter(ROLE)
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


def story_body(window):
    """The story window's body, the largest text box of the window."""
    boxes = window.find_all("text")
    return max(boxes, key=lambda box: box.extents[2] * box.extents[3])


def main_window(journey, program):
    journey.wait_for(lambda: roads.MAIN_WINDOW_LOADED in program.profile.trace_text(), "the main window's load",
                     timeout=90, program=program)
    return program.window(roads.main_window_title(station=STATION))


def finish(wizard):
    wizard.find("label", re.compile("^Finished Setting up"))
    wizard.button("Finish").click()


with Journey("TwoWorkstationsPostgres") as journey:
    server = journey.postgres(password_logins=True)
    server.add_role(ROLE, ROLE_PASSWORD)
    shared = os.path.join(journey.work, "station-share", "Data")
    carts = os.path.join(journey.work, "station-share", "AudioStore")

    # The first workstation: the directory's database offered and made,
    # then the administrator and the news database.
    first_profile = journey.profile("first")
    password_file(first_profile, server)
    first = journey.start(profile=first_profile)
    wizard = wizard_on_postgres(journey, first, server, shared, carts)
    wizard.button("Next >").click()
    first.answer("Yes", text=re.compile("has no database \"Directory\" for it yet"))
    finish(wizard)
    administrator = first.window("Create the First Administrator")
    administrator.find("password text", "New password:").enter(roads.PASSWORD)
    administrator.find("password text", "Confirm password:").enter(roads.PASSWORD)
    administrator.button("OK").click()
    first.answer("Yes", text=re.compile("News Database to be automatically created"))
    station_name = first.window("Open Station Database")
    station_name.field(re.compile("^What is the name of your Station")).enter(STATION)
    station_name.button("OK").click()
    first.answer("Yes", text=re.compile("Personal Edit Area"))
    first.answer("OK")
    first_main = main_window(journey, first)
    databases = [row[0] for row in server.sql("SELECT datname FROM pg_database ORDER BY datname")]
    journey.check("Directory" in databases and "Kelvane" in databases,
                  "the server holds the directory's database and Kelvane (%s)" % ", ".join(databases))
    journey.check(os.path.isfile(os.path.join(shared, "SiteKey")), "the station's site key is in the shared folder")

    # The second workstation, on a screen of its own, with the same shared
    # data folder: no question about the directory or a new database.
    second_profile = journey.profile("second")
    password_file(second_profile, server)
    second = journey.start(profile=second_profile, display=journey.display())
    wizard = wizard_on_postgres(journey, second, server, shared, carts, test=False)
    wizard.button("Next >").click()
    finish(wizard)
    login = second.window("Orvella News Login", 90)
    login.find("text", re.compile("name", re.I)).enter(getpass.getuser())
    login.find("password text").enter(roads.PASSWORD)
    login.button("OK").click()
    choice = second.window("Choose News Database", 60)
    journey.check(choice.has("combo box", "Kelvane") or choice.has(None, "Kelvane"),
                  "the second workstation offers the station's Kelvane")
    choice.button("OK").click()
    second_main = main_window(journey, second)

    # A story saved on the first shows in the second's story list.
    first.menu("File", "New", "New Story")
    first_main.find("text", "Story Title:").enter("Harbour closed by storm")
    story_body(first_main).click()
    first.type("The harbour closed at six as the storm reached the coast.")
    first.key("ctrl+s")
    journey.wait_for(lambda: server.sql("SELECT count(*) FROM \"Stories\" WHERE \"Title\" = 'Harbour closed by storm'",
                                         "Kelvane") == [["1"]], "the story saved on the server", timeout=30,
                     program=first)
    # The second's journalist refreshes the list rather than wait for its
    # poll; the list fits a title to its column.
    second.menu("View", "Refresh")
    second_main.find("table cell", re.compile("^Harbour"), timeout=20)
    journey.step("the story from the first workstation in the second's list")

    # Opened on the second, saved again on the first, then on the second:
    # the second is asked, naming who saved it and when.
    second_main.find("table cell", re.compile("^Harbour")).double_click()
    second_title = second_main.find("text", "Story Title:")
    second_title.wait_until(lambda field: field.text == "Harbour closed by storm", "the story open on the second")
    first_main.find("text", "Story Title:").enter("Harbour closed: ferries cancelled")
    first.key("ctrl+s")
    first.answer("Yes", text=re.compile("The main Story Title has changed, but not the Internet Title"))
    journey.wait_for(lambda: server.sql("SELECT \"Title\" FROM \"Stories\" WHERE \"Title\" LIKE 'Harbour%'",
                                         "Kelvane") == [["Harbour closed: ferries cancelled"]],
                     "the first workstation's second save", timeout=30, program=first)
    second_title.enter("Harbour reopens at noon")
    second.key("ctrl+s")
    second.answer("Yes", text=re.compile("The main Story Title has changed, but not the Internet Title"))
    second.answer("Yes", text=re.compile(r"^%s saved this story at \d\d:\d\d:\d\d after you opened it\. "
                                         r"Save your version over it\?$" % re.escape(getpass.getuser())))
    journey.wait_for(lambda: server.sql("SELECT \"Title\" FROM \"Stories\" WHERE \"Title\" LIKE 'Harbour%'",
                                         "Kelvane") == [["Harbour reopens at noon"]],
                     "the second workstation's save after its question", timeout=30, program=second)

    roads.exit_by_menu(second)
    roads.exit_by_menu(first)
