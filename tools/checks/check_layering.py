#!/usr/bin/env python3
"""Fails when a file under src/ includes a header against the direction of the layers.

From top to bottom: main -> app -> home and simulations -> app/frame -> core. A layer
includes only itself and the layers below it; home and simulations never include each
other. Inside core the folders are ordered too (platform, l10n and storage at the bottom,
then shared_memory and config, then net). Inside simulations the kit includes no device
folder and a device includes no other device; registry and modules above them see all.

Usage: check_layering.py <src folder>. Prints one line per violation, "file:line: ...".
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

CORE_ORDER = {"platform": 0, "l10n": 0, "storage": 0, "shared_memory": 1, "config": 1, "net": 2}
LAYER_RANK = {"core": 1, "app/frame": 2, "home": 3, "simulations": 3, "app": 4, "main": 5}


def layer_of(path: str) -> str:
    """The layer a path relative to src/ belongs to."""
    if path.startswith("app/frame/"):
        return "app/frame"
    head = path.split("/", 1)[0]
    if head == "main.cpp":
        return "main"
    return head


def core_rule(source: str, target: str) -> str | None:
    src_folder, dst_folder = source.split("/")[1], target.split("/")[1]
    if src_folder == dst_folder:
        return None
    src_rank, dst_rank = CORE_ORDER.get(src_folder), CORE_ORDER.get(dst_folder)
    if src_rank is None or dst_rank is None:
        return f"core/{src_folder if src_rank is None else dst_folder}/ has no place in the core order"
    if dst_rank >= src_rank:
        return f"core/{src_folder}/ must not include core/{dst_folder}/ (same level or above it)"
    return None


def simulations_rule(source: str, target: str) -> str | None:
    src_parts, dst_parts = source.split("/"), target.split("/")
    if len(src_parts) == 2:  # registry, modules: they tie the devices together
        return None
    src_folder, dst_folder = src_parts[1], dst_parts[1] if len(dst_parts) > 2 else None
    if dst_folder is None:
        return f"simulations/{src_folder}/ must not include {target} (the list of devices is above it)"
    if src_folder == "kit" and dst_folder != "kit":
        return f"the kit must not include the device folder simulations/{dst_folder}/"
    if src_folder != "kit" and dst_folder not in ("kit", src_folder):
        return f"simulations/{src_folder}/ must not include another device, simulations/{dst_folder}/"
    return None


def violation(source: str, target: str) -> str | None:
    src_layer, dst_layer = layer_of(source), layer_of(target)
    if dst_layer not in LAYER_RANK:
        return None  # not one of ours (a generated .moc, a library header)
    if src_layer != dst_layer:
        if LAYER_RANK[dst_layer] > LAYER_RANK[src_layer]:
            return f"{src_layer}/ must not include {dst_layer}/ (a layer above it)"
        if LAYER_RANK[dst_layer] == LAYER_RANK[src_layer]:
            return f"{src_layer}/ and {dst_layer}/ must not include each other"
        return None
    if src_layer == "core":
        return core_rule(source, target)
    if src_layer == "simulations":
        return simulations_rule(source, target)
    return None


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    if not root.is_dir():
        print(f"{root}: not a folder", file=sys.stderr)
        return 2
    found = 0
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".in") or not file.is_file():
            continue
        source = file.relative_to(root).as_posix()
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            problem = violation(source, match.group(1))
            if problem:
                print(f"src/{source}:{number}: includes \"{match.group(1)}\": {problem}")
                found += 1
    if found:
        print(f"{found} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
