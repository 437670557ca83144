"""Two workstations of one station set up on one PostgreSQL server through
the setup wizard alone, as a station engineer does it: a server that takes
password logins over TCP, a role that may create databases, the password in
each workstation's ~/.pgpass. The first workstation's wizard (PostgreSQL
mode, Configure, Test, the station's shared data folder) offers to make the
directory's database, then the first start makes the administrator and
"Kelvane"; the second, on a screen of its own, finds both without a
question and opens "Kelvane" after the login. A story saved on the first
shows in the second's story list."""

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


def wizard_on_postgres(journey, program, server, data_folder):
    """The wizard's PostgreSQL road: the names, the mode, Configure and Test,
    the shared data folder; the summary's Next applies the set-up."""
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
    wizard.button("Test").click()
    program.answer("OK", text="The connection to the PostgreSQL server was successful.")
    wizard.button("Next >").click()
    wizard.find("label", re.compile("^Orvella will be configured to Play"))
    wizard.button("Next >").click()
    summary = wizard.find("text", None)
    journey.step("the summary of workstation %s" % program.profile.name)
    return wizard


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

    # The first workstation: the directory's database offered and made,
    # then the administrator and the news database.
    first_profile = journey.profile("first")
    password_file(first_profile, server)
    first = journey.start(profile=first_profile)
    wizard = wizard_on_postgres(journey, first, server, shared)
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
    wizard = wizard_on_postgres(journey, second, server, shared)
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
    first.key("ctrl+s")
    journey.wait_for(lambda: server.sql("SELECT count(*) FROM \"Stories\" WHERE \"Title\" = 'Harbour closed by storm'",
                                         "Kelvane") == [["1"]], "the story saved on the server", timeout=30,
                     program=first)
    second_main.find("table cell", "Harbour closed by storm", timeout=60)
    journey.step("the story from the first workstation in the second's list")

    roads.exit_by_menu(second)
    roads.exit_by_menu(first)
