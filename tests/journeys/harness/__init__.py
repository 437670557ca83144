"""The journey harness: the real programs driven through the screen as
people use them. See tests/journeys/README.md."""

from . import checks
from .failure import JourneyFailure
from .journey import Journey

__all__ = ["Journey", "JourneyFailure", "checks"]
