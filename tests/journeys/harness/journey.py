"""A journey: one road through the real programs, step by step, with a
picture after every step and, on a failure, what a developer needs to see
why: the last picture, the trace's tail and any sanitizer report."""

import argparse
import os
import re
import shutil
import signal
import sys
import tempfile
import time
import traceback

from . import processes
from .desktop import Display, Session
from .failure import JourneyFailure
from .postgres import PostgresServer
from .profile import Profile
from .program import Program

SETTLE = 0.25  # seconds a window has to paint after it reacted, before its picture


class Journey:
    """The context of one journey; use it in a with statement:

        with Journey("Story") as journey:
            kelvane = journey.start("kelvane")
            ...

    The command line names the build's programs folder (--bin) and the
    pictures' folder (--out, of which the journey takes <out>/<road>); the
    environment's NEWSROOM_JOURNEY_SCREENSHOTS, when set, overrides --out."""

    def __init__(self, road):
        self.road = road
        parser = argparse.ArgumentParser(description="The journey " + road)
        parser.add_argument("--bin", required=True, help="the build's programs folder")
        parser.add_argument("--out", required=True, help="the folder of every journey's pictures")
        options = parser.parse_args()
        self.bin = os.path.abspath(options.bin)
        root = os.environ.get("NEWSROOM_JOURNEY_SCREENSHOTS") or options.out
        self.output = os.path.join(root, road)
        self.programs = []
        self.profiles = {}
        self.displays = []
        self.servers = []
        self.step_number = 0
        self._pending = None
        self._last_picture = None
        self._logged_boxes = set()
        self._started = time.monotonic()

    # The journey's life.
    def __enter__(self):
        # A runner's time-out ends the journey as a failure, cleaned up.
        signal.signal(signal.SIGTERM, _ended_from_outside)
        shutil.rmtree(self.output, ignore_errors=True)
        os.makedirs(self.output)
        self._log_file = open(os.path.join(self.output, "journey.log"), "w", encoding="utf-8")
        self.work = tempfile.mkdtemp(prefix="journey-%s-" % self.road)
        self.log("journey %s: pictures in %s" % (self.road, self.output))
        self.screen = Display(self.work).start()
        self.displays.append(self.screen)
        self.session = Session(self.work, self.screen).start()
        os.environ.update(self.session.environment(self.screen.environment({})))
        if self.session.force_accessibility:
            self.log("the accessibility bus did not take IsEnabled: programs get QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
        return self

    def __exit__(self, kind, error, trace):
        failed = kind is not None
        if not failed:
            try:
                self.settled()
                for program in self.programs:
                    if program.running:
                        program.check()
                self.check_reports()
            except JourneyFailure as failure:
                failed, error, trace = True, failure, None
        if failed:
            self._report_failure(error, trace)
        for program in self.programs:
            if program.running:
                self.log("%s still running at the end: ended" % program.label)
                program.kill()
        for server in self.servers:
            server.stop()
        self.session.stop()
        for display in self.displays:
            display.stop()
        shutil.rmtree(self.work, ignore_errors=True)
        seconds = time.monotonic() - self._started
        self.log("Journey%s: %s in %.0f s" % (self.road, "FAILED" if failed else "passed", seconds))
        self._log_file.close()
        sys.exit(1 if failed else 0)

    def _report_failure(self, error, trace):
        if isinstance(error, JourneyFailure):
            self.log("FAILED: %s" % error)
        else:
            self.log("FAILED: %s\n%s" % (error, "".join(traceback.format_exception(type(error), error, trace))))
        try:
            self._pending = self._pending or "failure"
            self.settled()
        except Exception as picture_error:
            self.log("no last picture: %s" % picture_error)
        if self._last_picture:
            self.log("last picture: %s" % self._last_picture)
        for profile in self.profiles.values():
            tail = profile.trace_tail(60)
            if tail:
                self.log("trace tail of profile %s:\n%s" % (profile.name, tail))
            for name in profile.trace_files():
                shutil.copy(name, os.path.join(self.output, "trace-%s-%s" % (profile.name, os.path.basename(name))))
        for program in self.programs:
            for report in program.sanitizer_reports():
                self.log("sanitizer report %s:\n%s" % (report, _read(report)))
            for core in profile_cores(program):
                self.log("core file left: %s" % core)

    # Programs, profiles, screens, servers.
    def profile(self, name="station"):
        """A fresh profile (home, XDG and machine-configuration folders), made
        on first use and the same on every later call with that name."""
        if name not in self.profiles:
            self.profiles[name] = Profile(self.work, name)
        return self.profiles[name]

    def start(self, program="kelvane", profile=None, display=None, arguments=("/DEBUG=MAX",)):
        """Starts a program of the build (kelvane, tarnvik) in a profile (the
        default profile "station" unless given) on a display (the journey's
        screen unless given)."""
        label = "%s-%d" % (program, len(self.programs) + 1)
        started = Program(self, os.path.join(self.bin, program), profile or self.profile(), display or self.screen,
                          arguments, label)
        self.programs.append(started)
        return started.start()

    def started_by(self, starter, program, timeout=30):
        """A program of the build that `starter` started on its own (the
        recovery utility starts the support file program), once its process
        runs: found by its executable and the starter's profile. It is
        followed like a program the journey started, but its exit status is
        not known (Adopted in processes.py)."""
        executable = os.path.join(self.bin, program)
        known = {other.process.pid for other in self.programs if other.process is not None}
        deadline = time.monotonic() + timeout
        while True:
            starter.check()
            found = [pid for pid in processes.find(executable, starter.profile.home) if pid not in known]
            if found:
                break
            if time.monotonic() > deadline:
                raise JourneyFailure("%s did not start %s within %d s" % (starter.label, program, timeout))
            time.sleep(0.1)
        label = "%s-%d" % (program, len(self.programs) + 1)
        adopted = Program(self, executable, starter.profile, starter.display, [], label)
        adopted.process = processes.Adopted(found[0])
        self.programs.append(adopted)
        self.log("%s started %s (process %d)" % (starter.label, label, found[0]))
        return adopted

    def display(self):
        """One more X server with its window manager, for a second
        workstation on a screen of its own."""
        display = Display(self.work, "screen%d" % (len(self.displays) + 1)).start()
        self.displays.append(display)
        return display

    def postgres(self, password_logins=False):
        """A throw-away PostgreSQL server of the journey's own, started; with
        password logins over TCP too when asked."""
        server = PostgresServer(self.work, self.log, password_logins).start()
        self.servers.append(server)
        return server

    # Steps and pictures.
    def did(self, step):
        """Records a step; its picture is taken once the program has reacted
        (when the journey next finds what it waits for, or acts again)."""
        self.settled()
        self.step_number += 1
        self._pending = step
        self.log("%02d %s" % (self.step_number, step))

    def step(self, text):
        """A step of the journey's own (a check, a wait), with its picture;
        the running programs must show no message box then."""
        for program in self.programs:
            if program.running:
                program.check()
        self.did(text)
        self.settled()

    def before_action(self):
        self.settled()

    def did_show(self, window):
        self.settled()

    def settled(self):
        if self._pending is None:
            return
        time.sleep(SETTLE)
        slug = re.sub(r"[^A-Za-z0-9]+", "-", self._pending).strip("-")[:60]
        path = os.path.join(self.output, "%02d-%s.png" % (self.step_number, slug))
        self._pending = None
        for display in self.displays:
            target = path if display is self.screen else path.replace(".png", "-%s.png" % display.name)
            display.screenshot(target)
        self._last_picture = path

    # Checks.
    def check(self, condition, message):
        """A check that must hold where the result lands."""
        if not condition:
            raise JourneyFailure(message)
        self.log("checked: %s" % message)

    def check_reports(self):
        for program in self.programs:
            reports = program.sanitizer_reports()
            if reports:
                raise JourneyFailure("sanitizer report from %s:\n%s" % (program.label, _read(reports[0])))

    def wait_for(self, condition, what, timeout=30, program=None):
        """Waits until condition() holds; the programs must keep running."""
        deadline = time.monotonic() + timeout
        while not condition():
            for running in [program] if program else []:
                running.check()
            if time.monotonic() > deadline:
                raise JourneyFailure("%s did not happen within %d s" % (what, timeout))
            time.sleep(0.1)

    # The log.
    def log(self, text):
        text = "%6.1f %s" % (time.monotonic() - self._started, text)
        print(text, flush=True)
        if getattr(self, "_log_file", None):
            self._log_file.write(text + "\n")
            self._log_file.flush()

    def log_box(self, box):
        key = (id(box.window.accessible), box.title, box.text)
        if key in self._logged_boxes:
            return
        self._logged_boxes.add(key)
        self.log("message box %r: %s [%s]" % (box.title, box.text.replace("\n", " / "), ", ".join(box.buttons)))


def _ended_from_outside(number, frame):
    raise JourneyFailure("the journey was ended from outside (signal %d)" % number)


def profile_cores(program):
    return [name for name in os.listdir(program.profile.home) if name.startswith("core")]


def _read(path):
    with open(path, encoding="utf-8", errors="replace") as report:
        return report.read()[-6000:]
