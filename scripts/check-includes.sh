#!/usr/bin/env bash
# Checks the layering of src/: every #include "<folder>/..." in a file of src/<folder>/ must name
# its own folder or one that scripts/include-layers.txt allows, and that list must have no cycle.
# Exits 1 and names each offending line or cycle.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - scripts/include-layers.txt src <<'PY'
import pathlib
import re
import sys

layers_file, src = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
allowed = {}
for number, line in enumerate(layers_file.read_text().splitlines(), 1):
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    folder, _, below = line.partition(":")
    if not _ or folder.strip() in allowed:
        sys.exit(f"{layers_file}:{number}: expected one '<folder>: <folders...>' line per folder")
    allowed[folder.strip()] = set(below.split())

problems = []
for folder, below in allowed.items():
    for name in sorted(below - set(allowed)):
        problems.append(f"{layers_file}: {folder} names {name}, which is not a folder of the list")

# The list itself: a depth-first search that reports the first cycle it meets.
state = {}
def visit(folder, path):
    state[folder] = "open"
    for name in sorted(allowed.get(folder, ())):
        if state.get(name) == "open":
            cycle = path[path.index(name):] + [name]
            problems.append(f"{layers_file}: cycle " + " -> ".join(cycle))
        elif name not in state:
            visit(name, path + [name])
    state[folder] = "done"
for folder in sorted(allowed):
    if folder not in state:
        visit(folder, [folder])

include = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp") or path.parent == src:
        continue
    folder = path.relative_to(src).parts[0]
    if folder not in allowed:
        problems.append(f"{path}: folder {folder} is missing from {layers_file}")
        continue
    for number, line in enumerate(path.read_text().splitlines(), 1):
        match = include.match(line)
        if match and match.group(1) != folder and match.group(1) not in allowed[folder]:
            problems.append(f"{path}:{number}: {folder} may not include {match.group(1)}: {line.strip()}")

for problem in problems:
    print(problem)
if problems:
    sys.exit(1)
print(f"include layers: {len(allowed)} folders, no cycle, every #include of src/ allowed")
PY
