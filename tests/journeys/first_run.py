"""A new station's first start: the setup wizard, the first administrator,
a new news database, the main window and File, Exit; a second start that
asks only for the login; a start without a display, which says so and ends
without a core file."""

import os
import subprocess

from harness import Journey, roads

with Journey("FirstRun") as journey:
    kelvane = journey.start()
    roads.first_run(journey, kelvane)
    journey.step("the main window after the first run")
    roads.exit_by_menu(kelvane)
    profile = journey.profile()
    journey.check(profile.news_database() is not None, "the first run made the news database Kelvane.sqlite")

    profile.clear_traces()
    kelvane = journey.start()
    roads.login(journey, kelvane)
    journey.step("the main window after the login")
    roads.exit_by_menu(kelvane)

    environment = profile.environment({key: value for key, value in os.environ.items()
                                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")})
    result = subprocess.run([os.path.join(journey.bin, "kelvane")], env=environment, cwd=profile.home,
                            capture_output=True, text=True, timeout=60)
    journey.check(result.returncode > 0, "without a display the program fails (status %d)" % result.returncode)
    journey.check("needs a display" in result.stdout + result.stderr, "without a display the program says why")
    journey.check(not [name for name in os.listdir(profile.home) if name.startswith("core")],
                  "without a display no core file is left")
