#!/usr/bin/python3
"""Prints what a screen reader finds of a running application, as JSON: every
accessible object under the application's windows with its role, name,
states and place on the screen. Run on the session bus and display the
application uses; prints nothing and ends with status 1 while the
application is not (yet) on the accessibility bus.

    atspi_tree.py <application name>
"""
import json
import sys

import pyatspi


def walk(node, path, found, depth=0):
    if node is None or depth > 12:
        return
    try:
        states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
        try:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            extents = [box.x, box.y, box.width, box.height]
        except NotImplementedError:
            extents = None
        found.append({"path": path, "role": node.getRoleName(), "name": node.name or "",
                      "states": states, "extents": extents})
        for index in range(node.childCount):
            walk(node.getChildAtIndex(index), path + [index], found, depth + 1)
    except Exception as error:  # an object that went away while read
        found.append({"path": path, "error": str(error)})


def main():
    wanted = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == wanted:
            found = []
            walk(application, [], found)
            print(json.dumps(found))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
