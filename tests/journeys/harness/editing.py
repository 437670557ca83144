"""Steps in a story's body that more than one journey takes."""

import re


def bold_last_word(journey, program):
    """The word before the cursor selected with Ctrl+Shift+Left and made bold
    with Ctrl+B, as a journalist does it without the toolbar."""
    program.key("ctrl+shift+Left", "ctrl+b")
    journey.step("the last word made bold")


def stored_bold(body, word):
    """Whether a stored body holds the word in bold."""
    return re.search(r"<b>\s*%s\s*</b>" % re.escape(word), body) is not None
