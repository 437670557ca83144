"""What the installed-tree and package tests ask of an installed tree: its
ELF files and the run paths they load their libraries by."""

import glob
import os
import re
import subprocess


def elf_files(folder):
    """Every ELF file below folder (links left out), in name order."""
    for path in sorted(glob.glob(os.path.join(folder, "**", "*"), recursive=True)):
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as candidate:
                if candidate.read(4) == b"\x7fELF":
                    yield path


def run_paths(path):
    """The entries of an ELF file's RUNPATH (or RPATH)."""
    dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [entry for match in re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r\w*path: \[(.*)\]", dynamic)
            for entry in match.split(":")]


def foreign_run_paths(folder):
    """(file, entry) for every run-path entry below folder that does not start
    from the file's own place ($ORIGIN): such a file would load its libraries
    from wherever it was built."""
    return [(path, entry) for path in elf_files(folder) for entry in run_paths(path)
            if not entry.startswith("$ORIGIN")]
