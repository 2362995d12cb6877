#!/usr/bin/python3
"""Prints the name and role of the control in the Teilerwerk window that holds the keyboard focus,
read over AT-SPI, such as "berechnen (push button)", or "none".

Usage: focused_control.py
"""

from atspi_window import find_window, focused


def main():
    control = focused(find_window())
    print("none" if control is None else f"{control.name} ({control.getRoleName()})")


if __name__ == "__main__":
    main()
