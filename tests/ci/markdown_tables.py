#!/usr/bin/env python3
"""The docs' tables render: in each Markdown file given, every row of a table
has as many cells as its header (its delimiter row too), as GitHub and most
viewers need to draw it. Pipes inside code spans and escaped pipes are no
cell's edge. Usage: markdown_tables.py FILE..."""
import re
import sys


def cells(line):
    text = re.sub(r"`[^`]*`", "code", line.strip()).replace("\\|", "")
    text = text[1:] if text.startswith("|") else text
    text = text[:-1] if text.endswith("|") else text
    return len(text.split("|"))


def faults(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    fenced = False
    for number, line in enumerate(lines):
        if line.lstrip().startswith("```"):
            fenced = not fenced
        if fenced or number == 0 or not re.match(r"^\s*\|?\s*:?-{3,}:?\s*(\|\s*:?-{3,}:?\s*)*\|?\s*$", line):
            continue
        header = lines[number - 1]
        if "|" not in header:
            continue
        width = cells(header)
        row = number
        while row < len(lines) and lines[row].strip().startswith("|"):
            if cells(lines[row]) != width:
                yield f"{path}:{row + 1}: {cells(lines[row])} cells, where the table's header ({number}) has {width}"
            row += 1


found = [fault for path in sys.argv[1:] for fault in faults(path)]
for fault in found:
    print(fault)
if found:
    sys.exit(1)
print(f"{len(sys.argv) - 1} files: every table's rows as wide as its header")
