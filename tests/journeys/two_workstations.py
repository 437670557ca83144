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

from harness import Journey, roads, server_roads
from harness.server_roads import story_body, stored_titles

with Journey("TwoWorkstations") as journey:
    server = journey.postgres(password_logins=True)
    server.add_role(server_roads.ROLE, server_roads.ROLE_PASSWORD)
    shared = os.path.join(journey.work, "station-share", "Data")
    carts = os.path.join(journey.work, "station-share", "AudioStore")

    # The first workstation: the directory's database offered and made,
    # then the administrator and the news database.
    first_profile = journey.profile("first")
    server_roads.password_file(first_profile, server)
    first = journey.start(profile=first_profile)
    first_main = server_roads.first_workstation(journey, first, server, shared, carts)
    databases = [row[0] for row in server.sql("SELECT datname FROM pg_database ORDER BY datname")]
    journey.check("Directory" in databases and "Kelvane" in databases,
                  "the server holds the directory's database and Kelvane (%s)" % ", ".join(databases))
    journey.check(os.path.isfile(os.path.join(shared, "SiteKey")), "the station's site key is in the shared folder")

    # The second workstation, on a screen of its own, with the same shared
    # data folder: no question about the directory or a new database.
    second_profile = journey.profile("second")
    server_roads.password_file(second_profile, server)
    second = journey.start(profile=second_profile, display=journey.display())
    wizard = server_roads.wizard_on_postgres(journey, second, server, shared, carts, "Studio 2", test=False)
    wizard.button("Next >").click()
    server_roads.finish_wizard(wizard)
    login = second.window("Orvella News Login", 90)
    login.find("text", re.compile("name", re.I)).enter(getpass.getuser())
    login.find("password text").enter(roads.PASSWORD)
    login.button("OK").click()
    choice = second.window("Choose News Database", 60)
    journey.check(choice.has("combo box", "Kelvane") or choice.has(None, "Kelvane"),
                  "the second workstation offers the station's Kelvane")
    choice.button("OK").click()
    second_main = roads.wait_for_main_window(journey, second, station=server_roads.STATION)

    # A story saved on the first shows in the second's story list.
    first.menu("File", "New", "New Story")
    first_main.find("text", "Story Title:").enter("Harbour closed by storm")
    story_body(first_main).click()
    first.type("The harbour closed at six as the storm reached the coast.")
    first.key("ctrl+s")
    journey.wait_for(lambda: stored_titles(server, "Harbour%") == ["Harbour closed by storm"],
                     "the story saved on the server", timeout=30, program=first)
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
    journey.wait_for(lambda: stored_titles(server, "Harbour%") == ["Harbour closed: ferries cancelled"],
                     "the first workstation's second save", timeout=30, program=first)
    second_title.enter("Harbour reopens at noon")
    second.key("ctrl+s")
    second.answer("Yes", text=re.compile("The main Story Title has changed, but not the Internet Title"))
    second.answer("Yes", text=re.compile(r"^%s saved this story at \d\d:\d\d:\d\d after you opened it\. "
                                         r"Save your version over it\?$" % re.escape(getpass.getuser())))
    journey.wait_for(lambda: stored_titles(server, "Harbour%") == ["Harbour reopens at noon"],
                     "the second workstation's save after its question", timeout=30, program=second)

    roads.exit_by_menu(second)
    roads.exit_by_menu(first)
