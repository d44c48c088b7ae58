#!/usr/bin/python3
"""Reads a running client over the real AT-SPI bus, as a screen reader does (pyatspi on
libatspi), and says what a reader would miss on its window.

Started with the client's process id; prints "ready" once the client is on the bus. Then, for
each line "audit STOP" on standard input, it walks the client's whole tree and prints one JSON
line: {"stop": STOP, "shown": N, "faults": [...], "tree": [...]}. It stays up across stops and
walks hidden nodes too, so that, like a reader that has been running all along, it holds on to
what the bridge told it of a node when it first saw it (its interfaces, as libatspi keeps
them): a node first seen while hidden must still have its place on screen once shown.
"""
import json
import sys
import time

import pyatspi

TEXT_ROLES = {
    pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_ALERT,
    pyatspi.ROLE_NOTIFICATION, pyatspi.ROLE_DIALOG, pyatspi.ROLE_LINK, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_FRAME, pyatspi.ROLE_HEADING,
}
# Nodes of these roles are drawn as nothing of their own or run beside what they belong to.
NO_PLACE_ROLES = {pyatspi.ROLE_APPLICATION}
# Containers a reader names as the focus comes into them ("layered pane"): nameless, they are
# stops that say nothing.
CONTAINER_ROLES = {pyatspi.ROLE_LAYERED_PANE, pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER,
                   pyatspi.ROLE_SCROLL_PANE}


def find_application(pid, timeout_s):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                continue
        time.sleep(0.1)
    return None


def describe(node, role, name):
    return "%s '%s'" % (pyatspi.Atspi.role_get_name(role) if role is not None else "?", name)


def walk(node, depth, shown_above, out):
    """Every node below `node`, depth first; shown ones are audited."""
    try:
        role = node.getRole()
        name = node.name or ""
        states = node.getState()
        interfaces = set(node.get_interfaces())
        count = node.childCount
    except Exception as error:  # a node gone while walking
        out["faults"].append("a node cannot be read: %s" % error)
        return
    shown = shown_above and states.contains(pyatspi.STATE_SHOWING) and states.contains(
        pyatspi.STATE_VISIBLE)
    if shown:
        out["shown"] += 1
        where = describe(node, role, name.replace("\n", " "))
        state_names = sorted(
            pyatspi.Atspi.StateType(s).value_nick for s in states.getStates())
        line = {"depth": depth, "role": pyatspi.Atspi.role_get_name(role), "name": name,
                "states": state_names}
        if role in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
            out["faults"].append("no role: " + where)
        if not name.strip() and (role in TEXT_ROLES or states.contains(pyatspi.STATE_FOCUSABLE)):
            out["faults"].append("no name: " + where)
        if not name.strip() and role in CONTAINER_ROLES:
            out["faults"].append("nameless container: " + where)
        if not state_names:
            out["faults"].append("no states: " + where)
        if role not in NO_PLACE_ROLES:
            if "Component" not in interfaces:
                out["faults"].append("no place on screen (no Component): " + where)
            else:
                extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                line["extents"] = [extents.x, extents.y, extents.width, extents.height]
                if extents.width <= 0 or extents.height <= 0:
                    out["faults"].append("no size on screen: %s at %s" % (where, line["extents"]))
        out["tree"].append(line)
    for index in range(count):
        child = node.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1, shown, out)


def main():
    pid = int(sys.argv[1])
    app = find_application(pid, 20.0)
    if app is None:
        print("no application with process id %d on the accessibility bus" % pid, flush=True)
        return 1
    print("ready", flush=True)
    for command in sys.stdin:
        verb, _, stop = command.strip().partition(" ")
        if verb != "audit":
            continue
        out = {"stop": stop, "shown": 0, "faults": [], "tree": []}
        walk(app, 0, True, out)
        print(json.dumps(out, ensure_ascii=False), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
