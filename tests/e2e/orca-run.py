#!/usr/bin/python3
"""orca-run.py - runs the Orca screen reader for the end-to-end tests.

  orca-run.py LOG [ORCA-ARGUMENTS...]

Orca writes its debug log to LOG line by line, so that the test reads each
utterance ("SPEECH OUTPUT: '...'") as soon as Orca speaks it rather than when a
buffer happens to fill. Orca's launcher refuses to start while any other Orca
of the same user runs anywhere on the machine; this one lives on the test's
own session and accessibility bus, where no other screen reader can be, so that
check is left out and test runs side by side do not stop each other.
"""
import builtins
import runpy
import sys

LAUNCHER = "/usr/bin/orca"


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    log = argv[1]
    plain_open = builtins.open

    def open_log_line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
        if file == log and "w" in mode:
            buffering = 1
        return plain_open(file, mode, buffering, *args, **kwargs)

    builtins.open = open_log_line_by_line
    sys.argv = ["orca", "--debug-file", log] + argv[2:]
    launcher = runpy.run_path(LAUNCHER, run_name="orca_launcher")
    launcher["main"].__globals__["otherOrcas"] = lambda: []
    return launcher["main"]()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
