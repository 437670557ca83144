"""Processes a journey starts: each ends with the journey's own process,
even when that is killed (a test runner's time-out), so no X server,
session bus or program outlives it."""

import ctypes
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _end_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def start(command, **options):
    """subprocess.Popen, the child told to end when the journey ends."""
    return subprocess.Popen(command, preexec_fn=_end_with_parent, **options)
