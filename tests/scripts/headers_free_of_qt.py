#!/usr/bin/env python3
"""No header of the program outside the Qt back end (ui/qt/) and the desktop's
services (desktop/) includes a Qt header, itself or through the program's own
headers it includes: everything else builds without Qt.

Usage: headers_free_of_qt.py SOURCE_DIR
"""
import pathlib
import re
import sys

PRODUCT_FOLDERS = ["synth", "audio", "platform", "ui", "desktop", "rows", "alarm", "help",
                   "assets", "app", "tools"]
ALLOWED = ("ui/qt/", "desktop/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def Includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def IsQtHeader(name):
    return re.match(r"Q[A-Za-z]|Qt[A-Za-z]*/", name) is not None


def QtReachedFrom(source_dir, header, seen):
    """The chain of headers by which `header` reaches a Qt header, or None."""
    if header in seen:
        return None
    seen.add(header)
    for kind, name in Includes(source_dir / header):
        if kind == "<" and IsQtHeader(name):
            return [header, "<" + name + ">"]
        if kind == '"' and (source_dir / name).is_file():
            chain = QtReachedFrom(source_dir, name, seen)
            if chain:
                return [header] + chain
    return None


def main():
    source_dir = pathlib.Path(sys.argv[1])
    headers = sorted(str(path.relative_to(source_dir))
                     for folder in PRODUCT_FOLDERS
                     for path in (source_dir / folder).rglob("*.h"))
    checked = [h for h in headers if not h.startswith(ALLOWED)]
    failures = 0
    for header in checked:
        chain = QtReachedFrom(source_dir, header, set())
        if chain:
            print("headers_free_of_qt: " + " -> ".join(chain), file=sys.stderr)
            failures += 1
    print(f"headers_free_of_qt: {len(checked)} headers read, {failures} reach Qt")
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
