"""The Teilerwerk window as a screen reader sees it, over AT-SPI: shared by the end-to-end tests.

Needs Debian's python3 with python3-pyatspi, and the AT-SPI bus of the program's session.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Teilerwerk"
# The program registers on the accessibility bus a moment after its window shows up.
TIMEOUT_S = 10.0
POLL_S = 0.1


def find_window():
    """The window titled Teilerwerk; exits if it is not on the bus within the time-out."""
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        try:
            for app in pyatspi.Registry.getDesktop(0):
                for window in app or []:
                    if window is not None and window.name == TITLE:
                        return window
        except GLib.Error:
            pass  # an application that left the bus while we were looking at it
        if time.monotonic() >= deadline:
            sys.exit(f"FAIL: no window named {TITLE!r} on the accessibility bus after {TIMEOUT_S:g} s")
        time.sleep(POLL_S)


def find(node, matches):
    """The first object at or below `node`, depth first, for which `matches` holds, or None."""
    if node is None:
        return None
    if matches(node):
        return node
    for child in node:
        found = find(child, matches)
        if found is not None:
            return found
    return None


def control(window, name, role=None):
    """The control named `name` (in `role`, if given); exits if the window has none."""
    found = find(window, lambda node: node.name == name and (role is None or node.getRole() == role))
    if found is None:
        kind = pyatspi.Role(role) if role is not None else "object"
        sys.exit(f"FAIL: no {kind} named {name!r} in the window")
    return found


def focused(window):
    """The control that holds the keyboard focus, or None."""
    return find(window, lambda node: node.getState().contains(pyatspi.STATE_FOCUSED))


def text_of(accessible):
    return accessible.queryText().getText(0, -1)
