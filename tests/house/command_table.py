#!/usr/bin/env python3
"""Fails when docs/commands.md is not what vl-commands prints now.

Usage: command_table.py VL_COMMANDS SOURCE_DIR

Runs the program on the two language files and compares its table with the
committed copy; on a difference it prints the unified diff (committed copy
first) and the command that writes the file anew.
"""
import difflib
import os
import subprocess
import sys


def main(program, root):
    english = os.path.join(root, "resources", "GTZ_En.LAN")
    chinese = os.path.join(root, "resources", "GTZ_Chs.LAN")
    run = subprocess.run([program, english, chinese], capture_output=True, text=True)
    if run.returncode != 0:
        sys.stdout.write(run.stderr)
        print("vl-commands failed with status %d" % run.returncode)
        return 1
    committed_path = os.path.join(root, "docs", "commands.md")
    with open(committed_path, encoding="utf-8") as f:
        committed = f.read()
    if committed == run.stdout:
        print("docs/commands.md is vl-commands' table (%d lines)" % committed.count("\n"))
        return 0
    sys.stdout.writelines(difflib.unified_diff(committed.splitlines(True), run.stdout.splitlines(True),
                                               "docs/commands.md", "vl-commands"))
    print("\ndocs/commands.md differs from the table of the commands; write it anew with")
    print("  %s resources/GTZ_En.LAN resources/GTZ_Chs.LAN > docs/commands.md" % program)
    return 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
