#!/usr/bin/env bash
# The command line of the real binary, as scripts and cron jobs meet it: every option, pipes and
# standard streams, whole folders, parallel runs, reports, usage errors and failed files.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
source_dir=$2
export LC_ALL=C.UTF-8
unset ODKAZ_HOST ODKAZ_BOOKS
cd "$work" || exit 1

# scripted KEYS IN OUT: the interactive program's conversion, for comparison.
scripted() { printf "$1" | "$odkaz" "$2" "$3" >/dev/null; }

printf '<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n' >p1.htm
printf '<p>\x8E 23,1 a Sk 1, 8; Ex 20</p>\n' >p2.htm  # Windows-1250: "Ž"
printf '<meta charset="utf-8"><p>\xC5\x98 3,23 a Mt 5,3</p>\n' >utf8.htm
printf 'nic tu neni\n' >plain.htm
scripted '\r\r' p1.htm p1.rel
scripted '\r\r' p2.htm p2.rel
scripted '\033[B\r\r' p1.htm p1.abs

# One FILE goes to stdout, the same bytes as the interactive program's; with -a the absolute ones.
run p1.htm -q
[ "$status" -eq 0 ] && cmp -s stdout p1.rel || fail "FILE to stdout: $status $out"
[ -z "$err" ] || fail "-q still reports: $err"
run -a -q p1.htm
cmp -s stdout p1.abs || fail "-a: $out"
run -q --absolute --host=bible.test p1.htm
grep -q '<A HREF="http://bible.test/~mirtok/BIBLE/GN.HTM#1:2">Gn 1,2</A>' stdout || fail "--host: $out"
ODKAZ_HOST=env.test "$odkaz" -aq p1.htm >stdout
grep -q 'http://env.test/~mirtok/BIBLE/GN.HTM#1:2' stdout || fail "ODKAZ_HOST: $(cat stdout)"
ODKAZ_HOST=env.test "$odkaz" -aq --host=option.test p1.htm >stdout
grep -q 'http://option.test/' stdout || fail "--host over ODKAZ_HOST: $(cat stdout)"

# "-" through a pipe, -o -, -o FILE, /dev/stdout in a pipe.
cat p1.htm | "$odkaz" -q - | cat >piped
cmp -s piped p1.rel || fail "- through a pipe: $(cat piped)"
cat p1.htm | "$odkaz" -q -o - - | cat >piped
cmp -s piped p1.rel || fail "-o -: $(cat piped)"
"$odkaz" -q p1.htm -o /dev/stdout | cat >piped
cmp -s piped p1.rel || fail "-o /dev/stdout in a pipe: $(cat piped)"
run -o out.htm p1.htm
[ "$status" -eq 0 ] && cmp -s out.htm p1.rel && [ -z "$out" ] || fail "-o FILE: $status"
grep -qx 'odkaz: 1 file, 5 links added, 0 failed, [0-9.]* s' <<<"$err" || fail "summary: $err"
run --output=out2.htm -- p2.htm
cmp -s out2.htm p2.rel || fail "--output= after --"

# GNU conventions: options anywhere, bundled short flags, --opt=value, "--" ends the options.
cp p1.htm ./-dash.htm
run -n -- -dash.htm
[ "$status" -eq 0 ] && [ "$out" = "$(printf -- '-dash.htm\t5')" ] || fail "-- before a FILE beginning with '-': $status $out $err"
run p1.htm -nq p2.htm
[ "$out" = "$(printf 'p1.htm\t5\np2.htm\t3')" ] && [ -z "$err" ] || fail "bundled -nq among the files: $out / $err"

# --url, with and without chapter and verse; the OSIS code of a Windows-1250 book.
run -q --url='https://example.cz/bible/{osis}[/{chapter}][#v{verse}]' p2.htm
expected='<p><A HREF="https://example.cz/bible/Ps/23#v1">'$'\x8E'' 23,1</A> a <A HREF="https://example.cz/bible/Acts/1#v8">Sk 1, 8</A>; <A HREF="https://example.cz/bible/Exod/20">Ex 20</A></p>'
[ "$out" = "$expected" ] || fail "--url with and without a verse: $out"
printf 'Viz Mt a pak Gn 1,2.\n' >bookonly.htm
run -q --url '{page}:{osis}[.{chapter}[.{verse}]]' bookonly.htm
grep -qF '<A HREF="GN:Gen.1.2">Gn 1,2</A>' stdout || fail "--url TEMPLATE as a separate argument: $out"
run -q --url='{usfm}[.{chapter}[.{verse}]]' p2.htm
grep -qF '<A HREF="PSA.23.1">'$'\x8E'' 23,1</A> a <A HREF="ACT.1.8">Sk 1, 8</A>; <A HREF="EXO.20">Ex 20</A>' stdout || fail "--url with {usfm}: $out"
run -q --url='{page}.HTM[#{chapter}[:{verse}]]' p1.htm
cmp -s stdout p1.rel || fail "--url of today's relative addresses differs from the default"

# --list, tab-separated and JSON lines; the text and the book as UTF-8; the column in bytes of a
# Windows-1250 page, in characters of a UTF-8 one.
run -l p2.htm utf8.htm
printf 'p2.htm\t3\t6\t\xC5\xBD 23,1\t\xC5\xBD\t23\t1\tZ.HTM#23:1\tPs\t1\t4\np2.htm\t12\t7\tSk 1, 8\tSk\t1\t8\tSK.HTM#1:8\tActs\t1\t13\np2.htm\t21\t5\tEx 20\tEx\t20\t\tEX.HTM#20\tExod\t1\t22\nutf8.htm\t25\t7\t\xC5\x98 3,23\t\xC5\x98\t3\t23\tR.HTM#3:23\tRom\t1\t26\nutf8.htm\t35\t6\tMt 5,3\tMt\t5\t3\tMT.HTM#5:3\tMatt\t1\t35\n' >expected.tsv
cmp -s stdout expected.tsv || fail "--list: $(diff stdout expected.tsv)"
grep -qx 'odkaz: 2 files, 5 citations found, 0 failed, [0-9.]* s' <<<"$err" || fail "--list summary: $err"
run --list=json -q -a --host=bible.test p2.htm
python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert len(lines) == 3, lines
assert list(lines[0]) == ["file", "offset", "length", "text", "book", "chapter", "verse", "href", "osis", "line", "column"], lines[0]
assert lines[0] == {"file": "p2.htm", "offset": 3, "length": 6, "text": "\u017d 23,1", "book": "\u017d", "chapter": 23,
                    "verse": 1, "href": "http://bible.test/~mirtok/BIBLE/Z.HTM#23:1", "osis": "Ps", "line": 1, "column": 4}, lines[0]
assert lines[2]["verse"] is None and lines[2]["chapter"] == 20, lines[2]
' stdout || fail "--list=json: $out"
printf 'Mt 5,\t3 a\nSk 1,\r\n8\n' >spaced.htm
run -lq spaced.htm
[ "$out" = "$(printf 'spaced.htm\t0\t7\tMt 5,\\t3\tMt\t5\t3\tMT.HTM#5:3\tMatt\t1\t1\nspaced.htm\t10\t8\tSk 1,\\r\\n8\tSk\t1\t8\tSK.HTM#1:8\tActs\t2\t1')" ] ||
  fail "--list escapes tabs and line breaks: $out"

# --books and ODKAZ_BOOKS: the families of book forms, the earlier winning; --books-file adds the
# user's own forms, checked before any page is read.
printf '<meta charset="utf-8"><p>Luk\xC3\xA1\xC5\xA1 14,15 a 1. Moj\xC5\xBE\xC3\xAD\xC5\xA1ova 1,31; Gn 1,1</p>\n' >names.htm
lk='<A HREF="LK.HTM#14:15">Lukáš 14,15</A>' gn='<A HREF="GN.HTM#1:31">1. Mojžíšova 1,31</A>'
table_only='<meta charset="utf-8"><p>Luk\xC3\xA1\xC5\xA1 14,15 a 1. Moj\xC5\xBE\xC3\xAD\xC5\xA1ova 1,31; <A HREF="GN.HTM#1:1">Gn 1,1</A></p>\n'
printf "$table_only" >names.table
# The command line reads every family by default; --books=table and ODKAZ_BOOKS=table give the
# table alone, and the interactive program keeps the table.
run -q names.htm
grep -qF "$lk" stdout && grep -qF "$gn" stdout && grep -qF '<A HREF="GN.HTM#1:1">Gn 1,1</A>' stdout || fail "the default families: $out"
run -q --books=all names.htm
cmp -s stdout <("$odkaz" -q names.htm) || fail "--books=all differs from the default: $out"
run -q --books=table names.htm
cmp -s stdout names.table || fail "--books=table: $out"
ODKAZ_BOOKS=table "$odkaz" -q names.htm >stdout
cmp -s stdout names.table || fail "ODKAZ_BOOKS=table: $(cat stdout)"
ODKAZ_BOOKS=table "$odkaz" -q --books=names,table names.htm >stdout
grep -qF "$lk" stdout || fail "--books over ODKAZ_BOOKS=table: $(cat stdout)"
ODKAZ_BOOKS=names "$odkaz" -q names.htm >stdout
grep -qF "$lk" stdout && ! grep -qF 'GN.HTM#1:1"' stdout || fail "ODKAZ_BOOKS=names: $(cat stdout)"
ODKAZ_BOOKS=names "$odkaz" -q --books=table names.htm >stdout
cmp -s stdout names.table || fail "--books over ODKAZ_BOOKS: $(cat stdout)"
scripted '\r\r' names.htm names.scripted
cmp -s names.scripted names.table || fail "the interactive program reads more than the table: $(cat names.scripted)"
ODKAZ_BOOKS=nonsense "$odkaz" -q --books=all names.htm >stdout 2>stderr
[ $? -eq 0 ] && grep -qF "$lk" stdout || fail "a bad ODKAZ_BOOKS counts beside --books: $(cat stderr)"
# "Jud": Jude for the Catholic list, Judith for the table; Jude has no page, so it is linked only
# by a template without {page}. Jude has one chapter: "Jud 3" is its verse 3.
printf '<p>Jud 1,3 a Jud 3</p>\n' >jud.htm
osis='https://x.cz/{osis}[/{chapter}][#v{verse}]'
for case in "catholic,table|$osis|<A HREF=\"https://x.cz/Jude/1#v3\">Jud 1,3</A> a <A HREF=\"https://x.cz/Jude/1#v3\">Jud 3</A>" \
            "table,catholic|$osis|<A HREF=\"https://x.cz/Jdt/1#v3\">Jud 1,3</A> a <A HREF=\"https://x.cz/Jdt/3\">Jud 3</A>" \
            "all|$osis|<A HREF=\"https://x.cz/Jdt/1#v3\">Jud 1,3</A> a <A HREF=\"https://x.cz/Jdt/3\">Jud 3</A>" \
            "catholic,table||Jud 1,3 a Jud 3" \
            "catholic,table|https://x.cz/{page}/{osis}[/{chapter}]|Jud 1,3 a Jud 3"; do
  IFS='|' read -r books url expected <<<"$case"
  run -q --books="$books" ${url:+--url="$url"} jud.htm
  [ "$out" = "<p>$expected</p>" ] || fail "--books=$books ${url:+--url=$url}: $out"
done
# --list gives the book's OSIS code whatever the form.
run -lq --books=catholic,table --url="$osis" jud.htm names.htm
[ "$(cut -f5,9 stdout | tr '\t\n' ': ')" = "Jud:Jude Jud:Jude Gn:Gen " ] || fail "--list OSIS codes: $out"
run -lq --list=json --books=names,table names.htm
python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert [(l["book"], l["osis"]) for l in lines] == [("Luk\u00e1\u0161", "Luke"), ("1. Moj\u017e\u00ed\u0161ova", "Gen"), ("Gn", "Gen")], lines
' stdout || fail "--list=json OSIS codes: $out"
printf '# Slovensky\nJn\tJohn\n\n1 Jn\t1John\r\n' >mine.tsv
printf '<p>Jn 3,16; 1 Jn 4,8; 1. Jn 4,9</p>\n' >mine.htm
run -q --books-file=mine.tsv mine.htm
[ "$out" = '<p><A HREF="J.HTM#3:16">Jn 3,16</A>; <A HREF="1J.HTM#4:8">1 Jn 4,8</A>; <A HREF="1J.HTM#4:9">1. Jn 4,9</A></p>' ] ||
  fail "--books-file: $out"
# A bad books file: its name and line, exit 2, no page read or written.
printf 'Jn\tJohn\n# comment\nXy\tNope\n' >badosis.tsv
printf 'Jn\tJohn\nJn John\n' >notab.tsv
for case in "badosis.tsv|odkaz: badosis.tsv:3: unknown OSIS code \"Nope\"" \
            "notab.tsv|odkaz: notab.tsv:2: expected a form, a tab and an OSIS code" \
            "missing.tsv|odkaz: missing.tsv: No such file or directory" \
            ".|odkaz: .: Is a directory"; do
  IFS='|' read -r file message <<<"$case"
  cp p1.htm inplace_books.htm
  run -i --books-file="$file" inplace_books.htm
  [ "$status" -eq 2 ] && [ "$err" = "$message" ] && [ -z "$out" ] && cmp -s inplace_books.htm p1.htm ||
    fail "--books-file=$file: $status $err"
done

# -n and --diff print and leave every file as it was; the diff applies with patch.
sums() { md5sum p1.htm p2.htm utf8.htm plain.htm; stat -c '%n %Y %a' p1.htm p2.htm utf8.htm plain.htm; }
before=$(sums)
run -n p1.htm p2.htm utf8.htm plain.htm
[ "$status" -eq 0 ] && [ "$out" = "$(printf 'p1.htm\t5\np2.htm\t3\nutf8.htm\t2\nplain.htm\t0')" ] || fail "-n: $out"
grep -qx 'odkaz: 4 files, 10 links to add, 0 failed, [0-9.]* s' <<<"$err" || fail "-n summary: $err"
run --diff p1.htm p2.htm plain.htm utf8.htm
[ "$status" -eq 0 ] || fail "--diff exit status $status"
cp stdout p.diff
run -i -n p1.htm
[ "$out" = "$(printf 'p1.htm\t5')" ] || fail "-i -n: $out"
run -i -l -q p1.htm
[ "$(wc -l <stdout)" -eq 5 ] || fail "-i -l: $out"
[ "$(sums)" = "$before" ] || fail "-n, --diff or -l changed a file"
grep -c '^--- ' p.diff | grep -qx 3 || fail "--diff: one header per changed file: $(cat p.diff)"
mkdir patched && cp p1.htm p2.htm plain.htm utf8.htm patched/
(cd patched && patch -s -p0 <../p.diff) || fail "patch refuses the diff"
cmp -s patched/p1.htm p1.rel && cmp -s patched/p2.htm p2.rel && cmp -s patched/plain.htm plain.htm || fail "the patched files differ"
# Against diff -u on a page of many lines, changes near and far apart, no line break at the end.
# Changed lines 1, 8, 16, 17, 23 and 31: gaps of 6 (joined), 7 (apart), 0 and 5 equal lines.
{ for i in $(seq 1 40); do
    case " 1 8 16 17 23 31 " in *" $i "*) printf 'radek %d: Mt %d,1\r\n' "$i" "$i" ;; *) printf 'radek %d\r\n' "$i" ;; esac
  done; printf 'konec Gn 1,1'; } >long.htm
"$odkaz" -q long.htm >long.rel
"$odkaz" --diff -q long.htm | tail -n +3 >ours.diff
diff -u long.htm long.rel | tail -n +3 >theirs.diff
cmp -s ours.diff theirs.diff || fail "--diff differs from diff -u: $(diff ours.diff theirs.diff | head -20)"

# -i over several files: converted, permissions kept, no temporary; a page with nothing to link
# keeps its time stamp.
mkdir inplace && cp p1.htm p2.htm plain.htm inplace/
chmod 640 inplace/p1.htm
chmod 604 inplace/p2.htm
touch -d '2001-01-01 00:00' inplace/plain.htm
run -i inplace/p1.htm inplace/p2.htm inplace/plain.htm
[ "$status" -eq 0 ] && [ -z "$out" ] || fail "-i: $status $out $err"
cmp -s inplace/p1.htm p1.rel && cmp -s inplace/p2.htm p2.rel || fail "-i did not convert"
[ "$(stat -c %a inplace/p1.htm inplace/p2.htm | tr '\n' ' ')" = "640 604 " ] || fail "-i lost the permissions"
[ "$(stat -c %Y inplace/plain.htm)" = "$(date -d '2001-01-01 00:00' +%s)" ] || fail "-i rewrote a page with nothing to link"
[ "$(leftovers inplace)" -eq 0 ] || fail "-i left a temporary"
run -i inplace/p1.htm
cmp -s inplace/p1.htm p1.rel || fail "-i over its own output changed it"
grep -q ' 0 links added' <<<"$err" || fail "-i again: $err"

# -r: every *.htm and *.html below a folder, any case, in a sorted walk; nothing else touched.
mkdir -p site/b site/a/deep site/.hidden
cp p1.htm site/Z.HTM; cp p2.htm site/b/page.html; cp p1.htm site/a/deep/x.Htm; cp p1.htm site/.hidden/h.htm
cp p1.htm site/a/notes.txt; cp p1.htm site/a/page.htm.bak; cp p1.htm site/a/htm
ln -s ../../p1.htm site/b/linked.htm
run -rn site
[ "$out" = "$(printf 'site/.hidden/h.htm\t5\nsite/Z.HTM\t5\nsite/a/deep/x.Htm\t5\nsite/b/page.html\t3')" ] || fail "-r walk: $out"
run -r -i -j 3 site/
[ "$status" -eq 0 ] || fail "-r -i: $status $err"
cmp -s site/a/deep/x.Htm p1.rel && cmp -s site/b/page.html p2.rel || fail "-r -i did not convert"
cmp -s site/a/notes.txt p1.htm && cmp -s site/a/page.htm.bak p1.htm && cmp -s site/a/htm p1.htm || fail "-r touched a non-HTML file"
[ -L site/b/linked.htm ] && cmp -s p1.htm site/b/linked.htm || fail "-r followed a link met in the walk"
run -r -n p1.htm
[ "$out" = "$(printf 'p1.htm\t5')" ] || fail "-r with a plain FILE: $out"
# --ext chooses the pages of a walk, in any case, with or without the dot; a FILE named as an
# argument is converted whatever its name.
mkdir -p ext/sub
for name in a.PHP b.shtml sub/c.xhtml d.htm e.HTML f.txt g.php.bak; do cp p1.htm "ext/$name"; done
for case in "|ext/d.htm ext/e.HTML" "--ext=php|ext/a.PHP" "--ext=SHTML,.xhtml|ext/b.shtml ext/sub/c.xhtml" \
            "--ext=htm,html,shtml,php|ext/a.PHP ext/b.shtml ext/d.htm ext/e.HTML" "--ext=.TXT|ext/f.txt"; do
  IFS='|' read -r ext expected <<<"$case"
  run -rnq $ext ext
  [ "$status" -eq 0 ] && [ "$(cut -f1 stdout | tr '\n' ' ')" = "$expected " ] || fail "-r ${ext:-without --ext}: $out $err"
done
run -nq ext/f.txt
[ "$out" = "$(printf 'ext/f.txt\t5')" ] || fail "a FILE with another extension: $out"

# -j 4 gives the same bytes as -j 1, for pages and for reports.
mkdir gen par1 par4
for i in $(seq 1 24); do
  { for k in $(seq 1 $((i * 40))); do printf '<p>%d. Gn %d,%d; Mt %d a text</p>\r\n' "$k" "$i" "$k" "$k"; done; } >"gen/f$i.htm"
done
cp gen/* par1/
cp gen/* par4/
"$odkaz" -qi -j 1 par1/*.htm && "$odkaz" -qi -j 4 par4/*.htm || fail "-j runs failed"
for f in par1/*.htm; do cmp -s "$f" "par4/${f#par1/}" || fail "-j 4 differs from -j 1 in $f"; done
# A worker reuses its page memory: a page after a larger one converts as it does alone.
for f in gen/f24.htm gen/f3.htm gen/f12.htm gen/f1.htm; do "$odkaz" -q "$f" >"alone.${f#gen/}"; done
"$odkaz" -l -q -j 1 gen/f24.htm gen/f3.htm gen/f12.htm gen/f1.htm >list.one
for f in f24 f3 f12 f1; do "$odkaz" -l -q "gen/$f.htm"; done | cmp -s - list.one || fail "-l after a larger page differs from -l alone"
mkdir one && cp gen/f24.htm gen/f3.htm gen/f12.htm gen/f1.htm one/
"$odkaz" -qi -j 1 one/f24.htm one/f3.htm one/f12.htm one/f1.htm
for f in f24 f3 f12 f1; do cmp -s "one/$f.htm" "alone.$f.htm" || fail "-i: $f after a larger page differs from $f alone"; done
"$odkaz" -l -q -j 1 gen/*.htm >list1
"$odkaz" -l -q --jobs=4 gen/*.htm >list4
[ -s list1 ] && cmp -s list1 list4 || fail "-l with -j 4 is not in the order of the files"

# A missing file among good ones: its message, exit 1, the others done.
mkdir mixed && cp p1.htm p2.htm mixed/
run -i mixed/p1.htm mixed/missing.htm mixed/p2.htm
[ "$status" -eq 1 ] || fail "missing file: exit status $status"
grep -qx 'odkaz: mixed/missing.htm: No such file or directory' <<<"$err" || fail "missing file message: $err"
grep -q ', 1 failed, ' <<<"$err" || fail "missing file summary: $err"
cmp -s mixed/p1.htm p1.rel && cmp -s mixed/p2.htm p2.rel || fail "the good files were not converted"
run -n p1.htm adir_missing/ p2.htm
[ "$status" -eq 1 ] && [ "$out" = "$(printf 'p1.htm\t5\np2.htm\t3')" ] || fail "-n with a missing file: $out"
mkdir emptydir
# A folder without -r: the reason and the remedy, the other files done, exit 1.
for flags in -n -i -q; do
  run $flags emptydir
  [ "$status" -eq 1 ] && grep -qx 'odkaz: emptydir: Is a directory (use -r)' <<<"$err" || fail "a folder without -r ($flags): $err"
done
run -n p1.htm site p2.htm
[ "$status" -eq 1 ] && [ "$out" = "$(printf 'p1.htm\t5\np2.htm\t3')" ] && grep -qx 'odkaz: site: Is a directory (use -r)' <<<"$err" ||
  fail "a folder without -r among files: $out / $err"
run -q -o /dev/full p1.htm
[ "$status" -eq 1 ] && grep -qx 'odkaz: /dev/full: No space left on device' <<<"$err" || fail "-o /dev/full: $status $err"
"$odkaz" -l p1.htm >/dev/full 2>stderr
[ $? -eq 1 ] && grep -q 'odkaz: standard output: No space left on device' stderr || fail "--list to a full stdout: $(cat stderr)"
if [ "$(id -u)" -ne 0 ]; then
  mkdir locked && cp p1.htm locked/ && chmod a-w locked
  run -i locked/p1.htm
  [ "$status" -eq 1 ] && grep -q 'odkaz: locked/p1.htm: Permission denied' <<<"$err" && cmp -s locked/p1.htm p1.htm ||
    fail "-i in a read-only folder: $err"
fi

# Usage errors: exit 2, the reason and a hint, nothing read or written.
usage() {
  local name=$1 pattern=$2; shift 2
  run "$@"
  [ "$status" -eq 2 ] || fail "$name: exit status $status"
  grep -q -- "$pattern" <<<"$err" && grep -q -- "--help" <<<"$err" || fail "$name: message: $err"
  [ -z "$out" ] || fail "$name: stdout holds $out"
}
usage "unknown option" "unknown option '--frobnicate'" --frobnicate p1.htm
usage "unknown short option" "unknown option '-Z'" -Z p1.htm
usage "missing value" "output" p1.htm -o
usage "bad jobs" "jobs" -j 0 -n p1.htm
usage "bad list format" "unknown format 'xml'" --list=xml p1.htm
usage "unknown placeholder" "unknown placeholder {book}" --url='https://x.cz/{book}' -n p1.htm
usage "unbalanced bracket" "without its" --url='https://x.cz/{osis}[/{chapter}' -n p1.htm
usage "quote in a template" "cannot stand" --url='https://x.cz/"{osis}' -n p1.htm
usage "several FILEs" "several FILEs" p1.htm p2.htm -q
usage "three FILEs" "several FILEs" p1.htm p2.htm p2.htm
usage "-o with several" "one FILE" -o out.htm p1.htm p2.htm
usage "a folder to stdout" "folder" -r site
usage "two actions" "exclude" -l -n p1.htm
usage "-o with -i" "exclude" -i -o x.htm p1.htm
usage "--url with -a" "exclude" -a --url='{osis}' p1.htm
usage "no FILE" "no FILE" -q
usage "- twice" "only once" -n - -
usage "- in place" "in place" -i -
usage "flag with a value" "in-place" --in-place=yes p1.htm
usage "bad host" "cannot stand" -a --host='a b' p1.htm
usage "--ext without -r" "needs --recursive" --ext=php -n site
usage "empty extension" "empty extension" -r --ext=php,,htm -n site
usage "extension with a slash" "no file name's ending" -r --ext=a/b -n site
# --host takes a host name (and a port): a scheme or a path is refused, with or without -a.
run -aq --host=bible.test:8080 p1.htm
grep -qF '<A HREF="http://bible.test:8080/~mirtok/BIBLE/GN.HTM#1:2">' stdout || fail "--host with a port: $out"
for host in https://bible.test http://bible.test/ bible.test/bible 'bible.test?x' 'bible.test#x'; do
  usage "--host=$host" "is no host name" -a --host="$host" -q p1.htm
  usage "--host=$host without -a" "is no host name" --host="$host" -q p1.htm
done
ODKAZ_HOST=https://env.test "$odkaz" -a -q p1.htm >stdout 2>stderr
[ $? -eq 2 ] && grep -q "ODKAZ_HOST: 'https://env.test' is no host name" stderr || fail "ODKAZ_HOST with a scheme: $(cat stderr)"
# An empty value, as "--opt=" or as an empty argument, is a usage error before any file is touched;
# the next argument is never taken for it.
cp p1.htm victim.htm
touch -d '2001-01-01 00:00' victim.htm
for case in "--url=|--url: the template is empty" "--url |--url: the template is empty" \
            "--output=|--output: the file name is empty" "--output |--output: the file name is empty" \
            "-o |--output: the file name is empty" \
            "--books=|--books: the list is empty" "--books |--books: the list is empty" \
            "--host=|--host: the host is empty" "--host |--host: the host is empty" \
            "--books-file=|--books-file: the file name is empty" "--books-file |--books-file: the file name is empty" \
            "--jobs=|--jobs: '' is no whole number" "-j |--jobs: '' is no whole number" \
            "--list=|--list: unknown format ''" "--ext=|--ext: an empty extension" "--in-place=|--in-place: takes no value"; do
  IFS='|' read -r option message <<<"$case"
  if [ "${option: -1}" = = ]; then args=("$option"); else args=("${option% }" ""); fi
  for rest in "-i victim.htm" "-n -a victim.htm"; do
    # shellcheck disable=SC2086
    usage "${args[*]} $rest" "^odkaz: $message" "${args[@]}" -r $rest
  done
done
[ "$(stat -c %Y victim.htm)" = "$(date -d '2001-01-01 00:00' +%s)" ] && cmp -s victim.htm p1.htm && [ "$(leftovers .)" -eq 0 ] ||
  fail "an empty value touched a file"
[ ! -e ./-n ] && [ ! -e ./-i ] || fail "an empty value took the next argument for a file name"
usage "bad family" 'unknown book family "bible"' --books=table,bible p1.htm
ODKAZ_BOOKS=bible "$odkaz" -q p1.htm >stdout 2>stderr
[ $? -eq 2 ] && grep -q 'ODKAZ_BOOKS: unknown book family "bible"' stderr && grep -q -- --help stderr ||
  fail "bad ODKAZ_BOOKS: $(cat stderr)"
ODKAZ_HOST='x"y' "$odkaz" -a -q p1.htm >stdout 2>stderr
[ $? -eq 2 ] && grep -q ODKAZ_HOST stderr || fail "bad ODKAZ_HOST with -a: $(cat stderr)"
ODKAZ_HOST='x"y' "$odkaz" -q p1.htm >stdout 2>stderr
[ $? -eq 0 ] && cmp -s stdout p1.rel || fail "a bad ODKAZ_HOST stops relative links"
[ ! -e x.htm ] || fail "a usage error wrote a file"

# --help and --version: stdout, exit 0. The first lines of each language tell that one FILE
# alone opens the interactive program, and how to filter a page to standard output.
run --help
head -4 stdout >czech
sed -n '/^Usage: /,$p' stdout | head -4 >english
grep -q '^Použití: odkaz \[VSTUP \[VÝSTUP\]\] .*bez voleb (i jen se SOUBOREM) se program ptá v oknech' czech &&
  grep -qF 'odkaz -o - SOUBOR' czech && grep -qF 'odkaz - <vstup.htm >výstup.htm' czech || fail "--help's first lines: $(cat czech)"
grep -q '^Usage: odkaz \[INPUT \[OUTPUT\]\] .*no option (one FILE alone too): the interactive program' english &&
  grep -qF 'odkaz -o - FILE' english && grep -qF 'odkaz - <in.htm >out.htm' english || fail "--help's first English lines: $(cat english)"
# The help wraps an option's text at its width: its words are read joined.
grep -qF -- '--ext=LIST' stdout && tr -s '\n ' '  ' <stdout | grep -qF 'else all; the table alone: --books=table' ||
  fail "--help: --ext, --books: $out"
[ "$status" -eq 0 ] && grep -q '^Použití: odkaz' <<<"$out" && grep -q '^Usage: odkaz' <<<"$out" && grep -q -- '--url=TEMPLATE' <<<"$out" &&
  grep -q -- '--books=LIST' <<<"$out" && grep -q -- '--books-file=FILE' <<<"$out" && grep -q ODKAZ_BOOKS <<<"$out" ||
  fail "--help: $status $out"
run -h
[ "$status" -eq 0 ] && grep -q '^Usage: odkaz' <<<"$out" || fail "-h"
run --version
[ "$status" -eq 0 ] && grep -qx 'odkaz [0-9]*\.[0-9]*\.[0-9]*' <<<"$out" || fail "--version: $out"
run -V
[ "$status" -eq 0 ] && [ -n "$out" ] || fail "-V"

# Standard input is read only where "-" says so: a pipe that never ends does not hold a run up.
mkfifo idle.fifo
"$odkaz" -n p1.htm <>idle.fifo >stdout 2>/dev/null &
runner=$!
if ! wait_until -t 30 ended "$runner"; then
  fail "options with stdin an open pipe: the run waits"
  kill "$runner"
fi
wait "$runner" 2>/dev/null
[ "$(cat stdout)" = "$(printf 'p1.htm\t5')" ] || fail "options with stdin an open pipe: $(cat stdout)"
run -a -q p1.htm
cmp -s stdout p1.abs || fail "stdin /dev/null with options"

# The progress line: on a terminal, several files; none with -q or with one file.
if command -v script >/dev/null; then
  script -qec "'$odkaz' -n par1/f1.htm par1/f2.htm par1/f3.htm >/dev/null" /dev/null >typescript </dev/null
  grep -q $'\rodkaz: [0-9]*/3 files, [0-9.]* MB/s, ' typescript || fail "no progress line on a terminal: $(cat -v typescript)"
  grep -q 'odkaz: 3 files, ' typescript || fail "no summary on a terminal"
  script -qec "'$odkaz' -nq par1/f1.htm par1/f2.htm >/dev/null" /dev/null >typescript </dev/null
  [ ! -s typescript ] || fail "-q on a terminal still reports: $(cat -v typescript)"
fi
run -n par1/f1.htm par1/f2.htm
! grep -q $'\r' <<<"$err" || fail "a progress line on stderr that is no terminal"

# A signal ends the run by that signal; a file under way keeps what it held, no temporary stays.
# The feeder never ends, and notes when the program has opened the FIFO.
mkfifo slow.fifo
{ : >opened; printf 'Gn 1,2 '; exec sleep 1000; } >slow.fifo 2>/dev/null &
feeder=$!
on_exit "kill $feeder 2>/dev/null"
"$odkaz" -q -o fifo.out slow.fifo &
runner=$!
wait_until -t 30 test -e opened || fail "SIGTERM while reading a pipe: the FIFO was not opened"
kill -TERM "$runner"
if ! wait_until -t 30 ended "$runner"; then
  fail "SIGTERM while reading a pipe: still running"
  kill -KILL "$runner"
fi
wait "$runner" 2>/dev/null
[ $? -eq 143 ] || fail "SIGTERM: exit status"
kill "$feeder" 2>/dev/null
[ ! -e fifo.out ] || fail "SIGTERM while reading: the output was created"
# A hangup in the middle of -i over 60 pages of 2.5 MB: each page is converted or as it was.
mkdir stopped
cp gen/f24.htm big.htm
for _ in 1 2 3 4 5 6; do cat big.htm big.htm >big2.htm && mv big2.htm big.htm; done
"$odkaz" -q big.htm >big.rel
for i in $(seq 1 60); do cp big.htm "stopped/f$i.htm"; done
# The run is stopped while a page is under way (its temporary stands), gets SIGHUP, and goes on.
under_way() { compgen -G 'stopped/.*.odkaz-*' >/dev/null; }
"$odkaz" -qi -j 2 stopped/*.htm &
runner=$!
pause_at "$runner" under_way || fail "SIGHUP during -i: the run ended before any page was under way"
kill -HUP "$runner"
kill -CONT "$runner"
wait "$runner" 2>/dev/null
status=$?
[ "$status" -eq 129 ] || fail "SIGHUP during -i: exit status $status"
[ "$(leftovers stopped)" -eq 0 ] || fail "SIGHUP during -i left temporaries"
converted=0
for f in stopped/*.htm; do
  if cmp -s "$f" big.rel; then converted=$((converted + 1)); else cmp -s "$f" big.htm || fail "SIGHUP during -i: $f is half converted"; fi
done
[ "$converted" -lt 60 ] || fail "SIGHUP during -i: every page was converted (the signal came too late to tell)"

passed "all command-line runs passed"
