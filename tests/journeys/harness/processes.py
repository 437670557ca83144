"""Processes a journey starts: each ends with the journey's own process,
even when that is killed (a test runner's time-out), so no X server,
session bus or program outlives it."""

import ctypes
import os
import signal
import subprocess
import time

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _end_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def start(command, **options):
    """subprocess.Popen, the child told to end when the journey ends."""
    return subprocess.Popen(command, preexec_fn=_end_with_parent, **options)


def stop(*running, grace=5):
    """Ends each process still running: asked first, killed after grace
    seconds."""
    for process in running:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Adopted:
    """A process of the build that another program started on its own (not
    the journey's child), followed by its process number. Its exit status
    is not the journey's to know: once it is gone it counts as ended with 0,
    so its crash shows only in its sanitizer reports (which go where its
    starter's go) and its core files."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            try:
                with open("/proc/%d/stat" % self.pid) as stat:
                    state = stat.read().rsplit(")", 1)[1].split()[0]
            except (OSError, IndexError):
                state = "gone"
            if state in ("Z", "X", "gone"):
                self.returncode = 0
        return self.returncode

    def wait(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.poll() is None:
            if deadline is not None and time.monotonic() > deadline:
                raise subprocess.TimeoutExpired("pid %d" % self.pid, timeout)
            time.sleep(0.1)
        return self.returncode

    def terminate(self):
        self._signal(signal.SIGTERM)

    def kill(self):
        self._signal(signal.SIGKILL)

    def _signal(self, number):
        try:
            os.kill(self.pid, number)
        except OSError:
            pass


def find(executable, home):
    """The process numbers running `executable` with HOME set to `home`."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            if os.path.realpath("/proc/%s/exe" % name) != os.path.realpath(executable):
                continue
            with open("/proc/%s/environ" % name, "rb") as environ:
                variables = environ.read().split(b"\0")
        except OSError:
            continue
        if ("HOME=" + home).encode() in variables:
            found.append(int(name))
    return found
