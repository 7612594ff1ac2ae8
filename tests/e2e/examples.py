#!/usr/bin/env python3
"""Prints the examples of the documentation as they stand there, for the tests to build and run.

    examples.py readme README SECTION LANGUAGE   the one fenced block of LANGUAGE in the section
                                                  headed SECTION ("## Using the library")
    examples.py header HEADER                     the code indented in the header's first comment
                                                  ("//     " or " *     "), its #include lines first
"""
import re
import sys


def readme_block(path, section, language):
    text = open(path, encoding="utf-8").read()
    start = text.index("\n" + section + "\n")
    end = text.find("\n## ", start + 1)
    blocks = re.findall(r"^```" + re.escape(language) + r"\n(.*?)^```$", text[start:end if end >= 0 else None],
                        re.S | re.M)
    if len(blocks) != 1:
        sys.exit(f"{path}: {len(blocks)} blocks of {language} under {section!r}, not one")
    return blocks[0]


def header_example(path):
    lines = []
    for line in open(path, encoding="utf-8"):
        match = re.match(r"^(//| \*|/\*) {5}(.*)$", line.rstrip("\n"))
        if match:
            lines.append(match.group(2))
        elif not re.match(r"^(//| \*|/\*)", line):
            break
    if not lines:
        sys.exit(f"{path}: no example in its first comment")
    includes = [line for line in lines if line.startswith("#include")]
    return "\n".join(includes + ["//BODY"] + [line for line in lines if not line.startswith("#include")]) + "\n"


if __name__ == "__main__":
    if sys.argv[1:2] == ["readme"] and len(sys.argv) == 5:
        sys.stdout.write(readme_block(*sys.argv[2:]))
    elif sys.argv[1:2] == ["header"] and len(sys.argv) == 3:
        sys.stdout.write(header_example(sys.argv[2]))
    else:
        sys.exit(__doc__)
