"""A program of the build started as a person starts it: its own process,
a profile of its own, the journey's display and session, no test settings;
watched for crashes, sanitizer reports and unexpected message boxes."""

import glob
import os
import signal
import subprocess
import time

from .boxes import open_boxes
from .controls import Control, atspi, describe, matches
from . import processes
from .failure import JourneyFailure

# Test-run settings no user has.
NOT_A_USERS = ("QT_QPA_PLATFORM", "QTWEBENGINE_CHROMIUM_FLAGS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
               "QTWEBENGINE_DISABLE_SANDBOX", "ASAN_OPTIONS", "UBSAN_OPTIONS")
WINDOW_ROLES = {"frame", "dialog", "alert", "window", "file chooser"}


class Program:
    def __init__(self, journey, executable, profile, display, arguments, label):
        self.journey = journey
        self.executable = executable
        self.profile = profile
        self.display = display
        self.arguments = list(arguments)
        self.label = label
        self.process = None
        self.expected_boxes = 0
        self._application = None
        self._exited = None

    # Starting and ending.
    def start(self):
        self.journey.settled()
        env = {key: value for key, value in os.environ.items() if key not in NOT_A_USERS}
        env = self.profile.environment(self.display.environment(self.journey.session.environment(env)))
        reports = self.sanitizer_prefix()
        env["ASAN_OPTIONS"] = "detect_leaks=0:new_delete_type_mismatch=0:log_path=" + reports
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:log_path=" + reports
        output = open(os.path.join(self.journey.output, self.label + ".log"), "ab")
        self.journey.log("start %s %s (profile %s, display %s)" % (
            os.path.basename(self.executable), " ".join(self.arguments), self.profile.name, self.display.address))
        self.process = processes.start([self.executable, *self.arguments], env=env, cwd=self.profile.home,
                                        stdout=output, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self._application = None
        self._exited = None
        return self

    def sanitizer_prefix(self):
        return os.path.join(self.journey.output, "sanitizer-" + self.label)

    def sanitizer_reports(self):
        return sorted(glob.glob(self.sanitizer_prefix() + ".*"))

    @property
    def running(self):
        return self.process is not None and self.process.poll() is None

    def check(self):
        """Fails when the program has ended, left a sanitizer report or shows
        a message box the journey did not ask for."""
        self.journey.check_reports()
        if not self.running:
            raise JourneyFailure("%s ended (%s) while the journey went on" % (self.label, self._status_text()))
        if self.expected_boxes == 0:
            boxes = open_boxes(self)
            if boxes:
                for box in boxes:
                    self.journey.log_box(box)
                raise JourneyFailure("unexpected message box %r: %s" % (boxes[0].title, boxes[0].text))

    def _status_text(self):
        code = self.process.poll()
        if code is None:
            return "running"
        if code < 0:
            return "killed by %s" % signal.Signals(-code).name
        return "exit status %d" % code

    def wait_exit(self, timeout=60, status=0):
        """Waits for the program to end by itself; fails on a crash, a
        sanitizer report or another exit status than the one given."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None:
            # A question on the way out keeps the program: say which.
            if self.expected_boxes == 0:
                try:
                    boxes = open_boxes(self)
                except Exception:
                    boxes = []
                if boxes:
                    self.journey.log_box(boxes[0])
                    raise JourneyFailure("%s shows the message box %r instead of ending: %s" % (
                        self.label, boxes[0].title, boxes[0].text))
            if time.monotonic() > deadline:
                raise JourneyFailure("%s did not end within %d s" % (self.label, timeout))
            time.sleep(0.2)
        code = self.process.returncode
        self.journey.settled()
        self.journey.check_reports()
        if code < 0:
            raise JourneyFailure("%s crashed: %s" % (self.label, self._status_text()))
        if status is not None and code != status:
            raise JourneyFailure("%s ended with %s, not %d" % (self.label, self._status_text(), status))
        self.journey.log("%s ended (%s)" % (self.label, self._status_text()))
        return code

    def kill(self):
        if self.running:
            processes.stop(self.process, grace=10)

    # The accessibility tree.
    @property
    def application(self):
        """The program's accessible application, once it has registered."""
        if self._application is not None:
            return self._application
        pyatspi = atspi()
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            try:
                application = desktop.getChildAtIndex(index)
                if application is not None and application.get_process_id() == self.process.pid:
                    self._application = Control(self, application)
                    return self._application
            except Exception:
                continue
        return None

    def windows(self):
        application = self.application
        if application is None:
            return []
        return [window for window in application.children() if window.role in WINDOW_ROLES and window.showing]

    def window(self, title, timeout=60):
        """The program's window of that title (or pattern) once it shows."""
        deadline = time.monotonic() + timeout
        while True:
            self.check()
            for window in self.windows():
                if matches(title, window.name):
                    self.journey.did_show(window)
                    return window
            if time.monotonic() > deadline:
                shown = ", ".join(repr(window.name) for window in self.windows()) or "none"
                raise JourneyFailure("no window %s within %d s (windows: %s)" % (
                    describe(None, title).replace("control ", ""), timeout, shown))
            time.sleep(0.1)

    def window_gone(self, window, timeout=30):
        deadline = time.monotonic() + timeout
        while window.showing:
            self.check()
            if time.monotonic() > deadline:
                raise JourneyFailure("window %r stayed open" % window.name)
            time.sleep(0.1)

    def find(self, role=None, name=None, timeout=20):
        """A control of that role and name in any of the program's windows."""
        deadline = time.monotonic() + timeout
        while True:
            self.check()
            for window in self.windows():
                found = window.find_all(role, name, limit=1)
                if found:
                    return found[0]
            if time.monotonic() > deadline:
                raise JourneyFailure("no %s in any window of %s within %d s" % (describe(role, name), self.label,
                                                                                 timeout))
            time.sleep(0.1)

    # The keyboard.
    def type(self, text):
        self.journey.before_action()
        self.display.type(text)
        self.journey.did("type %r" % text)

    def key(self, *keys):
        self.journey.before_action()
        self.display.key(*keys)
        self.journey.did("key %s" % " ".join(keys))

    def menu(self, *path, timeout=20):
        """Chooses a menu command by its path from the menu bar, with clicks."""
        item = self.find("menu item", path[0], timeout)
        item.click()
        for name in path[1:]:
            item = self.find("menu item", name, timeout)
            item.click()

    # Message boxes.
    def next_box(self, timeout):
        """The next message box within timeout seconds (logged), or None."""
        self.expected_boxes += 1
        try:
            deadline = time.monotonic() + timeout
            while True:
                self.check()
                boxes = open_boxes(self)
                if boxes:
                    self.journey.log_box(boxes[0])
                    return boxes[0]
                if time.monotonic() > deadline:
                    return None
                time.sleep(0.1)
        finally:
            self.expected_boxes -= 1

    def _press(self, box, button):
        self.journey.did_show(box.window)
        box.press(button)
        self.window_gone(box.window)

    def answer(self, button, title=None, text=None, timeout=30):
        """Waits for a message box, checks its title and text (a text or a
        pattern), logs it and clicks one of its buttons."""
        box = self.next_box(timeout)
        if box is None:
            raise JourneyFailure("no message box %s within %d s" % (
                describe(None, title if title is not None else text).replace("control ", ""), timeout))
        if not matches(title, box.title):
            raise JourneyFailure("the message box %r is not the one expected (%r): %s" % (box.title, title, box.text))
        if not matches(text, box.text):
            raise JourneyFailure("the message box %r says %r" % (box.title, box.text))
        self._press(box, button)
        return box

    def answer_any(self, answers, timeout=5):
        """Answers the boxes that come one after another while each is one
        of those expected: answers maps a text pattern to the button that
        answers it. Returns the boxes answered; stops at the first pause of
        timeout seconds without a box."""
        answered = []
        while True:
            box = self.next_box(timeout)
            if box is None:
                return answered
            button = next((button for pattern, button in answers.items() if matches(pattern, box.text)), None)
            if button is None:
                raise JourneyFailure("unexpected message box %r: %s" % (box.title, box.text))
            self._press(box, button)
            answered.append(box)
