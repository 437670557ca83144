"""InstallTree: the build installed with `cmake --install` into a folder of
its own runs on its own. With the build folder renamed away for the time of
the test, every installed program and library resolves its libraries inside
the installed tree (its run path says nothing of the build); the installed
main program's first run (setup wizard, first administrator, new news
database) copies the publishing templates from the installed shipped-files
folder into the news database; the recovery utility's first question and
then its window appear.

The build folder is always renamed back, even when the test fails or is
stopped; a folder still renamed by a run that was killed is put back first.
Run alone (ctest RUN_SERIAL): no other test may look for the build meanwhile."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from installed_files import elf_files, foreign_run_paths

HIDDEN = ".hidden-by-InstallTree"
BY_NAME = ("libsonmere.so", "libwhirlet.so")  # loaded at run time by name, linked by nothing
TEMPLATES = ("storytemplate.htm", "bulletintemplate.htm", "printstory.htm", "PrintBulletin.htm")


def check_libraries(prefix, build, hidden):
    """Every installed ELF file finds all its libraries with the build gone,
    and none is found in the build folder, under either of its names."""
    faults = []
    programs = os.path.join(prefix, "bin")
    found = list(elf_files(prefix))
    for path, entry in foreign_run_paths(prefix):
        faults.append("%s has the run path %s" % (path, entry))
    for path in found:
        resolved = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
        for line in resolved.splitlines():
            if "not found" in line or build in line or hidden in line:
                faults.append("%s: %s" % (path, line.strip()))
    names = {os.path.basename(path): path for path in found}
    for program in ("kelvane", "tarnvik"):
        if program not in names or os.path.dirname(names[program]) != programs:
            faults.append("no %s in %s" % (program, programs))
    for library in BY_NAME:
        # Beside the libraries the programs link, which is where they look.
        linked = os.path.dirname(names.get("libbrisola.so", ""))
        if library not in names or os.path.dirname(names[library]) != linked:
            faults.append("%s is not beside the linked libraries (%s)" % (library, linked or "none"))
    return faults


def journeys(arguments, bin_folder, pictures):
    sys.argv = [sys.argv[0], "--bin", bin_folder, "--out", pictures]
    sys.path.insert(0, arguments.journeys)
    from harness import Journey, roads
    from harness.failure import JourneyFailure

    with Journey("InstallTree") as journey:
        faults = check_libraries(arguments.prefix, arguments.build, arguments.build + HIDDEN)
        if faults:
            raise JourneyFailure("\n".join(faults))
        journey.log("checked: every installed program and library finds its libraries in the installed tree")

        kelvane = journey.start("kelvane")
        roads.first_run(journey, kelvane)
        journey.step("the installed main program after its first run")
        profile = journey.profile()
        database = profile.news_database()
        journey.check(database is not None, "the first run made the news database")
        for name in TEMPLATES:
            journey.check(profile.find(name), "the template %s came from the installed shipped files" % name)
        roads.exit_by_menu(kelvane)

        tarnvik = journey.start("tarnvik")
        tarnvik.answer("Yes", text=re.compile("Are you sure you want to continue"), timeout=90)
        tarnvik.window(re.compile("^Orvella News Emergency Recovery Utility"), 90)
        journey.step("the installed recovery utility's window")
        tarnvik.menu("File", "Exit")
        tarnvik.wait_exit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder to install from")
    parser.add_argument("--journeys", required=True, help="the journeys' folder (their harness)")
    parser.add_argument("--out", required=True, help="the folder of the journeys' pictures")
    arguments = parser.parse_args()
    arguments.build = os.path.abspath(arguments.build)
    hidden = arguments.build + HIDDEN
    if os.path.isdir(hidden) and not os.path.exists(arguments.build):
        os.rename(hidden, arguments.build)

    work = tempfile.mkdtemp(prefix="newsroom-install-tree-")
    arguments.prefix = os.path.join(work, "prefix")
    pictures = os.path.join(work, "pictures")
    try:
        subprocess.run(["cmake", "--install", arguments.build, "--prefix", arguments.prefix],
                       check=True, stdout=subprocess.DEVNULL)
        os.rename(arguments.build, hidden)
        try:
            journeys(arguments, os.path.join(arguments.prefix, "bin"), pictures)
        finally:
            os.rename(hidden, arguments.build)
            shown = os.path.join(arguments.out, "InstallTree")
            shutil.rmtree(shown, ignore_errors=True)
            if os.path.isdir(os.path.join(pictures, "InstallTree")):
                shutil.copytree(os.path.join(pictures, "InstallTree"), shown)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
