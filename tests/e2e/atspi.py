#!/usr/bin/python3
"""What a screen reader sees of the running program, through the accessibility bus (AT-SPI).

The real-X tests call it to find windows and widgets by accessible name and to wait on their
state instead of sleeping. Every command waits up to --timeout seconds for what it needs and
exits 1 with a message (and the program's tree, for a missing object) when it does not come.

  atspi.py wait NAME [--role ROLE] [--state STATE]   an object of that name (and role, state);
                                                     a NAME ending in * is a prefix, one
                                                     between two *s a part of the name
  atspi.py gone NAME [--role ROLE]                   until no object has that name
  atspi.py text NAME                                 the text of the text object NAME
  atspi.py caret NAME                                "OFFSET<TAB>the screen line of the caret"
  atspi.py chars NAME FIRST [LAST]                   "X Y WIDTH HEIGHT" on the screen of each
                                                     character of the text NAME, FIRST to LAST
  atspi.py selected-text NAME [START END]            until the text's first selection runs
                                                     from START to END (END not in it), or
                                                     until it has none
  atspi.py rows NAME [ROW...]                        the row count, then the name of each ROW
  atspi.py listen FILE                               "EVENT<TAB>ROLE<TAB>NAME" of every focus,
                                                     caret, selection and text event and of
                                                     every window activated, one a line, until
                                                     it is killed; see heard() for the fields
                                                     some events add
  atspi.py press NAME [--role ROLE]                  the object's first action ("press")
  atspi.py focused                                   "ROLE<TAB>NAME" of the focused widget
  atspi.py extents NAME [--role ROLE]                "X Y WIDTH HEIGHT" on the screen
  atspi.py children NAME [--role ROLE]               "X Y WIDTH HEIGHT<TAB>ROLE<TAB>NAME" of each
                                                     child of the object, on the screen
  atspi.py selected NAME [--role ROLE]               the names of the object's selected children,
                                                     one a line
  atspi.py unnamed                                   the controls without a name (exit 1 if any)
  atspi.py tree                                      the program's tree, for a person to read
Lists, tables and texts are not walked into: a list of 20,000 rows would take minutes.
"""

import argparse
import json
import sys
import time

import pyatspi

APP = "Quillory"
LEAVES = {pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
          pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL}


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP:
                return app
        except Exception:  # an application that went away while we looked
            continue
    return None


def walk(node, depth=0):
    """Every object under node, depth first, without entering lists, tables and texts."""
    try:
        count = node.childCount
    except Exception:
        return
    yield node, depth
    # An object can go while the tree is walked (a dialog that closes): its subtree is skipped.
    try:
        leaf = node.getRole() in LEAVES
    except Exception:
        return
    if leaf:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def role_named(name):
    return getattr(pyatspi, "ROLE_" + name.upper())


def state_named(name):
    return getattr(pyatspi, "STATE_" + name.upper())


def matches(node, name, role, state):
    try:
        if len(name) > 1 and name.startswith("*") and name.endswith("*"):
            if name[1:-1] not in node.name:
                return False
        elif name.endswith("*"):
            if not node.name.startswith(name[:-1]):
                return False
        elif node.name != name:
            return False
        if role is not None and node.getRole() != role:
            return False
        return state is None or node.getState().contains(state)
    except Exception:
        return False


def find(name, role=None, state=None, interface=None):
    """The first object of that name (role, state) that offers the interface ("Text")."""
    app = application()
    if app is None:
        return None
    for node, _ in walk(app):
        if matches(node, name, role, state):
            if interface is None:
                return node
            try:
                return getattr(node, "query" + interface)()
            except NotImplementedError:
                continue
    return None


def waiting(what, timeout, probe):
    end = time.monotonic() + timeout
    while True:
        found = probe()
        if found is not None:
            return found
        if time.monotonic() > end:
            dump(sys.stderr)
            fail("no %s within %gs" % (what, timeout))
        time.sleep(0.1)


def dump(out):
    app = application()
    if app is None:
        print("(no application named %s on the bus)" % APP, file=out)
        return
    for node, depth in walk(app):
        try:
            print("%s%s '%s' %s" % ("  " * depth, node.getRoleName(), node.name,
                                    ",".join(pyatspi.stateToString(s)
                                             for s in node.getState().getStates())), file=out)
        except Exception:
            pass


def selection_of(text):
    """'START END' of the first selection of a Text interface, or 'none'."""
    if text.getNSelections() < 1:
        return "none"
    start, end = text.getSelection(0)
    return "%d %d" % (start, end)


def described(args):
    text = "'%s'" % args.name
    if getattr(args, "role", None):
        text += " (%s)" % args.role
    if getattr(args, "state", None):
        text += " [%s]" % args.state
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command")
    parser.add_argument("name", nargs="?")
    parser.add_argument("rest", nargs="*")
    parser.add_argument("--role")
    parser.add_argument("--state")
    parser.add_argument("--timeout", type=float, default=20)
    args = parser.parse_args()
    role = role_named(args.role) if args.role else None
    state = state_named(args.state) if args.state else None

    if args.command == "tree":
        dump(sys.stdout)
    elif args.command == "focused":
        def probe():
            app = application()
            found = None
            for node, _ in walk(app) if app is not None else []:
                try:
                    if (node.getState().contains(pyatspi.STATE_FOCUSED)
                            and node.getRole() != pyatspi.ROLE_FRAME):
                        found = node
                except Exception:
                    continue
            return found
        node = waiting("focused widget", args.timeout, probe)
        print("%s\t%s" % (node.getRoleName(), node.name))
    elif args.command == "unnamed":
        app = waiting("application", args.timeout, application)
        controls = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
                    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
                    pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
                    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PAGE_TAB}
        missing = ["%s under '%s'" % (node.getRoleName(), node.parent.name)
                   for node, _ in walk(app)
                   if node.getRole() in controls and not node.name]
        for line in missing:
            print(line)
        sys.exit(1 if missing else 0)
    elif args.command == "wait":
        waiting(described(args), args.timeout, lambda: find(args.name, role, state))
    elif args.command == "gone":
        waiting("end of " + described(args), args.timeout,
                lambda: True if find(args.name, role) is None else None)
    elif args.command in ("extents", "children"):
        node = waiting(described(args), args.timeout, lambda: find(args.name, role))
        nodes = [node] if args.command == "extents" else [
            node.getChildAtIndex(i) for i in range(node.childCount)]
        for each in nodes:
            box = each.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            where = "%d %d %d %d" % (box.x, box.y, box.width, box.height)
            print(where if args.command == "extents"
                  else "%s\t%s\t%s" % (where, each.getRoleName(), each.name))
    elif args.command == "selected":
        node = waiting(described(args), args.timeout, lambda: find(args.name, role))
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None and child.getState().contains(pyatspi.STATE_SELECTED):
                print(child.name)
    elif args.command == "press":
        node = waiting(described(args), args.timeout, lambda: find(args.name, role))
        node.queryAction().doAction(0)
    elif args.command in ("text", "caret"):
        text = waiting("text " + described(args), args.timeout,
                       lambda: find(args.name, role, state, "Text"))
        if args.command == "text":
            sys.stdout.write(text.getText(0, -1))
        else:
            caret = text.caretOffset
            line = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
            sys.stdout.write("%d\t%s" % (caret, line[0]))
    elif args.command == "chars":
        text = waiting("text " + described(args), args.timeout,
                       lambda: find(args.name, role, state, "Text"))
        first = int(args.rest[0])
        for offset in range(first, int(args.rest[-1]) + 1):
            box = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
            print("%d %d %d %d" % tuple(box))
    elif args.command == "selected-text":
        wanted = " ".join(args.rest) or "none"
        seen = []

        def probe():
            text = find(args.name, role, state, "Text")
            if text is None:
                return None
            now = selection_of(text)
            seen[:] = [now]
            return True if now == wanted else None
        end = time.monotonic() + args.timeout
        while probe() is None:
            if time.monotonic() > end:
                fail("%s %s in %s: last seen %s" % (args.command, " ".join(args.rest),
                                                    described(args), seen))
            time.sleep(0.1)
    elif args.command == "rows":
        table = waiting("list " + described(args), args.timeout,
                        lambda: find(args.name, role, state, "Table"))
        print(table.nRows)
        for row in args.rest:
            cell = table.getAccessibleAt(int(row), 0)
            print(cell.name if cell is not None else "")
    elif args.command == "listen":
        out = open(args.name, "a", buffering=1)

        def heard(event):
            # A state event is heard when the state is set, not when it is cleared. Some events
            # add fields after the name:
            #   text-selection-changed: "START END" of the text's selection as the event
            #                           arrives, or "none" (the event itself carries none);
            #   text-changed:insert/delete: "OFFSET LENGTH" and the text, as a JSON string;
            #   active-descendant-changed: the name of the new descendant.
            try:
                if event.type.startswith("object:state-changed:") and not event.detail1:
                    return
                source = event.source
                line = "%s\t%s\t%s" % (event.type, source.getRoleName(), source.name)
                if event.type.startswith("object:text-selection-changed"):
                    line += "\t" + selection_of(source.queryText())
                elif event.type.startswith("object:text-changed"):
                    line += "\t%d %d\t%s" % (event.detail1, event.detail2,
                                              json.dumps(str(event.any_data)))
                elif event.type.startswith("object:active-descendant-changed"):
                    line += "\t" + (event.any_data.name if event.any_data is not None else "")
                out.write(line + "\n")
            except Exception:
                pass
        for kind in ("object:state-changed:focused", "object:state-changed:selected",
                     "object:text-caret-moved", "object:text-selection-changed",
                     "object:text-changed", "object:selection-changed",
                     "object:active-descendant-changed", "window:activate"):
            pyatspi.Registry.registerEventListener(heard, kind)
        out.write("listening\n")
        pyatspi.Registry.start()
    else:
        fail("unknown command " + args.command)


if __name__ == "__main__":
    main()
