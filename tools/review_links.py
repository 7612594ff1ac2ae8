#!/usr/bin/env python3
"""Lists what odkaz links on pages, for judging the rules by reading.

usage: review_links.py ODKAZ PAGE... [--missed] [--width N]

For each page it converts the page with ODKAZ (scripted mode, relative links) and prints one line
per inserted anchor: its address, then the text around it with the anchor's text in [brackets].
With --missed it also prints every number in the page's text that no anchor covers but that stands
where a citation may: after a capitalised word of up to 12 letters (with an optional numeral 1-3
before it), right after a linked number and a separator, or shaped as a chapter and verse. Those lines begin with '?' and name
the word, or with '!' when the word is a book of the table ("Mt", "2 Pt"). Tags, comments, scripts, styles and existing links are left out of the text shown.
The last line of each page counts the anchors and the candidates.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ANCHOR = re.compile(rb'<A HREF="([^"]*)">(.*?)</A>', re.S)
HIDDEN = re.compile(rb'<!--.*?-->|<(script|style|title|textarea|a)\b[^>]*>.*?</\1\s*>|<[a-zA-Z/!?][^>]*>', re.S | re.I)
UPPER = 'A-ZÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ'
LOWER = 'a-záčďéěíňóřšťúůýž'
WORD_BEFORE = re.compile(r'(?:^|[^\w])((?:[123I]{1,3}\.?\s?)?[%s][%s]{0,11})\.?(?:\s|\xa0)*[(\[]?$' % (UPPER, LOWER))
NUMBER = re.compile(r'\d+')
TABLE = set(' Abd Abk Ag Am Bar Daniel Da Dt Ef Ester Est Ex Ezd Ez Fp Fm Gal Gn Iz Jk J Jb Jl Jon Joz Jr Judit Jud'
            ' Kaz Ko Lk Lv Mal Mk Mt Mdr Mi Na Neh Nu Oz Pis Pl Pr Rt R Sd Sf Si Sk Tt Tob Za Zd Zj Z'
            ' 1J 1K 1Kr 1Mak 1Pa 1Pt 1S 1Te 1Tm 2J 2K 2Kr 2Mak 2Pa 2Pt 2S 2Te 2Tm 3Jan'.split())
BASE = str.maketrans('ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž', 'ACDEEINORSTUUYZacdeeinorstuuyz')


def in_table(word):
    """Whether a word before a number is one of the table's books, its numeral written apart or not."""
    w = re.sub(r'^(III|II|I)\.?\s?', lambda m: str(len(m.group(1))), word.translate(BASE))
    return re.sub(r'^([123])\.?\s?', r'\1', w) in TABLE


def decode(data):
    try:
        return data.decode('utf-8'), 'utf-8'
    except UnicodeDecodeError:
        return data.decode('cp1250', 'replace'), 'cp1250'


def convert(odkaz, page, work):
    out = os.path.join(work, 'out.htm')
    subprocess.run([odkaz, page, out], input=b'\r\r\r\r', capture_output=True, timeout=60, check=True)
    return open(out, 'rb').read()


def text_mask(data):
    """The input with markup blanked out, so offsets stay those of the input."""
    masked = bytearray(data)
    for m in HIDDEN.finditer(data):
        masked[m.start():m.end()] = b' ' * (m.end() - m.start())
    masked = re.sub(rb'&nbsp;|&#160;|&#xa0;', lambda m: b' ' * len(m.group(0)), bytes(masked), flags=re.I)
    return masked


def show(text):
    return re.sub(r'\s+', ' ', text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('odkaz')
    ap.add_argument('pages', nargs='+')
    ap.add_argument('--missed', action='store_true')
    ap.add_argument('--width', type=int, default=40)
    args = ap.parse_args()
    work = tempfile.mkdtemp()
    w = args.width
    for page in args.pages:
        data = open(page, 'rb').read()
        output = convert(args.odkaz, page, work)
        # The anchors' places in the input: the output less the tags inserted before them.
        anchors = []
        removed = 0
        for m in ANCHOR.finditer(output):
            start = m.start(2) - removed - (m.start(2) - m.start())
            removed += (m.start(2) - m.start()) + 4
            anchors.append((start, start + len(m.group(2)), m.group(1).decode('latin1')))
        masked = text_mask(data)
        encoding = decode(data)[1]
        name = os.path.basename(page)

        def piece(a, b):
            return show(masked[max(a, 0):max(b, 0)].decode(encoding, 'replace'))

        lines = []
        covered = bytearray(len(data))
        for a, b, href in anchors:
            covered[a:b] = b'\x01' * (b - a)
            lines.append((a, '  %-16s %s[%s]%s' % (href, piece(a - w, a), piece(a, b), piece(b, b + w))))
        missed = 0
        if args.missed:
            text = masked.decode(encoding, 'replace') if encoding == 'utf-8' else masked.decode('cp1250', 'replace')
            # Byte offsets of the characters (UTF-8 letters take more than one byte).
            offsets = []
            o = 0
            for ch in text:
                offsets.append(o)
                o += len(ch.encode(encoding, 'replace')) if encoding == 'utf-8' else 1
            offsets.append(o)
            for m in NUMBER.finditer(text):
                a, b = offsets[m.start()], offsets[m.end()]
                if any(covered[a:b]):
                    continue
                before = text[max(0, m.start() - 24):m.start()]
                word = WORD_BEFORE.search(before)
                after_link = re.search(r'[\d\w]\s?[,:;.\-–]\s?$', before) and any(covered[max(0, a - 6):a])
                # A chapter and verse without a book before them: a list that markup or a word broke.
                shaped = re.match(r'\d+[,:]\s?\d', text[m.start():m.start() + 12]) and not re.search(r'\d[,:.]\s?$', before)
                if not word and not after_link and not shaped:
                    continue
                missed += 1
                label = word.group(1) if word else '(after a link)' if after_link else '(chapter,verse)'
                mark = '!' if word and in_table(word.group(1)) else '?'
                lines.append((a, mark + ' %-16s %s[%s]%s' % (label[:16], piece(a - w, a), piece(a, b), piece(b, b + w))))
        lines.sort()
        print('== %s' % name)
        for _, line in lines:
            print(line)
        print('== %s: %d anchors, %d unlinked candidates' % (name, len(anchors), missed))


if __name__ == '__main__':
    sys.exit(main())
