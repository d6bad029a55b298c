#!/usr/bin/python3
"""The text a screen reader should hear for a topic record, from the record's lines as
`qvrbook dump` prints them, on stdin.

A second reading of the markup, written from the book format's table of escapes rather than
from the program's code, so that the real-X test compares the program with the book and not
with itself. Objects read as the program names them: "[icon: first aid]", "[Note]" for a
marker of the book's own text; a line end is a newline; indents and formatting are silent, and
so are the bytes above 0x81, which the text view takes for objects that show nothing.
"""

import re
import sys

ICONS = {1: "general health", 2: "first aid", 3: "skin", 4: "stomach",
         5: "chest and breathing", 6: "aches and sleep"}


def reading(raw):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c >= "\x80":
            # Layout drops 0x80; 0x81 is a tab cell's byte; bytes from 0x82 up are objects,
            # and only the note and icon escapes make objects that show anything.
            if c == "\x81":
                out.append("\t")
            i += 1
            continue
        if c != "\\" or i + 1 >= len(raw):
            out.append(c)
            i += 1
            continue
        letter = raw[i + 1].upper()
        i += 2
        if letter in "BC":
            i += 1
        elif letter in "FMT":
            digits = re.match(r"\d{0,3}", raw[i:]).group(0)
            if not digits:
                i += 1
            else:
                i += len(digits)
                if letter == "T":
                    out.append("\t")
        elif letter == "R":
            out.append("\n")
        elif letter == "W":
            pass
        elif raw[i - 1] == "\\":
            out.append("\\")
        elif letter == "S":
            m = re.match(r"\d+|[A-Za-z]", raw[i:])
            i += len(m.group(0)) if m else 0
        elif letter in "IN":
            digits = re.match(r"\d{0,11}", raw[i:]).group(0)
            i += len(digits)
            if digits and letter == "I" and int(digits) in ICONS:
                out.append("[icon: %s]" % ICONS[int(digits)])
            elif digits and letter == "N":
                out.append("[Note]")
        else:
            out.append(raw[i - 1])
    return "".join(out)


def from_dump(shown):
    """The raw text of a record as `qvrbook dump` shows it: its lines joined, <XX> a byte."""
    joined = "".join(line[4:] if line.startswith("    ") else line
                     for line in shown.split("\n"))
    return re.sub(r"<([0-9A-F]{2})>", lambda m: chr(int(m.group(1), 16)), joined)


if __name__ == "__main__":
    # The book is in a single-byte code page: bytes out.
    raw = from_dump(sys.stdin.buffer.read().decode("latin-1"))
    sys.stdout.buffer.write(reading(raw).encode("latin-1"))
