#!/usr/bin/env bash
# Pages in the charsets the program meets, as a person runs it: an ISO-8859-2 page linked like its
# Windows-1250 twin with its own bytes kept, from the command line and in scripted mode; a page in
# UTF-16, UTF-32 or another declared charset refused and left as it was; --list in UTF-8 from either
# code page; a books file saved with a byte-order mark.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
export LC_ALL=C.UTF-8
unset ODKAZ_HOST ODKAZ_BOOKS
cd "$work" || exit 1
command -v iconv >/dev/null || { echo "iconv is missing"; exit 1; }

# The twins, written here in UTF-8; "@" is the declared charset. Š Ť Ž and their small forms stand
# at other bytes in the two code pages.
page='<html><head><meta http-equiv="Content-Type" content="text/html; charset=@"></head>
<body><p>Ž 23,1 a Žd 11,1; Šalamoun: Př 3,5-7, ťuk, Kaz 3, 1-8. Ž 151 už</p></body></html>'
# twin CODEPAGE NAME: the page in CODEPAGE, declaring NAME.
twin() { sed "s/@/$2/" <<<"$page" | iconv -f UTF-8 -t "$1"; }
twin WINDOWS-1250 windows-1250 >w.htm
"$odkaz" -q --books=table w.htm >w.out
grep -q '<A HREF="ZD.HTM#11:1">' w.out || fail "the Windows-1250 twin is not linked"

# An ISO-8859-2 page under each of its names: the twin's anchors, the page's own bytes.
for name in iso-8859-2 ISO-8859-2 latin2 l2 iso_8859-2 csISOLatin2 iso-ir-101 ISO8859-2; do
  twin ISO-8859-2 "$name" >i.htm
  sed "s/windows-1250/$name/" w.out | iconv -f WINDOWS-1250 -t ISO-8859-2 >expected.htm
  run -q --books=table i.htm
  cmp -s stdout expected.htm || fail "ISO-8859-2 as $name: $(diff <(iconv -f ISO-8859-2 stdout) <(iconv -f ISO-8859-2 expected.htm))"
done
twin ISO-8859-2 iso-8859-2 >i.htm
sed "s/windows-1250/iso-8859-2/" w.out | iconv -f WINDOWS-1250 -t ISO-8859-2 >expected.htm
printf '\r\r' | "$odkaz" i.htm scripted.htm >/dev/null
cmp -s scripted.htm expected.htm || fail "ISO-8859-2 in scripted mode"
cp i.htm inplace.htm
run -q -i --books=table inplace.htm
[ "$status" -eq 0 ] && cmp -s inplace.htm expected.htm || fail "ISO-8859-2 with -i: $status $err"
# --diff and -n tell the same change; the diff applies with patch.
cp i.htm patched.htm
run --diff -q --books=table patched.htm
patch -s -p0 <stdout && cmp -s patched.htm expected.htm || fail "--diff of an ISO-8859-2 page: $out"
run -n -q --books=table i.htm
[ "$out" = "$(printf 'i.htm\t%s' "$(grep -o '<A HREF' expected.htm | wc -l)")" ] || fail "-n of an ISO-8859-2 page: $out"
# Converting the output again changes nothing.
run -q --books=table expected.htm
cmp -s stdout expected.htm || fail "a second run over an ISO-8859-2 page changed it"

# --list: the text and the book in UTF-8 whatever the page's code page (names of one length, so that
# the offsets agree).
twin WINDOWS-1250 cp1250 >list-w.htm
twin ISO-8859-2 latin2 >list-i.htm
run -lq --books=table list-w.htm list-i.htm
printf '%s\n' $'\tŽ 23,1\tŽ\tZ.HTM#23:1' $'\tŽd 11,1\tŽd\tZD.HTM#11:1' $'\tPř 3,5\tPř\tPR.HTM#3:5' $'\t7\tPř\tPR.HTM#3:7' \
  $'\tKaz 3, 1\tKaz\tKAZ.HTM#3:1' $'\t8\tKaz\tKAZ.HTM#3:8' $'\tŽ 151\tŽ\tZ.HTM#151' >texts
for file in list-w.htm list-i.htm; do
  grep "^$file" stdout | awk -F'\t' '{ print "\t" $4 "\t" $5 "\t" $8 }' | cmp -s - texts || fail "--list of $file: $out"
done
[ "$(grep -c '^list-w' stdout)" = 7 ] && [ "$(cut -f2- stdout | sort | uniq -d | wc -l)" = 7 ] ||
  fail "--list: the twins' citations differ: $out"
run --list=json -q --books=table list-i.htm
python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert [l["text"] for l in lines] == ["\u017d 23,1", "\u017dd 11,1", "P\u0159 3,5", "7", "Kaz 3, 1", "8", "\u017d 151"], lines
assert lines[1]["book"] == "\u017dd" and lines[1]["osis"] == "Heb", lines[1]
' stdout || fail "--list=json of an ISO-8859-2 page: $out"

# Pages the program cannot read: refused with the charset's name, left as they were, the other files
# of the run done.
ascii='<html><body><p>Mt 5,3 a Gn 1,2</p></body></html>'
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE <<<"$ascii"; } >utf16le.htm
{ printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE <<<"$ascii"; } >utf16be.htm
{ printf '\xFF\xFE\0\0'; iconv -f UTF-8 -t UTF-32LE <<<"$ascii"; } >utf32le.htm
{ printf '\0\0\xFE\xFF'; iconv -f UTF-8 -t UTF-32BE <<<"$ascii"; } >utf32be.htm
printf '<meta charset="utf-16">%s\n' "$ascii" >declared16.htm
printf '<meta charset=KOI8-R>%s\n' "$ascii" >koi8.htm
printf '<meta charset=iso-8859-1><p>Caf\xE9 Mt 5,3</p>\n' >latin1.htm
printf '<meta charset=iso-8859-1><p>Mt 5,3</p>\n' >latin1-ascii.htm
refused="utf16le.htm utf16be.htm utf32le.htm utf32be.htm declared16.htm koi8.htm latin1.htm"
cp w.htm good.htm
sums() { md5sum $refused latin1-ascii.htm; stat -c '%n %Y' $refused; }
touch -d '2020-01-01' $refused
sums >before
run -q -i --books=table utf16le.htm utf16be.htm good.htm utf32le.htm utf32be.htm declared16.htm koi8.htm latin1.htm
expected_err="odkaz: utf16le.htm: cannot read charset UTF-16LE
odkaz: utf16be.htm: cannot read charset UTF-16BE
odkaz: utf32le.htm: cannot read charset UTF-32LE
odkaz: utf32be.htm: cannot read charset UTF-32BE
odkaz: declared16.htm: cannot read charset utf-16
odkaz: koi8.htm: cannot read charset KOI8-R
odkaz: latin1.htm: cannot read charset iso-8859-1"
[ "$status" -eq 1 ] && [ "$err" = "$expected_err" ] || fail "refused pages with -i: $status
$err"
sums | cmp -s - before || fail "a refused page was changed"
cmp -s good.htm w.out || fail "the readable page among refused ones was not converted"
[ "$(leftovers .)" -eq 0 ] || fail "a temporary was left"
run -q --books=table latin1-ascii.htm
grep -qF '<A HREF="MT.HTM#5:3">Mt 5,3</A>' stdout || fail "an ASCII page declared ISO-8859-1 is not linked: $out"
for action in -n -l --diff; do
  run -q "$action" --books=table koi8.htm
  [ "$status" -eq 1 ] && [ -z "$out" ] && [ "$err" = "odkaz: koi8.htm: cannot read charset KOI8-R" ] ||
    fail "$action on a refused page: $status $out / $err"
done
"$odkaz" -q --books=table - <utf16be.htm >stdout 2>stderr
[ $? -eq 1 ] && [ ! -s stdout ] && [ "$(cat stderr)" = "odkaz: standard input: cannot read charset UTF-16BE" ] ||
  fail "a refused page on standard input: $(cat stderr)"

# The interactive program: the read error in its message box, exit 1, no output written.
for file in utf16le.htm koi8.htm; do
  printf '\r\r' | "$odkaz" "$file" new.htm >screen.txt
  status=$?
  [ "$status" -eq 1 ] && grep -qF 'Chyba pri cteni ze souboru.' screen.txt && [ ! -e new.htm ] ||
    fail "scripted run over $file: status $status, $(grep -F Chyba screen.txt)"
done
cp w.htm old.htm
printf '\r\r' | "$odkaz" utf32be.htm old.htm >screen.txt
[ $? -eq 1 ] && cmp -s old.htm w.htm && [ "$(leftovers .)" -eq 0 ] || fail "a refused page replaced the old target"

# A books file saved with a byte-order mark: its first line is a form like any other.
printf '\xEF\xBB\xBFJn\tJohn\n1 Jn\t1John\n' >bom.tsv
printf '<p>Jn 3,16 a 1 Jn 4,8</p>\n' >john.htm
run -lq --books=table --books-file=bom.tsv john.htm
[ "$(cut -f4,9 stdout | tr '\t\n' ':,')" = "Jn 3,16:John,1 Jn 4,8:1John," ] || fail "a books file with a byte-order mark: $out / $err"

passed "charsets: all checks passed"
