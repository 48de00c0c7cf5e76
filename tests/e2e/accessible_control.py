#!/usr/bin/python3
"""Reaches a control of a running program through the accessibility bus, as a
screen reader does: waits up to 10 s for the program with process id PID to
show a control whose accessible name is NAME, then does WHAT with it:

  press        runs its first action (a button's press, a link's click)
  checked      prints "checked" or "unchecked", as its state says
  description  prints its description, what a screen reader speaks after the
               name and value
  link         prints its role and its actions: "link: press, SetFocus"

Exits 1, saying what it saw, when there is no such control.

Usage: accessible_control.py PID NAME [WHAT]   (WHAT is press by default)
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


def Actions(control):
    action = control.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def Press(control):
    control.queryAction().doAction(0)
    return ""


ANSWERS = {
    "press": Press,
    "checked": lambda control: "checked"
    if control.getState().contains(pyatspi.STATE_CHECKED) else "unchecked",
    "description": lambda control: control.description,
    "link": lambda control: f"{control.getRoleName()}: {', '.join(Actions(control))}",
}


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    answer = ANSWERS[sys.argv[3] if len(sys.argv) > 3 else "press"]
    deadline = time.monotonic() + 10
    while True:
        program = ProgramOf(pid)
        control = Find(program, name) if program is not None else None
        if control is not None:
            said = answer(control)
            if said:
                print(said)
            return 0
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    seen = "no program" if program is None else [w.name for w in program]
    print(f"accessible_control: no control named {name!r} in program {pid}; windows: {seen}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
