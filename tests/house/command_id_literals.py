#!/usr/bin/env python3
"""Fails when a command id is written as a number in src/ or apps/.

Every command id has one name, in src/settings/CommandIds.h. This reads the
ids there, checks that every menu item and key of the language files and
every row of the tool catalog has such a name, and then looks through every
file under src/ and apps/ (but the header) for one of the ids written as a
decimal number, in code or in a comment. Each finding is printed as
file:line: message; the exit status is 1 when there is one.

Usage: command_id_literals.py SOURCE_DIR
"""
import os
import re
import sys

HEADER = os.path.join("src", "settings", "CommandIds.h")
LANGUAGE_FILES = [os.path.join("resources", "GTZ_En.LAN"), os.path.join("resources", "GTZ_Chs.LAN")]
CATALOG = os.path.join("src", "tools", "ToolCatalog.cpp")
NUMBER = re.compile(r"(?<![\w.'])(\d+)(?![\w']|\.\d)")


def header_ids(root):
    """name -> number, and number -> first name, of CommandIds.h."""
    names, numbers = {}, {}
    with open(os.path.join(root, HEADER), encoding="utf-8") as f:
        for name, value in re.findall(r"^constexpr\s+UINT\s+(ID_\w+)\s*=\s*(\w+)\s*;", f.read(), re.M):
            number = int(value) if value.isdigit() else names[value]
            names[name] = number
            numbers.setdefault(number, name)
    return names, numbers


def language_ids(path):
    """(line, id) of every menu item and key command of a language file."""
    found = []
    section = ""
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            text = line.strip()
            if text.startswith("["):
                section = text
                continue
            if section.startswith("[Menu "):
                m = re.match(r"ITEM\s+(\d+)\b", text)
                if m:
                    found.append((line_no, int(m.group(1))))
            elif section.startswith("[Accelerators "):
                m = re.match(r".+=\s*(\d+)$", text)
                if m:
                    found.append((line_no, int(m.group(1))))
    return found


def catalog_rows(path):
    """(line, first field) of every row of the catalog's command table."""
    rows = []
    with open(path, encoding="utf-8") as f:
        inside = False
        for line_no, line in enumerate(f, 1):
            if re.match(r"\s*const\s+CToolCommand\s+kCommands\[\]\s*=\s*\{", line):
                inside = True
                continue
            if inside and line.startswith("};"):
                break
            m = re.match(r"\s*\{\s*(?:\.m_nId\s*=\s*)?(\w+)", line) if inside else None
            if m:
                rows.append((line_no, m.group(1)))
    return rows


def text_files(root, folder):
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(base, name)
            try:
                with open(path, encoding="utf-8") as f:
                    yield path, f.read()
            except (UnicodeDecodeError, OSError):
                continue


def main(root):
    faults = []
    names, numbers = header_ids(root)
    for rel in LANGUAGE_FILES:
        for line_no, number in language_ids(os.path.join(root, rel)):
            if number not in numbers:
                faults.append("%s:%d: command %d has no name in %s" % (rel, line_no, number, HEADER))
    for line_no, first in catalog_rows(os.path.join(root, CATALOG)):
        if first not in names:
            faults.append("%s:%d: the catalog row's command %s is no name of %s" % (CATALOG, line_no, first, HEADER))
    header = os.path.normpath(os.path.join(root, HEADER))
    for folder in ("src", "apps"):
        for path, text in text_files(root, folder):
            if os.path.normpath(path) == header:
                continue
            for line_no, line in enumerate(text.split("\n"), 1):
                for m in NUMBER.finditer(line):
                    number = int(m.group(1))
                    if number in numbers and m.group(1) == str(number):
                        faults.append("%s:%d: %s is written as a number; its name is %s" %
                                      (os.path.relpath(path, root), line_no, m.group(1), numbers[number]))
    for fault in faults:
        print(fault)
    if faults:
        print("%d command id(s) without their name" % len(faults))
        return 1
    print("%d command ids, each written by its name" % len(numbers))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
