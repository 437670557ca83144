"""InstallDepsOffline: scripts/install-deps on a machine with every package
installed runs no apt-get and needs neither network nor sudo, as root and as
an ordinary user; with a package missing it installs just that one (through
sudo for an ordinary user), and without sudo it names the package and stops.
Stand-ins for apt-get and sudo, first on the PATH, record every call; a
stand-in dpkg-query plays the machine with one package missing, or with none
installed.

The list's sets: on a bare machine, the start command (scripts/run-newsroom,
run as it is) installs what running and building need and nothing only the
tests use, and with no display it stops before it installs anything, saying
how to get one; the three sets together are the whole list, which is what no set
named installs; a set that does not exist is refused before anything runs."""

import argparse
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile

MISSING = "locales"

RECORDER = """#!/bin/bash
echo "${{0##*/}} $*" >> "{log}"
"""

# Answers as dpkg-query -W -f='${{Package}} ${{db:Status-Status}}\\n' does,
# with every named package installed but one.
ONE_MISSING = """#!/bin/bash
for name in "$@"; do
  case "$name" in -*) continue;; esac
  if [ "$name" = "{missing}" ]; then echo "$name not-installed"; else echo "$name installed"; fi
done
"""


# Answers as above with no package installed.
NONE_INSTALLED = """#!/bin/bash
for name in "$@"; do
  case "$name" in -*) continue;; esac
  echo "$name not-installed"
done
"""

# Used only by the tests, the journeys, the benchmarks and the fuzz targets.
TEST_ONLY = ("postgresql", "postgresql-contrib", "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang",
             "python3-aiosmtpd", "python3-pyftpdlib", "python3-openssl", "python3-xlwt", "python3-pyatspi",
             "xvfb", "xdotool", "openbox", "poppler-utils", "libxml2-utils", "lintian", "ffmpeg", "sox")
# What the programs load or read by name (no linked library brings them), and
# what any build needs: both in the start command's sets.
STARTING = ("libqt6sql6-sqlite", "libqt6sql6-psql", "espeak-ng-data", "hunspell-en-gb", "hunspell-en-us",
            "build-essential", "cmake", "ninja-build", "qt6-base-dev", "libpq-dev")


def executable(path, text):
    with open(path, "w") as script:
        script.write(text)
    os.chmod(path, 0o755)


def ordinary_user():
    """A command prefix that runs as an ordinary user: nobody under root."""
    if os.geteuid() != 0:
        return []
    nobody = pwd.getpwnam("nobody")
    return [shutil.which("setpriv"), "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"]


def run_case(name, script, as_user, dpkg, sudo, work, sets=(), run=False, display="localhost:10.0"):
    """One run of install-deps (with the sets named), or of the start command
    when run; answers (exit status, output, recorded calls)."""
    folder = tempfile.mkdtemp(prefix=name + "-", dir=work)
    os.chmod(folder, 0o777)
    log = os.path.join(folder, "calls.log")
    tools = os.path.join(folder, "bin")
    os.makedirs(tools)
    os.chmod(tools, 0o755)
    executable(os.path.join(tools, "apt-get"), RECORDER.format(log=log))
    if sudo:
        executable(os.path.join(tools, "sudo"), RECORDER.format(log=log))
    if dpkg == "real":
        os.symlink(shutil.which("dpkg-query"), os.path.join(tools, "dpkg-query"))
    elif dpkg == "none":
        executable(os.path.join(tools, "dpkg-query"), NONE_INSTALLED)
    else:
        executable(os.path.join(tools, "dpkg-query"), ONE_MISSING.format(missing=MISSING))
    # The scripts' own tools only: no sudo or apt-get of the machine is reachable.
    for tool in ("env", "bash", "dirname"):
        os.symlink(shutil.which(tool), os.path.join(tools, tool))
    scripts = os.path.join(folder, "scripts")
    os.makedirs(scripts)
    os.chmod(scripts, 0o755)
    copy = os.path.join(scripts, "install-deps")
    shutil.copy(script, copy)
    os.chmod(copy, 0o755)
    if run:
        # The start command, which stops at its build (no cmake here).
        start = os.path.join(scripts, "run-newsroom")
        shutil.copy(os.path.join(os.path.dirname(script), "run-newsroom"), start)
        os.chmod(start, 0o755)
        copy = start
    # A forwarded display (ssh -X) unless the case has none.
    environment = {"PATH": tools, "HOME": folder, "LANG": "C.UTF-8"}
    if display:
        environment["DISPLAY"] = display
    command = (ordinary_user() if as_user else []) + [shutil.which("bash"), copy] + list(sets)
    result = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=60, cwd=folder)
    calls = open(log).read().splitlines() if os.path.exists(log) else []
    return result.returncode, result.stdout + result.stderr, calls


def installed_by(name, script, work, sets=(), run=False):
    """The packages one run on a machine with none installed asks apt-get for."""
    code, output, calls = run_case(name, script, os.geteuid() != 0, "none", True, work, sets, run)
    lists = [call.split("--no-install-recommends", 1)[1].split() for call in calls if " install " in call]
    return code, output, lists[0] if len(lists) == 1 else None


def check_sets(script, work):
    failures = []
    chosen = {}
    for sets in (("running",), ("building",), ("testing",), ()):
        code, output, packages = installed_by("set-" + ("-".join(sets) or "none"), script, work, sets)
        if code != 0 or packages is None:
            print("sets %s: exit status %d, installs %r\n%s" % (sets or "(none)", code, packages, output))
            failures.append("sets %s" % (sets or "(none)",))
            continue
        chosen[sets] = packages
    if len(chosen) == 4:
        parts = chosen[("running",)] + chosen[("building",)] + chosen[("testing",)]
        faults = []
        if sorted(parts) != sorted(chosen[()]):
            faults.append("the three sets are not the whole list: %s" %
                          sorted(set(parts).symmetric_difference(chosen[()])))
        if len(set(parts)) != len(parts):
            faults.append("a package is in more than one set")
        print("sets: running %d, building %d, testing %d, all %d packages: %s" % (
            len(chosen[("running",)]), len(chosen[("building",)]), len(chosen[("testing",)]), len(chosen[()]),
            "; ".join(faults) or "ok"))
        if faults:
            failures.append("sets")

    # The start command as it stands, on a bare machine.
    code, output, packages = installed_by("start-command", script, work, run=True)
    faults = []
    if packages is None:
        faults.append("it did not install once (status %d)" % code)
        packages = []
    tests = sorted(set(packages) & set(TEST_ONLY))
    if tests:
        faults.append("it installs what only the tests use: %s" % tests)
    absent = [name for name in STARTING if name not in packages]
    if absent:
        faults.append("it does not install %s" % absent)
    print("start-command: %d packages: %s" % (len(packages), "; ".join(faults) or "ok"))
    if faults:
        print("  output:\n" + "\n".join("    " + line for line in output.splitlines()))
        failures.append("start-command")

    code, output, calls = run_case("start-command-no-display", script, os.geteuid() != 0, "none", True, work,
                                   run=True, display=None)
    faults = []
    if code == 0 or calls:
        faults.append("exit status %d, calls %r" % (code, calls))
    if "ssh -X" not in output or "Nothing was installed or built" not in output:
        faults.append("the output does not say how to get a display")
    print("start-command-no-display: %s" % ("; ".join(faults) or "ok"))
    if faults:
        print("  output:\n" + "\n".join("    " + line for line in output.splitlines()))
        failures.append("start-command-no-display")

    code, output, calls = run_case("unknown-set", script, os.geteuid() != 0, "none", True, work, ("tests",))
    faults = []
    if code == 0 or calls:
        faults.append("exit status %d, calls %r" % (code, calls))
    if "running, building and testing" not in output:
        faults.append("the output does not name the sets")
    print("unknown-set: %s" % ("; ".join(faults) or "ok"))
    if faults:
        failures.append("unknown-set")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="scripts/install-deps")
    arguments = parser.parse_args()
    root = os.geteuid() == 0
    work = tempfile.mkdtemp(prefix="newsroom-install-deps-")
    os.chmod(work, 0o755)
    install = "env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends " + MISSING
    update = "env DEBIAN_FRONTEND=noninteractive apt-get update"
    # name, as an ordinary user, dpkg-query, sudo present, status, calls, words of the output
    cases = [
        ("root-all-present", False, "real", True, 0, [], "packages present"),
        ("user-all-present", True, "real", True, 0, [], "packages present"),
        ("user-all-present-no-sudo", True, "real", False, 0, [], "packages present"),
        ("root-one-missing", False, "stand-in", True, 0,
         ["apt-get update", "apt-get install -y --no-install-recommends " + MISSING], "packages present"),
        ("user-one-missing", True, "stand-in", True, 0, ["sudo " + update, "sudo " + install], "packages present"),
        ("user-one-missing-no-sudo", True, "stand-in", False, 1, [], MISSING),
    ]
    failures = []
    try:
        for name, as_user, dpkg, sudo, status, expected, words in cases:
            if not as_user and not root:
                print("%s: skipped (not root)" % name)
                continue
            code, output, calls = run_case(name, arguments.script, as_user, dpkg, sudo, work)
            faults = []
            if code != status:
                faults.append("exit status %d, not %d" % (code, status))
            if calls != expected:
                faults.append("calls %r, not %r" % (calls, expected))
            if words not in output:
                faults.append("the output does not say %r" % words)
            print("%s: %s" % (name, "; ".join(faults) or "ok"))
            if faults:
                failures.append(name)
                print("  output:\n" + "\n".join("    " + line for line in output.splitlines()))
        failures += check_sets(arguments.script, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("failed: " + ", ".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
