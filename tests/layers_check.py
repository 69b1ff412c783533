#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes a header that layers.txt does not allow its folder.

Usage: layers_check.py SOURCE_ROOT. Reads layers.txt at the root, then every .h and .cpp under each
folder it names; prints one line per include that breaks the table, and exits 1 if there is any.
"""
import pathlib
import re
import sys

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
# Folders whose code may reach the system (and so include system headers).
SYSTEM_FOLDERS = {"platform", "tools", "benchmarks"}


def read_table(path):
    table = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, sep, allowed = line.partition(":")
        if not sep or not folder.strip():
            sys.exit(f"{path}:{number}: expected 'folder: allowed ...'")
        table[folder.strip()] = set(allowed.split())
    return table


def allowed(folder, header, table):
    target = header.split("/", 1)[0]
    if "/" not in header or target == folder:
        return True
    rules = table[folder]
    return target in rules or header in rules


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    table = read_table(root / "layers.txt")
    faults = []
    for folder in table:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            name = source.relative_to(root)
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                quoted = QUOTED.match(line)
                if quoted:
                    header = quoted.group(1)
                    if header.split("/", 1)[0] in table and not allowed(folder, header, table):
                        faults.append(f"{name}:{number}: {folder}/ may not include \"{header}\"")
                    elif header.split("/", 1)[0] not in table and header.startswith("tests/"):
                        faults.append(f"{name}:{number}: {folder}/ may not include the tests' \"{header}\"")
                    continue
                angled = ANGLED.match(line)
                if angled and folder not in SYSTEM_FOLDERS and not re.fullmatch(r"[a-z_]+", angled.group(1)):
                    faults.append(f"{name}:{number}: {folder}/ may not include the system's <{angled.group(1)}>")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break layers.txt")
        return 1
    print(f"every include keeps to layers.txt ({len(table)} folders)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
