#!/usr/bin/python3
"""Prints the whole text of one text box in the Teilerwerk window, read over AT-SPI.

Usage: read_accessible_text.py NAME

Writes the text to stdout as UTF-8, exactly as the object reports it (no newline added).
"""

import sys

import pyatspi

from atspi_window import control, find_window, text_of


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read_accessible_text.py NAME")
    text = text_of(control(find_window(), sys.argv[1], pyatspi.ROLE_TEXT))
    sys.stdout.buffer.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
