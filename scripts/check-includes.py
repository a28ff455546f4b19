#!/usr/bin/env python3
"""Compile every source file of the project on its own, syntax only.

The test build compiles unity batches, where a file sees the headers of the
files before it, and the other builds precompile Qt and GoogleTest: either
hides a header a file uses without including it. This check reads the
compile commands of a tree configured without VL_UNITY
(CMAKE_EXPORT_COMPILE_COMMANDS=ON), drops the precompiled header from each and
compiles the file alone with -fsyntax-only. It prints each file that fails
with the compiler's first lines and exits non-zero when one does.

    check-includes.py BUILD_DIR [-j N] [--since REF [--most N] | --all] [FILE ...]

Every source of the project (--all) costs about half an hour of CPU; with
--since REF only the sources changed since REF are checked, with every
source that includes, directly or through other headers, a header changed
since then; with --most N, a change reaching more than N sources checks
only those that include a changed header directly. FILEs check those
sources only.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


def own_command(entry):
    """The entry's command without its precompiled header, syntax only."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            i += 2
            continue
        if a in ("-Xclang",) and i + 3 < len(args) and args[i + 1] in ("-include-pch", "-include"):
            i += 4
            continue
        if a == "-Winvalid-pch":
            i += 1
            continue
        if a == "-o" and i + 1 < len(args):
            i += 2
            continue
        if a == "-c":
            i += 1
            continue
        out.append(a)
        i += 1
    return out[:1] + ["-fsyntax-only"] + out[1:]


def with_compiler(args, compiler):
    return ([compiler] + args[1:]) if compiler else args


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def include_graph(source, files):
    """Each file of the tree (relative path) with the files that include it."""
    by_suffix = {}
    for f in files:
        parts = f.split("/")
        for k in range(len(parts)):
            by_suffix.setdefault("/".join(parts[k:]), []).append(f)
    included_by = {}
    for f in files:
        try:
            with open(os.path.join(source, f), encoding="utf-8", errors="replace") as text:
                names = INCLUDE.findall(text.read())
        except OSError:
            continue
        here = os.path.dirname(f)
        for name in names:
            own = os.path.normpath(os.path.join(here, name))
            targets = [own] if own in by_suffix.get(own, []) else by_suffix.get(os.path.normpath(name), [])
            for t in targets:
                included_by.setdefault(t, set()).add(f)
    return included_by


def changed_sources(source, since, most):
    """The sources changed since `since`, and those that include a header changed since then
    (through other headers too; only directly when that reaches more than `most` sources)."""
    out = subprocess.run(["git", "-C", source, "diff", "--name-only", since, "--"], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    changed = [f for f in out.stdout.split("\n") if f]
    listed = subprocess.run(["git", "-C", source, "ls-files", "--", "src", "tests", "bench", "apps"],
                            capture_output=True, text=True).stdout.split("\n")
    files = [f for f in listed if f.endswith((".h", ".hpp", ".cpp", ".inc"))]
    included_by = include_graph(source, files)
    reached = set(changed)
    todo = list(changed)
    while todo:
        for user in included_by.get(todo.pop(), ()):
            if user not in reached:
                reached.add(user)
                todo.append(user)
    sources = [f for f in reached if f.endswith(".cpp")]
    if most and len(sources) > most:
        direct = set(changed)
        for f in changed:
            direct |= included_by.get(f, set())
        print(f"check-includes: the change reaches {len(sources)} sources; "
              f"checking the {len([f for f in direct if f.endswith('.cpp')])} changed or including a changed header directly")
        sources = [f for f in direct if f.endswith(".cpp")]
    return {os.path.join(source, f) for f in sources}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--compiler", default="", help="compile with this compiler instead of the tree's")
    parser.add_argument("--sample", type=int, default=0, help="check only every N-th file (timing)")
    parser.add_argument("--since", default="", help="only the sources a change since this commit can reach")
    parser.add_argument("--most", type=int, default=0,
                        help="with --since: past this many sources reached, only direct includers of changed headers")
    parser.add_argument("--all", action="store_true", help="every source (the default without --since or FILEs)")
    parser.add_argument("files", nargs="*", help="only these sources")
    opts = parser.parse_intermixed_args()
    source = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    build = os.path.realpath(opts.build_dir)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    # The project's own sources; generated ones (precompiled headers, the
    # built-in texts) are left to the build.
    mine = [e for e in entries
            if os.path.realpath(e["file"]).startswith(source + os.sep)
            and not os.path.realpath(e["file"]).startswith(build + os.sep)
            and e["file"].endswith(".cpp")]
    seen = set()
    unique = []
    for e in mine:
        key = os.path.realpath(e["file"])
        if key not in seen:
            seen.add(key)
            unique.append(e)
    unique.sort(key=lambda e: e["file"])
    if opts.files:
        wanted = {os.path.realpath(f) for f in opts.files}
        unique = [e for e in unique if os.path.realpath(e["file"]) in wanted]
    elif opts.since and not opts.all:
        wanted = changed_sources(source, opts.since, opts.most)
        if wanted is None:
            print(f"check-includes: no commit {opts.since} to compare with; checking every source")
        else:
            unique = [e for e in unique if os.path.realpath(e["file"]) in wanted]
    if opts.sample > 1:
        unique = unique[:: opts.sample]

    def check(entry):
        r = subprocess.run(with_compiler(own_command(entry), opts.compiler), cwd=entry["directory"], capture_output=True, text=True)
        return entry["file"], r.returncode, r.stderr

    start = time.time()
    failed = 0
    with ThreadPoolExecutor(max_workers=opts.j) as pool:
        for path, rc, err in pool.map(check, unique):
            if rc != 0:
                failed += 1
                print(f"--- {os.path.relpath(path, source)}")
                print("\n".join(err.splitlines()[:12]))
    usage = os.times()
    print(f"checked {len(unique)} files alone: {failed} failed, "
          f"{time.time() - start:.0f} s wall, {usage.children_user + usage.children_system:.0f} s CPU")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
