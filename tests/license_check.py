#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file of the program or its tests does not name its licence.

Usage: license_check.py SOURCE_ROOT. Every C++ source and header, script, style sheet, page, CMake file
and manual page under the root must carry the SPDX line among its first three lines. The build folders
are skipped, and so are the opening lines in book/openings/, which keep their own CC0 dedication.
"""
import pathlib
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"
SUFFIXES = {".cpp", ".h", ".js", ".sh", ".py", ".cmake", ".css", ".html", ".6"}
NAMES = {"CMakeLists.txt", "play", "test"}
SKIPPED = {".git", "node_modules", "tmp"}


def sources(root):
    for path in sorted(root.rglob("*")):
        parts = path.relative_to(root).parts
        if any(p in SKIPPED or p.startswith("build") for p in parts[:-1]):
            continue
        if parts[:2] == ("book", "openings") or not path.is_file():
            continue
        if path.suffix in SUFFIXES or path.name in NAMES or parts == (".ci", "run"):
            yield path


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    missing = []
    for path in sources(root):
        with path.open(encoding="utf-8", errors="replace") as f:
            head = [f.readline() for _ in range(3)]
        if not any(TAG in line for line in head):
            missing.append(path.relative_to(root))
    for path in missing:
        print(f"{path}: no '{TAG}' line among its first three lines")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
