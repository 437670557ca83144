"""Message boxes: the program's alerts, with their title, text and buttons."""

from .failure import JourneyFailure


class Box:
    def __init__(self, window):
        self.window = window
        self.title = window.name
        labels = [label.text for label in window.find_all("label")]
        self.text = "\n".join(text for text in labels if text)
        self.buttons = [button.name for button in window.find_all("push button")]

    def press(self, name):
        for button in self.window.find_all("push button"):
            if button.name.replace("&", "") == name:
                button.click()
                return
        raise JourneyFailure("the message box %r has no button %r (it has %s)" % (self.title, name, self.buttons))


def open_boxes(program):
    """The message boxes the program shows now."""
    application = program.application
    if application is None:
        return []
    boxes = [Box(window) for window in application.children() if window.role == "alert" and window.showing]
    # An alert left with neither text nor buttons is one being taken down
    # after its answer, not a message.
    return [box for box in boxes if box.text or box.buttons]
