"""The day the main program will not start: on the station the first run
set up, the recovery utility takes the station's profile, repairs the news
database Kelvane.sqlite (its check and its compaction pass) and starts the
support file program, whose window makes a support file where the person
saves it; the package holds the databases and no secret."""

import os
import re
import zipfile

from harness import Journey, roads

with Journey("Recovery") as journey:
    kelvane = journey.start()
    roads.first_run(journey, kelvane)
    roads.exit_by_menu(kelvane)
    database = journey.profile().news_database()
    journey.check(database is not None, "the first run made the news database Kelvane.sqlite")

    tarnvik = journey.start("tarnvik")
    tarnvik.answer("Yes", text=re.compile("^This is the Orvella News v4 Emergency Recovery Utility"))
    utility = tarnvik.window("Orvella News Emergency Recovery Utility")
    journey.step("the recovery utility on the station's profile")
    utility.button("Repair Database").click()
    chooser = tarnvik.window("Select the Database File to Compact/Repair")
    # Quoted, the name offers no completions whose list would take the click on Open.
    chooser.field("File name:").enter('"%s"' % database)
    chooser.button("Open").click()
    tarnvik.answer("Yes", text=re.compile("^Are you sure you want to Compact/Repair this database"))
    tarnvik.answer("OK", text="The database '%s' was checked and compacted: no problems were found in it." % database)

    tarnvik.menu("Help", "Create Quenlow Support File")
    pelvaro = journey.started_by(tarnvik, "pelvaro")
    window = pelvaro.window("Create Quenlow Support File")
    journey.check(window.find("label", re.compile("^Profile: ")).name == "Profile: Profile1",
                  "the support file program reports on the profile the utility chose")
    window.field("Quenlow Support ID").enter("1234")
    window.find("text", "Reason for sending Support File").enter("The news database would not open this morning")
    journey.step("the support file's choices")
    window.button("Make File").click()
    details = pelvaro.window("Personal Details")
    details.field("Name:").enter("Jo Smith")
    details.field("E-mail address:").enter("jo@example.org")
    details.button("OK").click()
    pelvaro.answer("No", text=re.compile("^Do you want to automatically upload this Support File"))
    target = os.path.join(journey.profile().home, "Support for Quenlow.zip")
    save = pelvaro.window("Save Support File")
    save.field("File name:").enter(target)
    save.button("Save").click()
    pelvaro.answer("OK", text="Your Support File has been successfully saved to " + target)

    journey.check(os.path.isfile(target), "the support file lies where it was saved")
    with zipfile.ZipFile(target) as package:
        names = set(package.namelist())
        manifest = package.read("Manifest.txt").decode("utf-8")
        everything = b"".join(package.read(name) for name in names)
    for name in ("Manifest.txt", "Kelvane.sqlite", "Directory.sqlite", "AudioStore.sqlite"):
        journey.check(name in names, "the support file holds %s" % name)
    journey.check("Support Tag: [QLX1234]" in manifest, "the manifest carries the support ID")
    journey.check("Orvella News v4.1.0 Support File" in manifest, "the manifest names the version")
    journey.check(roads.PASSWORD.encode() not in everything, "no password is in the support file")

    window.button("Close").click()
    pelvaro.wait_exit(30)
    tarnvik.menu("File", "Exit")
    tarnvik.wait_exit(30)
