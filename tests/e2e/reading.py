#!/usr/bin/python3
"""The text a screen reader should hear for a topic record, from its raw markup on stdin.

A second reading of the markup, written from the book format's table of escapes rather than
from the program's code, so that the real-X test compares the program with the book and not
with itself. Objects read as the program names them: "[icon: first aid]", "[Note]" for a
marker of the book's own text; a line end is a newline; indents and formatting are silent.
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
        if c == "\x80":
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


if __name__ == "__main__":
    sys.stdout.write(reading(sys.stdin.read()))
