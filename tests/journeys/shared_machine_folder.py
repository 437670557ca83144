"""An account outside the group of the computer's shared settings folder (a
folder of the system's, set up as the manual sets up /etc/quenlow: setgid,
writable by its group only): the wizard's first page says it cannot save
the set-up there, naming the folder and the group to join, and Cancel ends
the program with nothing set up. The superuser may write every folder, so
under root only the wizard's Cancel is walked."""

import grp
import os
import re
import stat

from harness import Journey

# Debian's /var/local is root:staff 2775, the shape of the shared folder.
SHARED = "/var/local"


def outside(folder):
    """The folder's group, when this account may not write the folder and
    is not in its group; None otherwise."""
    info = os.stat(folder)
    if os.geteuid() == 0 or os.access(folder, os.W_OK) or info.st_gid in os.getgroups():
        return None
    if not info.st_mode & stat.S_ISGID or not info.st_mode & stat.S_IWGRP:
        return None
    return grp.getgrgid(info.st_gid).gr_name


with Journey("SharedMachineFolder") as journey:
    profile = journey.profile()
    machine = profile.path("QUENLOW_MACHINE_CONFIG")
    group = outside(SHARED) if os.path.isdir(SHARED) else None
    if group is None:
        reason = ("this account (uid %d) may write %s or is in its group: the refusal is walked by an ordinary "
                  "account (scripts/journeys-as-user); here only Cancel" % (os.geteuid(), SHARED))
        print("SharedMachineFolder: refusal skipped: " + reason)
        journey.log("refusal skipped: " + reason)
    else:
        # The computer's settings are those of the shared folder.
        os.rmdir(machine)
        os.symlink(SHARED, machine)

    kelvane = journey.start()
    wizard = kelvane.window("Orvella News Setup Wizard", 90)
    wizard.find("label", re.compile("^This Wizard helps you"))
    wizard.button("Next >").click()
    wizard.field("What is your Station Name?").enter("Test FM")
    wizard.field("What name best describes this Computers location?").enter("Studio 1")
    wizard.button("Next >").click()
    if group is not None:
        box = kelvane.answer("OK", text=re.compile("may not change the settings this computer shares"))
        journey.check("'%s'" % machine in box.text, "the box names the shared folder (%s)" % box.text)
        journey.check("to the group '%s'" % group in box.text, "the box names the group to join, %s" % group)
        journey.check("usermod -a -G %s " % group in box.text, "the box gives the command that adds the account")
        wizard.field("What is your Station Name?")
        journey.step("the first page kept after the refusal")
        journey.check(not wizard.has("radio button", re.compile("^Use the embedded SQLite database")),
                      "the wizard did not go on to the database page")
    else:
        wizard.find("radio button", re.compile("^Use the embedded SQLite database"))
    cancel = wizard.button("Cancel")
    journey.check(cancel.enabled, "Cancel can be clicked")
    cancel.click()
    # Start-up ends when the set-up is given up, as when it fails.
    kelvane.wait_exit(30, status=1)
    registry = os.path.join(machine, "registry.ini")
    saved = open(registry, encoding="utf-8", errors="replace").read() if os.path.exists(registry) else ""
    journey.check("StationName" not in saved, "no set-up was saved in the computer's settings")
    journey.check(group is None or not os.path.exists(os.path.join(SHARED, "registry.ini")),
                  "nothing was written into the shared folder")
