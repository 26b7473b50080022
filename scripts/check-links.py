#!/usr/bin/env python3
"""Checks that every deliverable links what it includes, and that a library built once is
in one shared library only.

Reads the link map the build writes (tavora-links.txt: each deliverable's folder, kind,
built file and the targets its target_link_libraries names) and the compile database.

1. Each #include in a deliverable's own files (its compiled sources and the headers in
   its folder) is resolved the way the compiler resolves it (the including file's folder
   for quoted names, then the -I/-isystem folders of the source's command). When it
   opens a header of another deliverable's folder, that deliverable must be named in the
   includer's own link list: being reached through a library it links is not enough.
2. No strong symbol of a single-copy library's objects is defined by more than one
   shared library of the build.

Exits 1 with one line per fault, 0 when the build keeps both rules.
"""

import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
STRONG = set("TDBR")
SOURCE_EXT = (".cpp", ".cc", ".c")
HEADER_EXT = (".h", ".hpp")


class Deliverable:
    def __init__(self, fields):
        self.name, self.kind, self.folder, self.file = fields[:4]
        self.links = set(filter(None, fields[4].split(";")))
        self.folder = os.path.realpath(self.folder)


def read_map(path):
    deliverables, single = {}, {}
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "single":
                single[fields[1]] = [o for o in fields[2].split(";") if o]
            elif fields[0] == "deliverable":
                d = Deliverable(fields[1:])
                deliverables[d.name] = d
    return deliverables, single


def include_dirs(command, directory):
    args = shlex.split(command)
    dirs = []
    for i, arg in enumerate(args):
        for flag in ("-I", "-isystem", "-iquote"):
            if arg == flag and i + 1 < len(args):
                dirs.append(args[i + 1])
            elif arg.startswith(flag) and len(arg) > len(flag) and flag == "-I":
                dirs.append(arg[2:])
    return [os.path.realpath(os.path.join(directory, d)) for d in dirs]


def target_of(output):
    # "tqwin4/CMakeFiles/tqwin4.dir/engine/X.cpp.o": the target is the name before ".dir".
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return m.group(1) if m else None


def output_of(command):
    args = shlex.split(command)
    return args[args.index("-o") + 1] if "-o" in args else ""


def owner_of(path, folders):
    """The deliverable whose folder holds the header (tests/ and bench/ belong to no one)."""
    best = None
    for name, folder in folders:
        if path.startswith(folder + os.sep):
            rest = path[len(folder) + 1:]
            if rest.split(os.sep)[0] in ("tests", "bench"):
                continue
            if best is None or len(folder) > len(best[1]):
                best = (name, folder)
    return best[0] if best else None


def resolve(name, quoted, includer, dirs):
    search = ([os.path.dirname(includer)] if quoted else []) + dirs
    for d in search:
        candidate = os.path.join(d, name)
        if os.path.isfile(candidate):
            return os.path.realpath(candidate)
    return None


def check_includes(deliverables, database):
    folders = [(d.name, d.folder) for d in deliverables.values()]
    faults = {}
    # The include folders of each deliverable's sources also resolve its headers' includes.
    files_dirs = {}
    target_dirs = {}
    for entry in database:
        target = target_of(output_of(entry.get("command", "")))
        if target not in deliverables:
            continue
        dirs = include_dirs(entry["command"], entry["directory"])
        target_dirs.setdefault(target, dirs)
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        # Generated sources live in the build folder: only the deliverable's own files count.
        if source.startswith(deliverables[target].folder + os.sep):
            files_dirs[source] = (target, dirs)
    for d in deliverables.values():
        if d.name not in target_dirs:
            continue
        for root, subdirs, files in os.walk(d.folder):
            rel = os.path.relpath(root, d.folder)
            if rel == ".":
                subdirs[:] = [s for s in subdirs if s not in ("tests", "bench")]
            for f in files:
                path = os.path.realpath(os.path.join(root, f))
                if f.endswith(HEADER_EXT) and owner_of(path, folders) == d.name:
                    files_dirs.setdefault(path, (d.name, target_dirs[d.name]))
    used = {}
    for path, (target, dirs) in sorted(files_dirs.items()):
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        for m in INCLUDE.finditer(text):
            header = resolve(m.group(2), m.group(1) == '"', path, dirs)
            if header is None:
                continue
            owner = owner_of(header, folders)
            if owner is None or owner == target:
                continue
            used.setdefault(target, set()).add(owner)
            if owner in deliverables[target].links:
                continue
            line = text.count("\n", 0, m.start()) + 1
            top = os.path.dirname(deliverables[target].folder)
            faults.setdefault((target, owner), []).append(
                f"{os.path.relpath(path, top)}:{line} includes {os.path.relpath(header, top)}")
    lines = [f"{target} does not link {owner} but includes its headers in {len(where)} places"
             f" (first {where[0]})" for (target, owner), where in sorted(faults.items())]
    for d in sorted(deliverables.values(), key=lambda d: d.name):
        if d.name not in target_dirs:
            continue
        for link in sorted(d.links - used.get(d.name, set())):
            lines.append(f"{d.name} links {link} but includes none of its headers")
    return lines


def strong_symbols(path, dynamic):
    args = ["nm", "--defined-only", "-P"] + (["-D"] if dynamic else []) + [path]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    symbols = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] in STRONG:
            symbols.add(parts[0])
    return symbols


def check_single_copies(deliverables, single):
    faults = []
    shared = [d for d in deliverables.values() if d.kind == "SHARED_LIBRARY" and d.file]
    missing = [f for f in [d.file for d in shared] + sum(single.values(), []) if not os.path.isfile(f)]
    if missing:
        return [f"{f} is not built (build before the check)" for f in missing]
    exported = {d.name: strong_symbols(d.file, True) for d in shared}
    for library, objects in sorted(single.items()):
        own = set()
        for o in objects:
            own |= strong_symbols(o, False)
        holders = {}
        for name, symbols in exported.items():
            found = own & symbols
            if found:
                holders[name] = found
        if len(holders) > 1:
            for name, found in sorted(holders.items()):
                sample = ", ".join(sorted(found)[:3])
                faults.append(f"{name} defines {len(found)} symbols of {library} ({sample}, ...):"
                              f" {library} is in {len(holders)} shared libraries")
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-links.py <build folder>")
    build = sys.argv[1]
    deliverables, single = read_map(os.path.join(build, "tavora-links.txt"))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as fh:
        database = json.load(fh)
    faults = check_includes(deliverables, database) + check_single_copies(deliverables, single)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(deliverables)} deliverables link what they include; "
          f"{', '.join(sorted(single))} built once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
