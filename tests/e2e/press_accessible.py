#!/usr/bin/python3
"""Presses a control of a running program through the accessibility bus, as a
screen reader's user would: waits up to 10 s for the program with process id
PID to show a control whose accessible name is NAME, then runs its first
action (a button's press). Exits 1, saying what it saw, when there is none.

Usage: press_accessible.py PID NAME
"""
import sys
import time

import pyatspi


def ProgramOf(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def Find(node, name):
    for child in node:
        if child is None:
            continue
        if child.name == name:
            return child
        found = Find(child, name)
        if found is not None:
            return found
    return None


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + 10
    while True:
        program = ProgramOf(pid)
        control = Find(program, name) if program is not None else None
        if control is not None:
            control.queryAction().doAction(0)
            return 0
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    seen = "no program" if program is None else [w.name for w in program]
    print(f"press_accessible: no control named {name!r} in program {pid}; windows: {seen}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
