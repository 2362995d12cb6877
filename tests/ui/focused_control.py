#!/usr/bin/python3
"""Prints the name and role of the control in the Teilerwerk window that holds the keyboard focus,
read over AT-SPI, such as "berechnen (push button)", or "none".

Usage: focused_control.py
"""

import pyatspi

from atspi_window import find_window, focused


def role_name(accessible):
    """The role as pyatspi's constant names it, such as "push button": the AT-SPI library's own
    names change between its releases (newer ones call a push button "button")."""
    return str(pyatspi.Role(accessible.getRole())).removeprefix("ROLE_").replace("_", " ").lower()


def main():
    control = focused(find_window())
    print("none" if control is None else f"{control.name} ({role_name(control)})")


if __name__ == "__main__":
    main()
