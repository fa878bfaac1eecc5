#!/usr/bin/env python3
"""Checks every #include "..." of src/, fuzz/ and bench/ against the layer
table src/layers.txt.

Each folder of src/ is one layer.  A row that names no folder is the header
the build generates from src/<row>.h.in (included as "<row>.h"), or else a
library made of the layers it names.  A file of a layer may include the headers
of its own folder and of the layers its row names, and of what those name in
turn; nothing above it and nothing beside it.  The fuzz targets may include
what the library they are linked with may (fuzz/CMakeLists.txt names it), the
benchmarks anything in src/ and the tests' helpers.  Every include
must name a file that is there.

The program shell holds no rule of a filter class: a class is a layer with
one public header named *_design.h (its requirements, its design function
and its flow), and shell/ may include of a class that header only, and
nothing of the layers that only the classes build on.  The README's layout shows the same table.

    scripts/check_includes.py [--root DIR]

Prints each include that breaks the table and exits 1 when there is one.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    """The table: layer -> the layers it names, in file order."""
    layers = {}
    for n, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r"([a-z_]+):\s*([a-z_ ]*)", line)
        if not m:
            raise SystemExit(f"{path}:{n}: not a layer row: {line}")
        name, uses = m.group(1), m.group(2).split()
        for u in uses:
            if u not in layers:
                raise SystemExit(f"{path}:{n}: {name} uses {u}, which is not a row above it")
        layers[name] = uses
    return layers


def closure(layers):
    """layer -> every layer it may include, itself too."""
    out = {}
    for name, uses in layers.items():  # rows only name rows above them
        reach = {name}
        for u in uses:
            reach |= out[u]
        out[name] = reach
    return out


def includes(path):
    for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield n, m.group(1)


def check(root):
    problems = []
    src = root / "src"
    layers = read_layers(src / "layers.txt")
    may = closure(layers)

    def resolve(inc):
        """The layer of an include relative to src/, or None."""
        parts = inc.split("/")
        if len(parts) == 2 and (src / inc).is_file() and parts[0] in layers:
            return parts[0]
        if len(parts) == 1 and inc.endswith(".h") and inc[:-2] in layers and (src / (inc + ".in")).is_file():
            return inc[:-2]
        return None

    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in layers:
            problems.append(f"src/{folder.name}/: a folder that src/layers.txt does not name")
            continue
        for f in sorted(folder.rglob("*")):
            if f.suffix not in (".cpp", ".h"):
                continue
            rel = f.relative_to(root)
            for n, inc in includes(f):
                layer = resolve(inc)
                if layer is None:
                    problems.append(f"{rel}:{n}: \"{inc}\" is no header of a layer")
                elif layer not in may[folder.name]:
                    problems.append(f"{rel}:{n}: {folder.name} may not include {inc} ({layer} is not below it)")

    # The shell sees each class through its one public header.
    if "shell" in layers:
        public = {}
        for name in layers:
            heads = sorted((src / name).glob("*_design.h")) if (src / name).is_dir() else []
            if len(heads) == 1:
                public[name] = f"{name}/{heads[0].name}"
        classes = [u for u in layers["shell"] if u in public]
        others = [u for u in layers["shell"] if u not in public]
        shared = set().union(*(may[u] for u in others)) if others else set()
        class_only = set().union(*(may[u] for u in classes)) - shared - set(classes) if classes else set()
        for f in sorted((src / "shell").glob("*")):
            if f.suffix not in (".cpp", ".h"):
                continue
            for n, inc in includes(f):
                layer = resolve(inc)
                if layer in public and inc != public[layer]:
                    problems.append(f"{f.relative_to(root)}:{n}: shell may include of {layer} only {public[layer]}")
                elif layer in class_only:
                    problems.append(f"{f.relative_to(root)}:{n}: shell may not include {inc} ({layer} lies under the classes only)")

    # The fuzz targets: what the library they link may include, and their own.
    fuzz = root / "fuzz"
    linked = {}
    if (fuzz / "CMakeLists.txt").is_file():
        for m in re.finditer(r"^trovex_fuzzer\((\w+)\s+(\w+)\)", (fuzz / "CMakeLists.txt").read_text(), re.M):
            linked[m.group(1)] = m.group(2)
    for f in sorted(fuzz.glob("*.cpp")) if fuzz.is_dir() else []:
        lib = linked.get(f.stem)
        if lib not in layers:
            problems.append(f"fuzz/{f.name}: fuzz/CMakeLists.txt links it with no layer")
            continue
        for n, inc in includes(f):
            layer = resolve(inc)
            if layer is None:
                problems.append(f"fuzz/{f.name}:{n}: \"{inc}\" is no header of a layer")
            elif layer not in may[lib]:
                problems.append(f"fuzz/{f.name}:{n}: linked with {lib}, it may not include {inc}")

    bench = root / "bench"
    for f in sorted(bench.glob("*.cpp")) if bench.is_dir() else []:
        for n, inc in includes(f):
            if resolve(inc) is None and not (root / "tests" / inc).is_file():
                problems.append(f"bench/{f.name}:{n}: \"{inc}\" is neither a layer's header nor a test helper")

    # The README shows the table as it stands.
    readme = root / "README.md"
    if readme.is_file():
        text = readme.read_text()
        for name, uses in layers.items():
            row = f"{name}: {' '.join(uses)}".rstrip()
            if not re.search(r"^\s*" + re.escape(row) + r"\s*(#.*)?$", text, re.M):
                problems.append(f"README.md: the layer table lacks the row \"{row}\"")
    return problems


def main(args):
    root = pathlib.Path(__file__).resolve().parent.parent
    if args[:1] == ["--root"] and len(args) > 1:
        root = pathlib.Path(args[1]).resolve()
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} include(s) outside the layers of src/layers.txt")
        return 1
    print("check_includes: every include keeps to the layers of src/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
