"""The screen a journey works on: an X server of its own (Xvfb) with a window
manager (openbox), and the session bus with the accessibility bus that a
user's desktop starts."""

import os
import secrets
import subprocess
import time

from . import processes
from .failure import JourneyFailure

WIDTH, HEIGHT = 1280, 1024


class Display:
    """One Xvfb server, its clients let in by a cookie, with openbox on it.

    Xvfb picks a free display number itself (-displayfd), so journeys run side
    by side never race for one."""

    def __init__(self, folder, name="screen"):
        self.folder = folder
        self.name = name
        self.number = None
        self.auth = os.path.join(folder, name + ".xauth")
        self._server = None
        self._manager = None

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        cookie = secrets.token_hex(16)
        # The server takes every cookie of its file whatever display it names.
        subprocess.run(["xauth", "-q", "-f", self.auth, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.folder, self.name + "-xvfb.log"), "wb")
        self._server = processes.start(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT),
             "-nolisten", "tcp", "-auth", self.auth, "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            line = numbers.readline().strip()
        if not line:
            raise JourneyFailure("the X server did not start (see %s-xvfb.log)" % self.name)
        self.number = int(line)
        subprocess.run(["xauth", "-q", "-f", self.auth, "add", ":%d" % self.number, ".", cookie],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        manager_log = open(os.path.join(self.folder, self.name + "-openbox.log"), "wb")
        # The window manager as it comes, not the account's own settings.
        manager_home = os.path.join(self.folder, self.name + "-openbox")
        os.makedirs(manager_home, exist_ok=True)
        manager_env = {key: value for key, value in self.environment(os.environ).items()
                       if not key.startswith("XDG_")}
        manager_env["HOME"] = manager_home
        self._manager = processes.start(["openbox", "--sm-disable"], env=manager_env,
                                        stdout=manager_log, stderr=manager_log)
        # Windows mapped before openbox is up are managed when it starts.
        return self

    @property
    def address(self):
        return ":%d" % self.number

    def environment(self, base):
        env = dict(base)
        env["DISPLAY"] = self.address
        env["XAUTHORITY"] = self.auth
        return env

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.environment(os.environ),
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyFailure("xdotool %s failed: %s" % (" ".join(arguments), result.stderr.strip()))
        return result.stdout

    def click(self, x, y, button=1, repeat=1):
        # One command: the server takes the move before the press. (With
        # --sync, a move to where the pointer already is would never end.)
        self.xdotool("mousemove", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def type(self, text):
        self.xdotool("type", "--delay", "25", "--", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", "--", *keys)

    def screenshot(self, path):
        result = subprocess.run(
            ["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "%dx%d" % (WIDTH, HEIGHT),
             "-i", self.address, "-frames:v", "1", path],
            env=self.environment(os.environ), capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyFailure("no screenshot %s: %s" % (path, result.stderr.strip()))

    def stop(self):
        processes.stop(self._manager, self._server)


class Session:
    """A D-Bus session with the accessibility bus, accessibility turned on as
    a desktop turns it on: the bus's IsEnabled property. Where that cannot be
    set, programs are told by QT_LINUX_ACCESSIBILITY_ALWAYS_ON instead."""

    def __init__(self, folder, display):
        self.folder = folder
        self.display = display
        self.address = None
        self.force_accessibility = False
        self._bus = None
        self._launcher = None

    def start(self):
        log = open(os.path.join(self.folder, "dbus.log"), "wb")
        # The session's sockets (the accessibility bus's among them) in the
        # journey's own folder, never the account's.
        runtime = os.path.join(self.folder, "session-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        own = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        self._bus = processes.start(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                    env=own, stdout=subprocess.PIPE, stderr=log, text=True)
        self.address = self._bus.stdout.readline().strip()
        if not self.address:
            raise JourneyFailure("the session bus did not start (see dbus.log)")
        env = self.environment(self.display.environment(own))
        self._launcher = processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                          env=env, stdout=log, stderr=log)
        for _ in range(100):
            if self._bus_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                              "string:org.a11y.Bus").endswith("true"):
                break
            time.sleep(0.05)
        self._bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                       "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true")
        answer = self._bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
                                "string:org.a11y.Status", "string:IsEnabled")
        self.force_accessibility = not answer.endswith("true")
        return self

    def _bus_call(self, destination, path, method, *arguments):
        result = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=" + destination, path,
                                 method, *arguments],
                                env=self.environment(os.environ), capture_output=True, text=True)
        return result.stdout.strip()

    def environment(self, base):
        env = dict(base)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        if self.force_accessibility:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return env

    def stop(self):
        processes.stop(self._launcher, self._bus)
