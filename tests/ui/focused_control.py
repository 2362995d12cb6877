#!/usr/bin/python3
"""Prints the name and role of the control in the Teilerwerk window that holds the keyboard focus,
read over AT-SPI, such as "berechnen (push-button)", or "none". The role is named after pyatspi's
constant for it, which stays the same where the AT-SPI library's own names for it change: newer
releases call a push button "button", both as its display name and as its identifier.

Usage: focused_control.py
"""

import pyatspi

from atspi_window import find_window, focused


def role_name(accessible):
    return str(pyatspi.Role(accessible.getRole())).removeprefix("ROLE_").lower().replace("_", "-")


def main():
    control = focused(find_window())
    print("none" if control is None else f"{control.name} ({role_name(control)})")


if __name__ == "__main__":
    main()
