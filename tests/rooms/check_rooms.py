#!/usr/bin/env python3
"""Checks the house against its map (cmake/rooms.cmake).

  check_rooms.py --source DIR --build DIR   fails on a link in the build's target graph (CMake's
                                            file API reply), an #include "...", a QML import of a
                                            room's module or a README table that the map does not
                                            allow or match
  check_rooms.py --source DIR --includes    prints the include edges between rooms and any circle
  check_rooms.py --source DIR --write-readme
"""

import argparse
import collections
import glob
import json
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".hpp")
# Target kinds that take part in linking; utility targets (lint, translations, ...) do not.
LINKED_KINDS = {"EXECUTABLE", "STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                "INTERFACE_LIBRARY"}
README_HEADER = "| room | may use | holds |"
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
IMPORT_LINE = re.compile(r'^\s*import\s+(Pelmora[\w.]*)')
# How app/<room>/CMakeLists.txt makes a room's QML module.
ROOM_MODULE_CALL = re.compile(r'^\s*pelmora_room_module\(\s*(\S+)\s+URI\s+([\w.]+)', re.M)


class Room:
    def __init__(self, name, folders, targets, module, uses, holds):
        self.name, self.folders, self.targets, self.uses, self.holds = name, folders, targets, uses, holds
        self.module = module


def tokens(text):
    """The words and quoted strings of a CMake file, comments dropped."""
    return re.findall(r'"((?:[^"\\]|\\.)*)"|(\(|\))|([^\s()"#]+)|#[^\n]*', text)


def read_map(path):
    rooms, words, inside = [], [], False
    for quoted, paren, word in tokens(open(path, encoding="utf-8").read()):
        if not (quoted or paren or word):
            continue  # a comment
        if paren == "(":
            inside = True
        elif paren == ")":
            inside = False
            rooms.append(parse_room(words))
            words = []
        elif inside:
            words.append(("w", word) if word else ("q", quoted))
    return rooms


def parse_room(words):
    name = words[0][1]
    fields = {"FOLDERS": [], "TARGETS": [], "MODULE": [], "USES": [], "HOLDS": []}
    current = None
    for kind, value in words[1:]:
        if kind == "w" and value in fields:
            current = value
        else:
            fields[current].append(value)
    module = fields["MODULE"][0] if fields["MODULE"] else None
    return Room(name, fields["FOLDERS"], fields["TARGETS"], module, fields["USES"], " ".join(fields["HOLDS"]))


def check_map(rooms):
    """The map itself: known rooms only, and no circle."""
    names = {room.name for room in rooms}
    faults = []
    seen = set()
    for room in rooms:
        for used in room.uses:
            if used not in names:
                faults.append(f"map: {room.name} uses {used}, which is no room")
            elif used not in seen:
                faults.append(f"map: {room.name} uses {used}, which comes later (a room uses only rooms above it)")
        seen.add(room.name)
    return faults


def allowed(rooms):
    """Each room with the rooms it may reach: those it uses and what they may use."""
    by_name = {room.name: room for room in rooms}
    reach = {}
    for room in rooms:  # lower rooms first, so every used room is done already
        reach[room.name] = set()
        for used in room.uses:
            if used in by_name:
                reach[room.name] |= {used} | reach.get(used, set())
    return reach


def room_of_path(rooms, path):
    best, length = None, -1
    for room in rooms:
        for folder in room.folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > length:
                best, length = room, len(folder)
    return best


def source_files(source, rooms):
    top = {room_folder.split("/")[0] for room in rooms for room_folder in room.folders}
    files = []
    for entry in sorted(os.listdir(source)):
        if entry.startswith(".") or not os.path.isdir(os.path.join(source, entry)):
            continue
        for folder, dirs, names in os.walk(os.path.join(source, entry)):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    files.append(os.path.relpath(os.path.join(folder, name), source))
    # Folders the map does not name hold no code of the project (build trees and the like) only
    # when they have no CMakeLists.txt of their own.
    return [f for f in files if f.split("/")[0] in top or os.path.exists(os.path.join(source, f.split("/")[0], "CMakeLists.txt"))]


def include_edges(source, rooms):
    """(from room, to room, including file, included file, line) for every include across rooms,
    and the files no room holds."""
    files = source_files(source, rooms)
    known = set(files)
    by_name = collections.defaultdict(list)
    for f in files:
        by_name[os.path.basename(f)].append(f)
    edges, homeless, unqualified = [], [], []
    for f in files:
        here = room_of_path(rooms, f)
        if here is None:
            homeless.append(f)
            continue
        for number, line in enumerate(open(os.path.join(source, f), encoding="utf-8", errors="replace"), 1):
            match = INCLUDE_LINE.match(line)
            if not match:
                continue
            name = match.group(1)
            relative = os.path.normpath(os.path.join(os.path.dirname(f), name))
            if relative in known:
                target = relative
            elif "app/" + name in known:
                target = "app/" + name
            elif len(by_name.get(os.path.basename(name), [])) == 1:
                # Found through some target's include path.
                target = by_name[os.path.basename(name)][0]
                if target.startswith("app/") and "/" not in name and os.path.dirname(target) != os.path.dirname(f):
                    unqualified.append(f"{f}:{number}: includes {target} by its bare name; write \"{target[4:]}\"")
            else:
                continue  # generated or outside the tree
            there = room_of_path(rooms, target)
            if there is not None and there is not here:
                edges.append((here.name, there.name, f, target, number))
    return edges, homeless, unqualified


def module_of_path(rooms, path):
    """The QML module a file is in: its room's, or for a room without one, that of the nearest room
    around it that has one."""
    holders = [(len(folder), room.module) for room in rooms if room.module for folder in room.folders
               if path == folder or path.startswith(folder + "/")]
    return max(holders)[1] if holders else None


def qml_faults(source, rooms, reach):
    """Every QML import of one of the app's modules must name the file's own room or one it may use,
    and every room module the build makes must be the one the map gives its room."""
    by_module = {room.module: room for room in rooms if room.module}
    faults = []
    for folder, dirs, names in os.walk(os.path.join(source, "app")):
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, source)
            if name == "CMakeLists.txt":
                for target, uri in ROOM_MODULE_CALL.findall(open(path, encoding="utf-8").read()):
                    here = room_of_path(rooms, relative)
                    if here is None or here.module != uri or target not in here.targets:
                        faults.append(f"{relative}: makes {target} with the module {uri}, which the map "
                                      f"does not give the room {here.name if here else '?'}")
                continue
            if not name.endswith(".qml"):
                continue
            here = room_of_path(rooms, relative)
            own = module_of_path(rooms, relative)
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                match = IMPORT_LINE.match(line)
                if not match or here is None:
                    continue
                there = by_module.get(match.group(1))
                if there is None:
                    faults.append(f"{relative}:{number}: imports {match.group(1)}, which no room makes")
                elif there.module != own and there.name not in reach[here.name]:
                    faults.append(f"import: {relative}:{number} -> {there.module}: {here.name} may not use {there.name}")
    return faults


def file_api_targets(build):
    replies = sorted(glob.glob(os.path.join(build, ".cmake", "api", "v1", "reply", "index-*.json")))
    if not replies:
        raise SystemExit(f"no CMake file API reply in {build}: configure it with scripts/build")
    reply_dir = os.path.dirname(replies[-1])
    index = json.load(open(replies[-1], encoding="utf-8"))
    codemodel = next(r for r in index["objects"] if r["kind"] == "codemodel")
    model = json.load(open(os.path.join(reply_dir, codemodel["jsonFile"]), encoding="utf-8"))
    targets = {}
    for ref in model["configurations"][0]["targets"]:
        data = json.load(open(os.path.join(reply_dir, ref["jsonFile"]), encoding="utf-8"))
        targets[data["id"]] = data
    return targets


def where(target, backtrace):
    graph = target.get("backtraceGraph")
    if not graph or backtrace is None:
        return ""
    node = graph["nodes"][backtrace]
    line = f":{node['line']}" if "line" in node else ""
    return f" ({graph['files'][node['file']]}{line})"


def link_faults(rooms, reach, build):
    targets = file_api_targets(build)
    named = {t: room for room in rooms for t in room.targets}
    names = {data["name"] for data in targets.values()}

    def room_of_target(data):
        name = data["name"]
        if name in named:
            return named[name]
        # Qt's helpers (X_autogen, X_resources_1, ...) go with X.
        owners = [n for n in names if n != name and name.startswith(n + "_")]
        if owners:
            owner = max(owners, key=len)
            if owner in named:
                return named[owner]
        return room_of_path(rooms, data["paths"]["source"])

    faults = [f"map: {room.name} names the target {t}, which the build does not make"
              for room in rooms for t in room.targets if t not in names]
    for data in targets.values():
        if data["type"] not in LINKED_KINDS:
            continue
        here = room_of_target(data)
        if here is None:
            faults.append(f"target {data['name']}: no room holds {data['paths']['source']}")
            continue
        for dependency in data.get("dependencies", []):
            other = targets.get(dependency["id"])
            if other is None or other["type"] not in LINKED_KINDS:
                continue
            there = room_of_target(other)
            if there is None or there is here or there.name in reach[here.name]:
                continue
            faults.append(f"link: {data['name']} ({here.name}) -> {other['name']} ({there.name}): "
                          f"{here.name} may not use {there.name}{where(data, dependency.get('backtrace'))}")
    return faults


def readme_table(rooms):
    first = {room.name: room.folders[0] + "/" if room.folders else room.targets[0] for room in rooms}
    lines = [README_HEADER, "|---|---|---|"]
    for room in reversed(rooms):
        place = ", ".join(f"`{f}/`" for f in room.folders) or f"`{room.targets[0]}`"
        if room.module:
            place += f" (`{room.module}`)"
        uses = ", ".join(f"`{first[u]}`" for u in room.uses) or "—"
        lines.append(f"| {place} | {uses} | {room.holds} |")
    return lines


def readme_span(readme_lines):
    start = readme_lines.index(README_HEADER)
    end = start
    while end < len(readme_lines) and readme_lines[end].startswith("|"):
        end += 1
    return start, end


def find_cycle(edges):
    graph = collections.defaultdict(set)
    for a, b, *_ in edges:
        graph[a].add(b)
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build")
    parser.add_argument("--includes", action="store_true")
    parser.add_argument("--write-readme", action="store_true")
    args = parser.parse_args()
    rooms = read_map(os.path.join(args.source, "cmake", "rooms.cmake"))
    readme_path = os.path.join(args.source, "README.md")
    readme = open(readme_path, encoding="utf-8").read().split("\n")
    start, end = readme_span(readme)

    if args.write_readme:
        readme[start:end] = readme_table(rooms)
        open(readme_path, "w", encoding="utf-8").write("\n".join(readme))
        return 0

    edges, homeless, unqualified = include_edges(args.source, rooms)
    if args.includes:
        counts = collections.Counter((a, b) for a, b, *_ in edges)
        for (a, b), n in sorted(counts.items()):
            print(f"{a} -> {b} ({n})")
        app_rooms = {room.name for room in rooms if any(f == "app" or f.startswith("app/") for f in room.folders)}
        cycle = find_cycle([e for e in edges if e[0] in app_rooms and e[1] in app_rooms])
        print("circle among app/ rooms: " + (" -> ".join(cycle) if cycle else "none"))
        return 1 if cycle else 0

    faults = check_map(rooms)
    reach = allowed(rooms)
    faults += [f"file {f}: no room holds it" for f in homeless]
    faults += unqualified
    for a, b, f, target, number in edges:
        if b not in reach[a]:
            faults.append(f"include: {f}:{number} -> {target}: {a} may not use {b}")
    faults += qml_faults(args.source, rooms, reach)
    if args.build:
        faults += link_faults(rooms, reach, args.build)
    if readme[start:end] != readme_table(rooms):
        faults.append("README.md: the \"Where things live\" table differs from cmake/rooms.cmake "
                      "(tests/rooms/check_rooms.py --source . --write-readme renders it)")
    for fault in faults:
        print(fault)
    print(f"{len(rooms)} rooms, {len(edges)} includes across rooms, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
