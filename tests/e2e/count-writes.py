#!/usr/bin/python3
"""count-writes.py - counts how often a file is saved, as the kernel reports it
(inotify), so the end-to-end tests can tell that the settings were written
exactly once.

  count-writes.py FOLDER NAME READY

Watches FOLDER for a file renamed into place as NAME: how an atomic save lands
(the settings are only ever saved so; merely opening the file for writing, as
the settings library does to see whether it could, is no save). Touches READY
once the watch is set; on SIGTERM or SIGINT prints the number of saves and exits.
"""
import ctypes
import os
import signal
import struct
import sys

IN_MOVED_TO = 0x00000080
EVENT_HEADER = struct.Struct("iIII")

libc = ctypes.CDLL(None, use_errno=True)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder, name, ready = argv[1], argv[2].encode(), argv[3]
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, folder.encode(), IN_MOVED_TO) < 0:
        print("count-writes.py: cannot watch", folder, file=sys.stderr)
        return 1
    writes = 0

    class Stop(Exception):
        pass

    def stop(*_):
        # timeout(1) passes a signal on to its command twice (to it and to its
        # process group): the second must not cut the count's printing short.
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        raise Stop()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    open(ready, "w").close()
    try:
        while True:
            data = os.read(fd, 65536)
            offset = 0
            while offset + EVENT_HEADER.size <= len(data):
                _, mask, _, length = EVENT_HEADER.unpack_from(data, offset)
                start = offset + EVENT_HEADER.size
                event_name = data[start:start + length].rstrip(b"\0")
                offset = start + length
                if event_name == name and mask & IN_MOVED_TO:
                    writes += 1
    except Stop:
        pass
    print(writes)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
