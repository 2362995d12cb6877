#!/usr/bin/python3
"""Prints what the Teilerwerk window tells a screen reader, line by line as it comes: the control
that takes the keyboard focus, each answer that the result box receives, and each answer announced.

Usage: listen_for_answers.py SECONDS

Prints "listening" once it listens, then one line per event, "focus: NAME", "answer: TEXT" or
"announcement: TEXT", and ends after SECONDS.
"""

import sys

import pyatspi
from gi.repository import GLib


def say(line):
    print(line, flush=True)


def on_event(event):
    try:
        name = event.source.name
        role = event.source.getRole()
    except GLib.Error:
        return  # an object that left the bus before we looked at it
    kind = event.type
    if kind.startswith("object:state-changed:focused") and event.detail1:
        say(f"focus: {name}")
    elif kind.startswith("object:text-changed:insert") and name == "Ergebnis":
        say(f"answer: {event.any_data}")
    elif (kind.startswith("object:state-changed:showing") and event.detail1
          and role == pyatspi.ROLE_NOTIFICATION):
        # Before Qt 6.8, an answer is announced as a notification that starts showing, named by it.
        say(f"announcement: {name}")
    elif kind.startswith("object:announcement"):
        say(f"announcement: {event.any_data}")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: listen_for_answers.py SECONDS")
    # The focus last: once it is heard, so are the others, which the program learns of first.
    pyatspi.Registry.registerEventListener(
        on_event,
        "object:text-changed:insert",
        "object:state-changed:showing",
        "object:announcement",
        "object:state-changed:focused",
    )
    GLib.timeout_add(int(float(sys.argv[1]) * 1000), pyatspi.Registry.stop)
    say("listening")
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
