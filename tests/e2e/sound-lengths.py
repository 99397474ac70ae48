#!/usr/bin/python3
"""Prints how long each sound in a recording lasted, in milliseconds, one a line.

Usage: sound-lengths.py FILE RATE

FILE holds raw 16-bit mono samples at RATE per second (as parec records a
sink's monitor). A sound is a stretch whose 10 ms windows are not silent;
sounds are apart when at least 300 ms of silence lies between them.
"""
import array
import sys


def main():
    path, rate = sys.argv[1], int(sys.argv[2])
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    window = rate // 100
    loud = [max((abs(s) for s in samples[i:i + window]), default=0) > 1000
            for i in range(0, len(samples) - window + 1, window)]
    gap = 30  # windows of silence that part two sounds
    start = None
    quiet = 0
    for i, is_loud in enumerate(loud + [False] * gap):
        if is_loud:
            if start is None:
                start = i
            quiet = 0
            last = i
        elif start is not None:
            quiet += 1
            if quiet >= gap:
                print((last - start + 1) * 10)
                start = None


if __name__ == "__main__":
    main()
