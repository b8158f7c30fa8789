#!/usr/bin/env python3
"""check-layers.py [ROOT]

Every quoted include with a path ("folder/File.h") in the C and C++ files
under ROOT (default: the tree this script lives in) must name a header that
the including file's folder may see. Prints each offending file:line and the
include, and exits 1 when there is one.

Scoping the include root per target cannot do this: all targets share that
one root, so "gui/toolkit/CView.h" resolves from base/ as well as from gui/.
"""

import os
import re
import sys

# What the files of each folder may include besides their own folder. A key
# or an entry is a folder, or a file named without its extension (header and
# source together); the longest key that holds a file gives its rules.
# None: anything of the product.
RULES = {
    "base": [],
    "platform": [],
    "resources": [],
    # The settings store keeps the shared meter defaults in the registry.
    "meters": ["base", "platform/Registry"],
    "core": ["base", "meters", "platform", "presets"],
    # All the editor sees of the effect.
    "core/EditorModel": ["base"],
    # The effect's half of the preset layer (program names, chunk record);
    # the editor's half (manual button, message window) is gui/presets.
    "presets": ["platform"],
    "gui/toolkit": ["platform", "resources"],
    "gui/fonts": ["platform", "gui/toolkit"],
    "gui/presets": ["base", "platform", "presets", "gui/toolkit"],
    # The option knobs' frame rules live with the needle laws.
    "gui/controls": ["base", "gui/toolkit", "gui/fonts", "gui/laws"],
    # The needle and option-knob laws build on their own: the artwork
    # generator links only them.
    "gui/laws": ["base/MeterType"],
    "gui/meters": ["base", "meters/MeterEngine", "meters/ReferenceLaw", "core/EditorModel",
                   "gui/toolkit", "gui/controls", "gui/laws"],
    "gui/strips": ["base", "core/EditorModel", "gui/toolkit", "gui/fonts", "gui/controls"],
    "gui/editor/MyFrame": ["gui/toolkit"],
    "gui/editor": ["base", "platform/AudioEffectX", "platform/MonotonicClock", "platform/Registry",
                   "meters/MeterEngine", "core/EditorModel", "gui/presets", "gui/toolkit", "gui/meters", "gui/strips"],
    "plugin": ["platform", "core", "gui/editor"],
    # The LV2 glue is the plug-in module too.
    "lv2": ["base", "platform", "core", "gui/editor"],
    "tools/lv2ttl": ["core/ParameterTable", "lv2/Lv2Ports"],
    # Our host loads any plug-in through its entry point, ours included.
    "tools/host": ["platform"],
    "tools/meter": ["base", "meters", "core", "tools/host"],
    "tools/statedump": ["tools/host"],
    "tools/artgen": ["base/MeterType", "gui/laws"],
    "tools/manual": None,
    # LeakSanitizer's suppressions, linked into our host and tests.
    "tools/LeakSuppressions": [],
    "fuzz": ["base", "platform", "meters", "core", "tools/host"],
    "tests": None,
    "bench": None,
}

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def holds(key, path):
    return path == key or path.startswith(key + "/") or path.startswith(key + ".")


def rule_key(path):
    keys = [k for k in RULES if holds(k, path)]
    return max(keys, key=len) if keys else None


def sources(root):
    for folder, dirs, files in os.walk(root):
        # Hidden folders and build trees (which may sit inside the source
        # tree) hold nothing of ours.
        dirs[:] = sorted(d for d in dirs if not d.startswith(".")
                         and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root):
    problems = []
    for path in sources(root):
        key = rule_key(path)
        if key is None:
            problems.append(f"{path}: no rule for its folder in {os.path.basename(__file__)}")
            continue
        allowed = RULES[key]
        if allowed is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or "/" not in m.group(1):
                    continue
                target = m.group(1)
                if holds(key, target) or any(holds(a, target) for a in allowed):
                    continue
                may = ", ".join(allowed) if allowed else "nothing outside itself"
                problems.append(f'{path}:{number}: includes "{target}" ({key} may include {may})')
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
