#!/usr/bin/python3
"""Reads the running program's widgets through the accessibility bus, by accessible name.

    atspi_query.py dump                         the applications on the bus and the program's tree
    atspi_query.py wait-window NAME TIMEOUT     until a window named NAME holds the focus; a NAME
                                                ending in * is a prefix
    atspi_query.py wait-focused NAME TIMEOUT    until the focused widget is the one named NAME
    atspi_query.py wait-selected TEXT TIMEOUT   until a selected row of a list is named TEXT
    atspi_query.py wait-description NAME PATTERN TIMEOUT
                                                until the description of the widget named NAME
                                                matches the regular expression PATTERN

Waits by polling the accessible tree, never by fixed sleeps; exits 1 with what it last saw when
the time runs out, 2 when the bus or the program cannot be reached.
"""

import re
import sys
import time

import pyatspi

APP = "quillory"


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower() == APP:
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    # The topic list's rows are the whole book: only the rows in view are read.
    limit = min(count, 400)
    for i in range(limit):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def focused_names(app):
    # The window that holds the focus says so too; the widget is the innermost one.
    names = []
    for node in walk(app):
        state = states(node)
        if state is not None and state.contains(pyatspi.STATE_FOCUSED):
            names.append(node.name)
    return names


def selected_rows(app):
    rows = []
    for node in walk(app):
        state = states(node)
        role = node.getRole()
        if (state is not None and state.contains(pyatspi.STATE_SELECTED) and
                role in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)):
            rows.append(node.name)
    return rows


def description_of(app, name):
    for node in walk(app):
        if node.name == name:
            return node.description
    return None


def wait(check, timeout, what):
    end = time.monotonic() + timeout
    seen = None
    while time.monotonic() < end:
        app = application()
        if app is not None:
            ok, seen = check(app)
            if ok:
                return 0
        time.sleep(0.2)
    print("atspi_query: %s; last seen: %r" % (what, seen), file=sys.stderr)
    return 1


def main(argv):
    try:
        pyatspi.Registry.getDesktop(0)
    except Exception as error:
        print("atspi_query: no accessibility bus: %s" % error, file=sys.stderr)
        return 2
    command = argv[1]
    if command == "dump":
        desktop = pyatspi.Registry.getDesktop(0)
        print("applications:", [desktop.getChildAtIndex(i).name
                                for i in range(desktop.childCount)], file=sys.stderr)
        app = application()
        for node in walk(app) if app is not None else []:
            print("  %s %r %r %s" % (node.getRoleName(), node.name, node.description,
                                     [pyatspi.stateToString(s) for s in states(node).getStates()]),
                  file=sys.stderr)
        return 0
    if command == "wait-focused":
        name, timeout = argv[2], float(argv[3])
        return wait(lambda app: (focused_names(app)[-1:] == [name], focused_names(app)),
                    timeout, "the focus never reached %r" % name)
    if command == "wait-window":
        name, timeout = argv[2], float(argv[3])

        def holds_focus(app):
            windows = [node.name for node in walk(app)
                       if node.getRole() == pyatspi.ROLE_FRAME and states(node) is not None and
                       states(node).contains(pyatspi.STATE_FOCUSED)]
            if name.endswith("*"):
                return any((w or "").startswith(name[:-1]) for w in windows), windows
            return name in windows, windows
        return wait(holds_focus, timeout, "no window %r with the focus" % name)
    if command == "wait-selected":
        text, timeout = argv[2], float(argv[3])
        return wait(lambda app: (text in selected_rows(app), selected_rows(app)), timeout,
                    "no selected row %r" % text)
    if command == "wait-description":
        name, pattern, timeout = argv[2], argv[3], float(argv[4])

        def described(app):
            description = description_of(app, name)
            return description is not None and re.fullmatch(pattern, description), description
        return wait(described, timeout, "%r never described as %r" % (name, pattern))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
