"""The one way a journey fails: a JourneyFailure with a plain reason."""


class JourneyFailure(Exception):
    """A step that did not do what a person expects; the journey ends."""
