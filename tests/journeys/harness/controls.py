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

    @property
    def labels(self):
        """The texts of the labels that name this control (its buddies)."""
        pyatspi = atspi()
        found = []
        try:
            relations = self.accessible.getRelationSet()
        except Exception:
            return found
        for relation in relations:
            if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                continue
            for index in range(relation.getNTargets()):
                target = relation.getTarget(index)
                if target is not None:
                    found.append(target.name or "")
        return found

    # Finding.
    def find_all(self, role=None, name=None, showing=True, limit=None, label=None):
        """Every descendant of that role and name (and, when given, named by a
        label of that text: a combo box's name is its choice), in tree order;
        with showing, only those on the screen (hidden pages are not
        searched)."""
        found = []
        wants_cells = role in CELL_ROLES

        def wanted(control):
            return ((role is None or control.role == role) and matches(name, control.name)
                    and (label is None or any(matches(label, text) for text in control.labels)))

        def walk(control):
            try:
                many = control.accessible.childCount > MANY_CHILDREN
            except Exception:
                many = False
            if many:
                # A long list: only the cells on the screen, as a person sees them.
                for cell in control.visible_cells() if wants_cells else []:
                    if wanted(cell):
                        found.append(cell)
                        if limit and len(found) >= limit:
                            return True
                return False
            for child in control.children():
                if showing and not child.showing:
                    continue
                if wanted(child):
                    found.append(child)
                    if limit and len(found) >= limit:
                        return True
                if walk(child):
                    return True
            return False

        walk(self)
        return found

    def visible_cells(self):
        """The cells of a table or tree that are on the screen, row by row,
        read through its table interface (a table of a hundred thousand
        rows is never walked whole)."""
        try:
            table = self.accessible.queryTable()
            component = self.accessible.queryComponent()
            rows, columns = table.nRows, table.nColumns
        except Exception:
            return []
        x, y, width, height = self.extents
        first = None
        for top in range(y + 2, y + height, 4):
            try:
                under = component.getAccessibleAtPoint(x + 4, top, atspi().DESKTOP_COORDS)
            except Exception:
                under = None
            if under is not None and under.getRoleName() in ("table cell", "tree item", "list item"):
                first = under
                break
        if first is None:
            return []
        try:
            row = table.getRowAtIndex(first.getIndexInParent())
        except Exception:
            return []
        cells = []
        while 0 <= row < rows:
            line = []
            for column in range(columns):
                try:
                    cell = table.getAccessibleAt(row, column)
                except Exception:
                    cell = None
                if cell is not None:
                    line.append(Control(self.program, cell))
            if not line or line[0].extents[1] >= y + height:
                break
            cells.extend(line)
            row += 1
        return cells

    def find(self, role=None, name=None, timeout=20, showing=True, label=None):
        """The first such descendant, waiting for it up to timeout seconds
        while the program runs; fails when it does not come."""
        deadline = time.monotonic() + timeout
        while True:
            self.program.check()
            found = self.find_all(role, name, showing, limit=1, label=label)
            if found:
                return found[0]
            if time.monotonic() > deadline:
                wanted = describe(role, name) + (" labelled %r" % label if label is not None else "")
                raise JourneyFailure("no %s in %s within %d s" % (wanted, self, timeout))
            time.sleep(0.1)

    def labelled(self, label, role=None, timeout=20):
        """The control a label of that text names (a text or a pattern)."""
        return self.find(role, None, timeout, label=label)

    def has(self, role=None, name=None):
        return bool(self.find_all(role, name, limit=1))

    def button(self, name, timeout=20):
        return self.find("push button", name, timeout)

    def field(self, name, timeout=20):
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

    def drag_to(self, target, offset=(0, 0)):
        """Drags this control with the left button held and drops it on the
        middle of another (moved by offset), as a person drags, in steps."""
        self.program.journey.before_action()
        if not (self.showing and target.showing):
            raise JourneyFailure("%s or %s is not on the screen" % (self, target))
        x, y = self.centre
        to_x, to_y = target.centre
        to_x, to_y = to_x + offset[0], to_y + offset[1]
        label = "%s onto %s" % (self._label(), target._label())
        display = self.program.display
        display.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        steps = 12
        for step in range(1, steps + 1):
            time.sleep(0.04)
            display.xdotool("mousemove", str(x + (to_x - x) * step // steps), str(y + (to_y - y) * step // steps))
        time.sleep(0.3)
        display.xdotool("mousemove", str(to_x), str(to_y + 1))
        time.sleep(0.2)
        display.xdotool("mouseup", "1")
        self.program.journey.did("drag %s" % label)
        return self

    def drag_by(self, dx, dy=0):
        """The pointer pressed on the control's middle, moved dx, dy pixels in
        a few steps, as a hand moves it, and let go (a splitter's drag)."""
        self.program.journey.before_action()
        x, y = self.centre
        display = self.program.display
        display.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        for step in range(1, 6):
            display.xdotool("mousemove", str(x + dx * step // 5), str(y + dy * step // 5))
            time.sleep(0.1)
        display.xdotool("mouseup", "1")
        self.program.journey.did("drag %s %+d, %+d pixels" % (self._label(), dx, dy))
        return self

    def close_box(self):
        """Clicks the close box at the right end of the title bar of a window
        inside the main window (whose title bar the program draws, above its
        first control)."""
        self.program.journey.before_action()
        x, y, width, _ = self.extents
        tops = [child.extents[1] for child in self.children() if child.showing]
        bar = max((min(tops) - y) if tops else 24, 16)
        label = self._label()
        self.program.display.click(x + width - bar // 2 - 4, y + bar // 2)
        self.program.journey.did("click the close box of %s" % label)
        return self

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

    def choose(self, item, timeout=20):
        """Opens a combo box's list with a click and clicks one of its items
        (a text or a pattern)."""
        self.click()
        deadline = time.monotonic() + timeout
        while True:
            self.program.check()
            items = self.find_all("list item")
            for candidate in items:
                if matches(item, candidate.name):
                    candidate.click()
                    return candidate
            if time.monotonic() > deadline:
                raise JourneyFailure("%s offers no %s (it offers %s)" % (
                    self, describe("item", item), ", ".join(repr(found.name) for found in items[:40]) or "nothing"))
            time.sleep(0.1)

    def _label(self):
        return "%s %r" % (self.role, self.name[:40])

    def wait_until(self, condition, what, timeout=20):
        """Waits until condition(self) holds, while the program runs."""
        deadline = time.monotonic() + timeout
        while not condition(self):
            self.program.check()
            if time.monotonic() > deadline:
                raise JourneyFailure("%s: %s did not happen within %d s" % (self, what, timeout))
            time.sleep(0.1)
        return self
