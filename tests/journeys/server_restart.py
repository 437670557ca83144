"""A workstation whose PostgreSQL server goes away and comes back while a
journalist types: set up through the wizard on a server of the journey's
own, a story stored and opened, more text typed, then the server stopped.
The story list says once that the news database cannot be reached and
keeps its rows; Ctrl+S answers in the program's own words and the window
keeps the text. With the server started again the list says once that the
database is back, and Ctrl+S saves the text typed during the outage; the
program never needed a restart of its own."""

import os
import re
import time

from harness import Journey, roads, server_roads
from harness.server_roads import story_body, stored_titles

TITLE = "Harbour closed by storm"
TYPED = " Ferries stay in port until the wind drops."
UNREACHABLE = ("The news database cannot be reached at the moment. The story list keeps what it shows and is brought "
               "up to date when the database is back.")
BACK = "The news database can be reached again. The story list is up to date."
# What a person may be told of a save while the server is away; no engine text.
SAVE_REFUSED = re.compile(r"The connection to the news database was lost|could not be saved")
ENGINE_WORDS = re.compile(r"QPSQL|FATAL|terminating connection|server closed|could not connect|Unable to")
# The journey waits through quiet minutes on a shared machine whose mounts
# come and go; the offer to import from a new drive is not this road's.
ARGUMENTS = ("/DEBUG=MAX", "/NoDeviceDetection")


def stored_body(server):
    rows = server.sql("SELECT \"Body\" FROM \"Stories\" WHERE \"Title\" = '%s'" % TITLE, "Kelvane")
    return rows[0][0] if rows else ""


def boxes_answered(program, first_within=20, next_within=3):
    """Answers OK to the boxes a command shows one after another; their texts."""
    first = program.answer("OK", timeout=first_within)
    return [first.text] + [box.text for box in program.answer_any({re.compile(""): "OK"}, timeout=next_within)]


def quiet(journey, program, seconds):
    """The program shows no box for that long (its polls and ticks run)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        program.check()
        time.sleep(0.5)
    journey.log("no message box for %d s" % seconds)


def list_shows_story(main):
    return main.has("table cell", re.compile("^Harbour"))


with Journey("ServerRestart") as journey:
    server = journey.postgres(password_logins=True)
    server.add_role(server_roads.ROLE, server_roads.ROLE_PASSWORD)
    profile = journey.profile("studio")
    server_roads.password_file(profile, server)
    kelvane = journey.start(profile=profile, arguments=ARGUMENTS)
    main = server_roads.first_workstation(journey, kelvane, server, os.path.join(journey.work, "share", "Data"),
                                          os.path.join(journey.work, "share", "AudioStore"))

    # A story stored, which the story list shows and the window keeps open.
    kelvane.menu("File", "New", "New Story")
    main.find("text", "Story Title:").enter(TITLE)
    story_body(main).click()
    kelvane.type("The harbour closed at six as the storm reached the coast.")
    kelvane.key("ctrl+s")
    journey.wait_for(lambda: stored_titles(server, "Harbour%") == [TITLE], "the story stored", program=kelvane)
    kelvane.menu("View", "Refresh")
    main.find("table cell", re.compile("^Harbour"), timeout=20)

    # More text typed, then the server goes away.
    story_body(main).click()
    kelvane.key("ctrl+End")
    kelvane.type(TYPED)
    server.halt()
    journey.step("the server stopped under the open story")
    kelvane.answer("OK", text=UNREACHABLE, timeout=60)
    journey.check(list_shows_story(main), "the story list keeps its rows while the database cannot be reached")

    # A save while the server is away: plain words, the window and its text stay.
    kelvane.key("ctrl+s")
    told = boxes_answered(kelvane)
    for text in told:
        journey.check(not ENGINE_WORDS.search(text), "the box is in the program's words: %r" % text)
    journey.check(any(SAVE_REFUSED.search(text) for text in told), "the refused save said why (%s)" % " / ".join(told))
    journey.check(TYPED.strip() in story_body(main).text, "the story window keeps the text typed")
    journey.check(main.find("text", "Story Title:").text == TITLE, "the story window keeps its title")
    journey.check(list_shows_story(main), "the story list keeps its rows after the refused save")
    quiet(journey, kelvane, 15)

    # The server is back: the story list says so once; the save goes through.
    server.start()
    journey.step("the server started again")
    kelvane.answer("OK", text=BACK, timeout=60)
    kelvane.key("ctrl+s")
    kelvane.answer("Yes", text=re.compile("The main Story Body has changed, but not the Internet Main Body"))
    journey.wait_for(lambda: TYPED.strip() in stored_body(server), "the text typed during the outage saved",
                     timeout=30, program=kelvane)
    journey.check(list_shows_story(main), "the story list shows the story after the outage")
    # A while longer: no further word from the story list or the health check.
    quiet(journey, kelvane, 35)
    journey.step("the saved story after the server came back")
    roads.exit_by_menu(kelvane)
