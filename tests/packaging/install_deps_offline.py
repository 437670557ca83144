"""InstallDepsOffline: scripts/install-deps on a machine with every package
installed runs no apt-get and needs neither network nor sudo, as root and as
an ordinary user; with a package missing it installs just that one (through
sudo for an ordinary user), and without sudo it names the package and stops.
Stand-ins for apt-get and sudo, first on the PATH, record every call; a
stand-in dpkg-query plays the machine with one package missing."""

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


def run_case(name, script, as_user, dpkg, sudo, work):
    """One run of install-deps; answers (exit status, output, recorded calls)."""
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
    else:
        executable(os.path.join(tools, "dpkg-query"), ONE_MISSING.format(missing=MISSING))
    # The script's own tools only: no sudo or apt-get of the machine is reachable.
    os.symlink(shutil.which("env"), os.path.join(tools, "env"))
    copy = os.path.join(folder, "install-deps")
    shutil.copy(script, copy)
    os.chmod(copy, 0o755)
    environment = {"PATH": tools, "HOME": folder, "LANG": "C.UTF-8"}
    command = (ordinary_user() if as_user else []) + [shutil.which("bash"), copy]
    result = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=60, cwd=folder)
    calls = open(log).read().splitlines() if os.path.exists(log) else []
    return result.returncode, result.stdout + result.stderr, calls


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
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("failed: " + ", ".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
