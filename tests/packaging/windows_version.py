#!/usr/bin/env python3
"""Reads a program's version resource as Windows reads it, and checks it.

Windows (Explorer's Properties and Details, the Apps list) first reads the
Translation entry of VarFileInfo, then the strings of the StringFileInfo
table that entry names by language and code page: strings under any other
table are never shown. The fixed part carries the numeric versions, which
Windows compares.

Usage: windows_version.py RESOURCE VERSION NUMBERS NAME=VALUE...
  RESOURCE  the raw version resource (wrestool --raw -t 16)
  VERSION   the text the ProductVersion and FileVersion strings must be
  NUMBERS   the numeric file and product version, as a.b.c.d
  NAME=VALUE  other strings that must be there, with their values
Prints what it read; exits 1, saying what is wrong, when a check fails.
"""

import struct
import sys


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def block(data, at):
    """One block at offset `at`: (key, value bytes, children, end offset)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    if length < 6 or at + length > len(data):
        fail(f"a block at {at} runs past the resource")
    end = at + length
    key_start = at + 6
    key_end = key_start
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    # A text value's length counts UTF-16 units; a binary one's, bytes.
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at : value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        children.append(block(data, child))
        child = (children[-1][3] + 3) & ~3
    return key, value, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def main():
    resource, version, numbers = sys.argv[1:4]
    wanted = dict(pair.split("=", 1) for pair in sys.argv[4:])
    data = open(resource, "rb").read()
    key, fixed, children, _ = block(data, 0)
    if key != "VS_VERSION_INFO":
        fail(f"the resource begins with {key!r}, not VS_VERSION_INFO")
    if len(fixed) < 52 or struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
        fail("the resource has no fixed file information")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    for name, found in (("file", dotted(file_ms, file_ls)),
                        ("product", dotted(product_ms, product_ls))):
        if found != numbers:
            fail(f"the numeric {name} version is {found}, not {numbers}")

    parts = {key: kids for key, _, kids, _ in children}
    if "VarFileInfo" not in parts or "StringFileInfo" not in parts:
        fail(f"the resource holds {sorted(parts)}, not VarFileInfo and StringFileInfo")
    translations = [value for key, value, _, _ in parts["VarFileInfo"] if key == "Translation"]
    if not translations or len(translations[0]) < 4:
        fail("VarFileInfo has no Translation entry")
    language, code_page = struct.unpack_from("<HH", translations[0], 0)
    table_key = f"{language:04x}{code_page:04x}"
    tables = {key.lower(): kids for key, _, kids, _ in parts["StringFileInfo"]}
    if table_key not in tables:
        fail(f"the Translation entry names the table {table_key}, but the strings are under "
             f"{sorted(tables)}: Windows shows none of them")
    strings = {key: text(value) for key, value, _, _ in tables[table_key]}
    if not strings.get("FileDescription"):
        fail("there is no FileDescription, which Windows shows as the program's name")
    wanted.update(ProductVersion=version, FileVersion=version)
    for name, value in wanted.items():
        if strings.get(name) != value:
            fail(f"{name} is {strings.get(name)!r}, not {value!r}")
    print(f"version {numbers}, table {table_key}: "
          + ", ".join(f"{k}={v}" for k, v in sorted(strings.items())))


main()
