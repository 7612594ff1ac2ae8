#!/usr/bin/env python3
# Regenerates the verse tables in bible_books.cpp from the versification headers of Debian's libsword-dev.
#
#   apt-get download libsword-dev && dpkg-deb -x libsword-dev_*.deb /tmp/sword
#   python3 citation/core/gen_bible_verses.py /tmp/sword/usr/include/sword citation/core/bible_books.cpp
#
# Every canon_*.h versification is merged: a book has the most chapters any of them gives it, a chapter the
# most verses. Books some versifications print apart are folded into the chapters others number them as.
import glob
import os
import re
import sys

BOOKS = ("Gen Exod Lev Num Deut Josh Judg Ruth 1Sam 2Sam 1Kgs 2Kgs 1Chr 2Chr Ezra Neh Esth Job Ps Prov Eccl Song "
         "Isa Jer Lam Ezek Dan Hos Joel Amos Obad Jonah Mic Nah Hab Zeph Hag Zech Mal "
         "Matt Mark Luke John Acts Rom 1Cor 2Cor Gal Eph Phil Col 1Thess 2Thess 1Tim 2Tim Titus Phlm Heb Jas "
         "1Pet 2Pet 1John 2John 3John Jude Rev Tob Jdt 1Macc 2Macc Wis Sir Bar").split()

# book printed apart -> (book, chapter its first chapter becomes)
FOLDS = {
    "EsthGr": ("Esth", 1),  # Greek Esther, Vulgate chapter numbers
    "EpJer": ("Bar", 6),
    "Sus": ("Dan", 13),
    "Bel": ("Dan", 14),
    "AddPs": ("Ps", 151),
}

BEGIN = "// <verse tables: gen_bible_verses.py>\n"
END = "// </verse tables>\n"


def Arrays(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    found = {}
    for kind, name, body in re.findall(r"(struct sbook|int|unsigned char)\s+(\w+)\[\]\s*=\s*\{(.*?)\};", text, re.S):
        if kind == "struct sbook":
            rows = re.findall(r'\{"[^"]*",\s*"([^"]*)",\s*"[^"]*",\s*(\d+)\}', body)
            found[name] = [(osis, int(n)) for osis, n in rows if osis]
        elif kind == "int":
            found[name] = [int(n) for n in re.findall(r"\d+", body)]
    return found


def Canons(folder):
    base = Arrays(open(os.path.join(folder, "canon.h")).read())
    lists = {"otbooks": base["otbooks"], "ntbooks": base["ntbooks"], "ntbooks_null": []}
    files = {}
    for path in sorted(glob.glob(os.path.join(folder, "canon_*.h"))):
        name = os.path.basename(path)[len("canon_"):-2]
        if name not in ("abbrevs", "null"):
            files[name] = (open(path).read(), Arrays(open(path).read()))
            lists.update({k: v for k, v in files[name][1].items() if "books" in k})
    canons = {"kjv": (base["otbooks"], base["ntbooks"], base["vm"])}
    for name, (text, arrays) in files.items():
        # A canon without its own book list says which one it shares, or shares the KJV's.
        def Pick(part):
            own = [v for k, v in arrays.items() if k.startswith(part)]
            if own:
                return own[0]
            said = re.search(r"for %s_\w+, use (\w+)" % part, text)
            return lists[said.group(1) if said else part]
        vm = next(v for k, v in arrays.items() if k.startswith("vm"))
        canons[name] = (Pick("otbooks"), Pick("ntbooks"), vm)
    return canons


def Merge(canons):
    most = {osis: [] for osis in BOOKS}
    for name, (ot, nt, vm) in canons.items():
        if sum(n for _, n in ot + nt) != len(vm):
            sys.exit("%s: the chapter counts do not match the verse table" % name)
        at = 0
        for osis, n in ot + nt:
            into, first = FOLDS.get(osis, (osis, 1))
            if into in most:
                chapters = most[into]
                for c, verses in enumerate(vm[at:at + n], first - 1):
                    chapters.extend([0] * (c + 1 - len(chapters)))
                    chapters[c] = max(chapters[c], verses)
            at += n
    for osis, chapters in most.items():
        if not chapters or min(chapters) == 0 or max(chapters) > 255:
            sys.exit("%s: a chapter without verses, or too many for a byte" % osis)
    return most


def Identifier(osis):
    return "kVerses" + osis


def Emit(most):
    lines = []
    for osis in BOOKS:
        lines.append("constexpr std::uint8_t %s[] = {" % Identifier(osis))
        counts = most[osis]
        for i in range(0, len(counts), 20):
            lines.append("    " + ", ".join(str(n) for n in counts[i:i + 20]) + ",")
        lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    folder, target = sys.argv[1], sys.argv[2]
    text = open(target).read()
    start, end = text.index(BEGIN) + len(BEGIN), text.index(END)
    open(target, "w").write(text[:start] + Emit(Merge(Canons(folder))) + text[end:])


if __name__ == "__main__":
    main()
