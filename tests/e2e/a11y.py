#!/usr/bin/python3
"""a11y.py - reads the running program's windows through the desktop's
accessibility tree (AT-SPI), so the end-to-end tests can see texts and find
controls the way a screen reader does.

  a11y.py texts TITLE              the texts of the window's labels, list lines
                                   and fields, one per line, in tree order
  a11y.py point TITLE ROLE WHICH   "X Y", the screen centre of a control: the
                                   WHICH-th (from 0) control of that role, or
                                   the one of that role named WHICH
  a11y.py about TITLE ROLE         the name and then the description of the
                                   first node of that role, one per line
  a11y.py tree TITLE               every node: role, name and description,
                                   indented by depth
  a11y.py unnamed TITLE            the focusable nodes without a name, one per
                                   line (nothing when every one has a name)
  a11y.py checked TITLE ROLE NAME  "checked" or "unchecked": the state of the
                                   control of that role and name
  a11y.py names TITLE ROLE         the names of the nodes of that role, one per
                                   line
  a11y.py value TITLE ROLE NAME    "VALUE MIN MAX TEXT" of the node of that role
                                   and name: its value (AT-SPI Value) and text
  a11y.py labels TITLE ROLE        the names of what labels the first node of
                                   that role (its "labelled by" relation), one
                                   per line

TITLE is a top-level window's exact title; where several windows have it (the
clock and a message box are both "TONDORA"), all of them are read, in tree
order. ROLE is an AT-SPI role name such as
"push button", "text", "combo box", "menu item", "list item".
Exit code 1 when the window or the control is not there.
"""
import sys

import pyatspi


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None:
                yield window


def windows_titled(title):
    return [window for window in windows() if window.name == title]


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    try:
        text = node.queryText()
        content = text.getText(0, -1)
        if content:
            return content
    except NotImplementedError:
        pass
    return node.name


def nodes(found):
    for window in found:
        yield from descendants(window)


def texts(found):
    wanted = {"label", "list item", "text"}
    return [text_of(n) for n in nodes(found) if n.getRoleName() in wanted]


def point(found, role, which):
    matches = [n for n in nodes(found) if n.getRoleName() == role]
    if which.isdigit():
        index = int(which)
        node = matches[index] if index < len(matches) else None
    else:
        node = next((n for n in matches if n.name == which), None)
    if node is None:
        return None
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + w // 2, y + h // 2


def tree(node, depth=0):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        print("%s%s | %s | %s" % ("  " * depth, child.getRoleName(), child.name, child.description))
        tree(child, depth + 1)


def unnamed(found):
    return ["%s (%s)" % (n.getRoleName(), n.description) for n in nodes(found)
            if n.getState().contains(pyatspi.STATE_FOCUSABLE) and not n.name.strip()]


def value(found, role, name):
    node = next((n for n in nodes(found) if n.getRoleName() == role and n.name == name), None)
    if node is None:
        return None
    try:
        number = node.queryValue()
    except NotImplementedError:
        return None
    return "%g %g %g %s" % (number.currentValue, number.minimumValue, number.maximumValue, text_of(node))


def labels(node):
    found = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            found += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return found


ARGUMENTS = {"texts": 3, "point": 5, "about": 4, "tree": 3, "unnamed": 3, "checked": 5, "names": 4, "value": 5,
             "labels": 4}


def main(argv):
    if len(argv) < 2 or ARGUMENTS.get(argv[1]) != len(argv):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = windows_titled(argv[2])
    if not found:
        return 1
    if argv[1] == "texts":
        for line in texts(found):
            print(line)
        return 0
    if argv[1] == "tree":
        for window in found:
            tree(window)
        return 0
    if argv[1] == "unnamed":
        for line in unnamed(found):
            print(line)
        return 0
    if argv[1] == "checked":
        node = next((n for n in nodes(found) if n.getRoleName() == argv[3] and n.name == argv[4]), None)
        if node is None:
            return 1
        print("checked" if node.getState().contains(pyatspi.STATE_CHECKED) else "unchecked")
        return 0
    if argv[1] == "names":
        for node in nodes(found):
            if node.getRoleName() == argv[3]:
                print(node.name)
        return 0
    if argv[1] == "value":
        line = value(found, argv[3], argv[4])
        if line is None:
            return 1
        print(line)
        return 0
    if argv[1] == "labels":
        node = next((n for n in nodes(found) if n.getRoleName() == argv[3]), None)
        if node is None:
            return 1
        for name in labels(node):
            print(name)
        return 0
    if argv[1] == "about":
        node = next((n for n in nodes(found) if n.getRoleName() == argv[3]), None)
        if node is None:
            return 1
        print(node.name)
        print(node.description)
        return 0
    where = point(found, argv[3], argv[4])
    if where is None:
        return 1
    print(*where)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
