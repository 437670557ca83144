"""A fresh profile: the home, XDG and machine-configuration folders a new
user of a new workstation has, and what the program leaves in them."""

import glob
import os


class Profile:
    FOLDERS = {
        "HOME": "home",
        "XDG_CONFIG_HOME": "config",
        "XDG_DATA_HOME": "data",
        "XDG_STATE_HOME": "state",
        "XDG_CACHE_HOME": "cache",
        "XDG_RUNTIME_DIR": "runtime",
        "QUENLOW_MACHINE_CONFIG": "machine",
    }

    def __init__(self, folder, name):
        self.name = name
        self.folder = os.path.join(folder, name)
        for sub in self.FOLDERS.values():
            os.makedirs(os.path.join(self.folder, sub), mode=0o700, exist_ok=True)

    def path(self, variable):
        return os.path.join(self.folder, self.FOLDERS[variable])

    @property
    def home(self):
        return self.path("HOME")

    def environment(self, base):
        env = dict(base)
        for variable in self.FOLDERS:
            env[variable] = self.path(variable)
        return env

    # The trace files: one per program a day.
    def trace_files(self):
        return sorted(glob.glob(os.path.join(self.path("XDG_STATE_HOME"), "quenlow", "DebugFiles", "*")))

    def trace_text(self):
        text = []
        for name in self.trace_files():
            with open(name, encoding="utf-8", errors="replace") as trace:
                text.append(trace.read())
        return "".join(text)

    def trace_tail(self, lines=40):
        return "\n".join(self.trace_text().splitlines()[-lines:])

    def clear_traces(self):
        for name in self.trace_files():
            os.remove(name)

    def find(self, pattern):
        """Files below the profile whose name matches a glob pattern."""
        return sorted(glob.glob(os.path.join(self.folder, "**", pattern), recursive=True))

    def news_database(self):
        """The embedded news database the first run made."""
        found = self.find("Kelvane.sqlite")
        return found[0] if found else None
