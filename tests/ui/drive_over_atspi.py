#!/usr/bin/python3
"""Uses the Teilerwerk window the way a screen reader's user does, over AT-SPI alone.

Usage: drive_over_atspi.py INPUT EXPECTED [INPUT EXPECTED ...]

Checks what each control is, then for every pair types INPUT into the input box through its
EditableText interface, presses "berechnen" through its action and reads the result box back.
Prints one PASS or FAIL line per check and exits non-zero if any failed.
"""

import sys
import time

import pyatspi

from atspi_window import POLL_S, control, find_window, text_of

PROMPT = "Ganzzahl  maximal ca. 10 Stellen eingeben:"

failures = 0


def report(name, expected, actual):
    global failures
    if expected == actual:
        print(f"PASS: {name}: {actual!r}")
    else:
        print(f"FAIL: {name}: expected {expected!r}, got {actual!r}")
        failures += 1


def wait_for_text(accessible, expected):
    deadline = time.monotonic() + 5.0
    while text_of(accessible) != expected and time.monotonic() < deadline:
        time.sleep(POLL_S)
    return text_of(accessible)


def main():
    pairs = sys.argv[1:]
    if not pairs or len(pairs) % 2:
        sys.exit("usage: drive_over_atspi.py INPUT EXPECTED [INPUT EXPECTED ...]")

    window = find_window()
    report("the window is a frame", "frame", window.getRoleName())
    # Looking each control up by name and role checks its role too.
    text1 = control(window, PROMPT, pyatspi.ROLE_TEXT)
    berechnen = control(window, "berechnen", pyatspi.ROLE_PUSH_BUTTON)
    text2 = control(window, "Ergebnis", pyatspi.ROLE_TEXT)

    action = berechnen.queryAction()
    report("berechnen is pressed by its first action", "Press", action.getName(0))
    report("berechnen takes the keyboard focus", True, berechnen.getState().contains(pyatspi.STATE_FOCUSABLE))
    report("the input box is editable", True, text1.getState().contains(pyatspi.STATE_EDITABLE))
    report("the result box starts with Ergebnis", "Ergebnis\n", text_of(text2))

    for given, expected in zip(pairs[0::2], pairs[1::2]):
        text1.queryEditableText().setTextContents(given)
        report(f"{given}: the input box holds it", given, wait_for_text(text1, given))
        action.doAction(0)
        report(f"{given}: the result", expected, wait_for_text(text2, expected))

    if failures:
        sys.exit(f"{failures} check(s) failed")
    print("all checks passed")


if __name__ == "__main__":
    main()
