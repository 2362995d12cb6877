#!/usr/bin/python3
"""Prints the name and role of the control in the Teilerwerk window that holds the keyboard focus,
read over AT-SPI, such as "berechnen (push-button)", or "none". The role is given by its
identifier, which unlike its display name is the same in every release of AT-SPI.

Usage: focused_control.py
"""

from atspi_window import find_window, focused


def main():
    control = focused(find_window())
    print("none" if control is None else f"{control.name} ({control.getRole().value_nick})")


if __name__ == "__main__":
    main()
