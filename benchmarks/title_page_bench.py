#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Milliseconds from starting the game on a pseudo-terminal of 80 x 25 to the title page on it.

Usage: python3 benchmarks/title_page_bench.py [BUILD_DIR] [RUNS]   (from the project root)

Each run forks, starts the game on a new pseudo-terminal and reads what it writes until the title
page's version line has come, then kills it. The time includes this script's own fork and exec,
which a program that prints the line at once shows (the last line of the output).
"""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

MARKER = b"Version 3.80"


def time_to_marker(argv, marker):
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ["TERM"] = "xterm-256color"
        os.execv(argv[0], argv)
    seen = b""
    while marker not in seen:
        ready, _, _ = select.select([fd], [], [], 5)
        if not ready:
            break
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
    elapsed = (time.perf_counter() - start) * 1000
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return elapsed if marker in seen else None


def report(name, times):
    times = [t for t in times if t is not None]
    if not times:
        print(f"{name}: never saw the title page")
        return
    print(f"{name}: median {statistics.median(times):.2f} ms, min {min(times):.2f}, max {max(times):.2f}"
          f" over {len(times)} runs")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    game = os.path.realpath(os.path.join(build, "ochess"))
    # A directory of its own, so that no saved game or book of the working directory is read.
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        report("title page", [time_to_marker([game], MARKER) for _ in range(runs)])
        echo = ["/bin/sh", "-c", "echo '" + MARKER.decode() + "'; sleep 1"]
        report("a shell printing the line (this script's own share)",
               [time_to_marker(echo, MARKER) for _ in range(runs)])


if __name__ == "__main__":
    main()
