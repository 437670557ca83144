"""Controls found through the accessibility tree (AT-SPI) by role and name,
and worked with a real pointer and keyboard: a click goes to the middle of
the control's place on the screen, as a person's would, so a widget lying
over it takes the click instead."""

import re
import time

from .failure import JourneyFailure

_pyatspi = None

# Lists and tables can hold thousands of rows; their cells are searched only
# when a cell is asked for.
CELL_ROLES = {"table cell", "list item", "tree item", "table row", "table column header", "table row header"}
MANY_CHILDREN = 300


def atspi():
    """pyatspi, imported once the journey's session bus is known."""
    global _pyatspi
    if _pyatspi is None:
        import pyatspi
        _pyatspi = pyatspi
    return _pyatspi


def matches(wanted, actual):
    """A name wanted: None (any), an exact text, or a compiled pattern searched for."""
    if wanted is None:
        return True
    if isinstance(wanted, re.Pattern):
        return wanted.search(actual or "") is not None
    return wanted == actual


def describe(role, name):
    wanted = name.pattern if isinstance(name, re.Pattern) else name
    return "%s %r" % (role or "control", wanted) if wanted is not None else (role or "control")


class Control:
    """One accessible object of a program: its role, name, text, states and
    place, its descendants, and the pointer's clicks on it."""

    def __init__(self, program, accessible):
        self.program = program
        self.accessible = accessible

    def __repr__(self):
        return "<%s %r>" % (self.role, self.name)

    # What it is.
    @property
    def role(self):
        try:
            return self.accessible.getRoleName()
        except Exception:
            return ""

    @property
    def name(self):
        try:
            return self.accessible.name or ""
        except Exception:
            return ""

    @property
    def text(self):
        """The text a text field or label holds (its name where it has no text)."""
        try:
            text = self.accessible.queryText()
            return text.getText(0, -1)
        except Exception:
            return self.name

    @property
    def value(self):
        try:
            return self.accessible.queryValue().currentValue
        except Exception:
            return None

    def _has(self, state):
        try:
            return self.accessible.getState().contains(state)
        except Exception:
            return False

    @property
    def showing(self):
        pyatspi = atspi()
        if not (self._has(pyatspi.STATE_SHOWING) and self._has(pyatspi.STATE_VISIBLE)):
            return False
        _, _, width, height = self.extents
        return width > 0 and height > 0

    @property
    def enabled(self):
        pyatspi = atspi()
        return self._has(pyatspi.STATE_ENABLED) or self._has(pyatspi.STATE_SENSITIVE)

    @property
    def focused(self):
        return self._has(atspi().STATE_FOCUSED)

    @property
    def checked(self):
        return self._has(atspi().STATE_CHECKED)

    @property
    def selected(self):
        return self._has(atspi().STATE_SELECTED)

    @property
    def extents(self):
        try:
            box = self.accessible.queryComponent().getExtents(atspi().DESKTOP_COORDS)
            return box.x, box.y, box.width, box.height
        except Exception:
            return 0, 0, 0, 0

    @property
    def centre(self):
        x, y, width, height = self.extents
        return x + width // 2, y + height // 2

    def children(self):
        found = []
        try:
            count = self.accessible.childCount
        except Exception:
            return found
        for index in range(count):
            try:
                child = self.accessible.getChildAtIndex(index)
            except Exception:
                continue
            if child is not None:
                found.append(Control(self.program, child))
        return found

    # Finding.
    def find_all(self, role=None, name=None, showing=True, limit=None):
        """Every descendant of that role and name, in tree order; with
        showing, only those on the screen (hidden pages are not searched)."""
        found = []
        wants_cells = role in CELL_ROLES

        def walk(control):
            for child in control.children():
                if showing and not child.showing:
                    continue
                child_role = child.role
                if (role is None or child_role == role) and matches(name, child.name):
                    found.append(child)
                    if limit and len(found) >= limit:
                        return True
                try:
                    many = child.accessible.childCount > MANY_CHILDREN
                except Exception:
                    many = False
                if many and not wants_cells:
                    continue
                if walk(child):
                    return True
            return False

        walk(self)
        return found

    def find(self, role=None, name=None, timeout=10, showing=True):
        """The first such descendant, waiting for it up to timeout seconds
        while the program runs; fails when it does not come."""
        deadline = time.monotonic() + timeout
        while True:
            self.program.check()
            found = self.find_all(role, name, showing, limit=1)
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise JourneyFailure("no %s in %s within %d s" % (describe(role, name), self, timeout))
            time.sleep(0.1)

    def has(self, role=None, name=None):
        return bool(self.find_all(role, name, limit=1))

    def button(self, name, timeout=10):
        return self.find("push button", name, timeout)

    def field(self, name, timeout=10):
        return self.find("text", name, timeout)

    # The pointer.
    def _point(self):
        self.program.journey.before_action()
        if not self.showing:
            raise JourneyFailure("%s is not on the screen" % self)
        return self.centre

    def click(self, button=1):
        x, y = self._point()
        label = self._label()
        self.program.display.click(x, y, button)
        self.program.journey.did("click %s" % label)
        return self

    def double_click(self):
        x, y = self._point()
        label = self._label()
        self.program.display.click(x, y, 1, repeat=2)
        self.program.journey.did("double-click %s" % label)
        return self

    def right_click(self):
        return self.click(3)

    def enter(self, text):
        """Clicks into a text field, replaces what it holds and types text:
        one step."""
        x, y = self._point()
        label = self._label()
        display = self.program.display
        display.click(x, y)
        display.key("ctrl+a")
        display.type(text)
        self.program.journey.did("enter %r into %s" % (text, label))
        return self

    def _label(self):
        return "%s %r" % (self.role, self.name[:40])

    def wait_until(self, condition, what, timeout=10):
        """Waits until condition(self) holds, while the program runs."""
        deadline = time.monotonic() + timeout
        while not condition(self):
            self.program.check()
            if time.monotonic() > deadline:
                raise JourneyFailure("%s: %s did not happen within %d s" % (self, what, timeout))
            time.sleep(0.1)
        return self
