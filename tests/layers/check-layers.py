#!/usr/bin/env python3
"""Checks the program's includes against its layers.

Every folder of the program belongs to a layer; a file may include headers of
its own folder and of the layers its layer stands on, nothing above. The
folders' include graph (each core/ folder counted apart) must have no circle,
and the layers that need no window must not include Qt. Every folder with
sources is read: one that belongs to no layer fails the check, so a new
folder cannot slip past it.

Usage: check-layers.py SOURCE_ROOT
"""

import os
import re
import sys
from pathlib import Path

# Folder -> layer. main.cpp sits in the root folder, with start-up.
LAYER_OF = {
    "base": "base",
    "alarm/core": "rules",
    "menu/core": "rules",
    "face/core": "rules",
    "clock/core": "rules",
    "state/core": "rules",
    "platform": "platform",
    "state": "state",
    "face": "features",
    "alarm": "features",
    "menu": "features",
    "clock": "features",
    "ui": "window",
    "app": "startup",
    "": "startup",
}

# Layer -> the layers it may include (besides its own folder).
STANDS_ON = {
    "base": set(),
    "rules": {"base", "rules"},
    "platform": {"base"},
    "state": {"base", "rules", "platform"},
    "features": {"base", "rules", "platform", "state", "features"},
    "window": {"base", "rules", "platform", "state", "features"},
    "startup": {"base", "rules", "platform", "state", "features", "window", "startup"},
}

QT_FREE = {"base", "rules"}

# Top-level folders with sources that are not the program's.
NOT_PROGRAM = {"tests", "tools", "bench", "cmake", "docs", "res"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def source_folders(root):
    """Every folder below root with C++ sources, as a path relative to root
    ("" for root itself), leaving out hidden folders, build trees and the
    top-level folders that are not the program's."""
    for directory, subfolders, files in os.walk(root):
        here = Path(directory)
        relative = here.relative_to(root).as_posix()
        relative = "" if relative == "." else relative
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith(".")
            and not (relative == "" and name in NOT_PROGRAM)
            and not (here / name / "CMakeCache.txt").exists())
        if any(Path(name).suffix in (".h", ".cpp") for name in files):
            yield relative


def program_files(root, faults):
    for folder in source_folders(root):
        if folder not in LAYER_OF:
            faults.append(f"{folder}: a folder of the program in no layer")
            continue
        directory = root / folder if folder else root
        for path in sorted(directory.glob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield folder, path


def find_cycle(graph):
    """A list of folders forming a circle, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = Path(sys.argv[1]).resolve()
    faults = []
    graph = {}
    for folder, path in program_files(root, faults):
        layer = LAYER_OF[folder]
        name = path.relative_to(root)
        for kind, target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if kind == "<":
                if layer in QT_FREE and re.match(r"Q[A-Za-z]|qt", target):
                    faults.append(f"{name}: <{target}> - the {layer} layer needs no Qt")
                continue
            target_folder = str(Path(target).parent)
            target_folder = "" if target_folder == "." else target_folder
            if target_folder not in LAYER_OF:
                faults.append(f'{name}: "{target}" - not a folder of the program')
                continue
            if target_folder == folder:
                continue
            graph.setdefault(folder, set()).add(target_folder)
            target_layer = LAYER_OF[target_folder]
            if target_layer not in STANDS_ON[layer]:
                faults.append(f'{name}: "{target}" - {layer} may not include {target_layer}')
    cycle = find_cycle(graph)
    if cycle:
        faults.append("folders in a circle: " + " -> ".join(folder or "." for folder in cycle))
    for fault in faults:
        print(fault)
    if not faults:
        edges = sum(len(targets) for targets in graph.values())
        print(f"layers hold: {len(graph)} folders, {edges} folder includes, no circle")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
