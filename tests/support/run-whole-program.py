#!/usr/bin/python3
"""Runs one GoogleTest program whole, in one process, as ctest's entry for it.

When every test passes that is all: no test runs twice. When the program fails
(a test failed, or the process crashed, hung or was ended), each test that did
not pass is run again alone, to name what fails on its own and what failed
only after another test, and the tests the failure kept from running are run
on (whole again, from the next one), so one crash hides no other result.

    run-whole-program.py [--results <file>] <program> [arguments...]

--results writes the names of the tests that passed, one a line, so a run's
list of tests can be compared with another's.
"""

import os
import re
import subprocess
import sys

STARTED = re.compile(r"^\[ RUN      \] (\S+)")
PASSED = re.compile(r"^\[       OK \] (\S+)")
SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+) \(")


def listed_tests(command):
    """Every test of the program, in its order (--gtest_list_tests)."""
    listing = subprocess.run(command + ["--gtest_list_tests"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, errors="replace", check=False)
    tests, suite = [], None
    for line in listing.stdout.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        name = line.split("#")[0].rstrip()
        if not line.startswith(" "):
            suite = name
        elif suite:
            tests.append(suite + name.strip())
    return tests


def run(command, tests=None):
    """Runs the program (only the given tests, if any), echoing its output.
    Returns its status, the tests it started and those that passed."""
    arguments = list(command)
    if tests is not None:
        arguments.append("--gtest_filter=" + ":".join(tests))
    started, passed = [], set()
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace", bufsize=1)
    for line in process.stdout:
        sys.stdout.write(line)
        if match := STARTED.match(line):
            started.append(match.group(1))
        elif match := PASSED.match(line) or SKIPPED.match(line):
            passed.add(match.group(1))
    status = process.wait()
    sys.stdout.flush()
    return status, started, passed


def main():
    arguments = sys.argv[1:]
    results = None
    if len(arguments) >= 2 and arguments[0] == "--results":
        results, arguments = arguments[1], arguments[2:]
    # A program without a launcher of its own gets an empty one from CMake.
    command = [a for a in arguments if a]
    if not command:
        sys.exit(__doc__)

    status, started, passed = run(command)
    if status == 0:
        write_results(results, passed)
        return 0

    print("\n== %s failed whole (status %d): the tests that did not pass, again one by one"
          % (os.path.basename(command[-1]), status))
    everything = listed_tests(command)
    failed_whole = [t for t in started if t not in passed]
    # Tests the failure kept from running (a crash ends the process): run on
    # from the first of them, whole, until every test has had its run.
    remaining = [t for t in everything if t not in started]
    while remaining:
        more_status, more_started, more_passed = run(command, remaining)
        passed |= more_passed
        failed_whole += [t for t in more_started if t not in more_passed]
        if not more_started:
            failed_whole += remaining
            break
        remaining = [t for t in remaining if t not in more_started]

    failed_alone = []
    for test in failed_whole:
        alone_status, _, alone_passed = run(command, [test])
        if alone_status != 0 or test not in alone_passed:
            failed_alone.append(test)

    print("\n== %s: %d tests, %d did not pass in the whole run"
          % (os.path.basename(command[-1]), len(everything), len(failed_whole)))
    for test in failed_whole:
        print("   %s: %s" % (test, "fails alone too" if test in failed_alone
                              else "passes alone: fails only after the tests before it"))
    if not failed_whole:
        print("   every test passed, but the program ended with status %d (after its tests: an exit"
              " handler, a leak report or a sanitizer's)" % status)
    write_results(results, passed)
    return 1


def write_results(path, passed):
    if path:
        with open(path, "w", encoding="utf-8") as out:
            out.writelines(name + "\n" for name in sorted(passed))


if __name__ == "__main__":
    sys.exit(main())
