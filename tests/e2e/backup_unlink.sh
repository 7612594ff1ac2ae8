#!/usr/bin/env bash
# A way back, as a person meets it on the command line: -i --backup keeps each original beside
# the new file (its bytes, mode and times), made safely, and --unlink takes the program's anchors
# out again, so that a site linked to one address can be linked to another.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
export LC_ALL=C.UTF-8
unset ODKAZ_HOST ODKAZ_BOOKS
cd "$work" || exit 1

mode() { stat -c %a "$1"; }
inode() { stat -c %i "$1"; }

printf '<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n' >original.htm
printf '<p>\x8E 23,1 a Sk 1, 8; Ex 20 a <a href="jinam.htm">Mt 5,3</a></p>\n' >second.htm  # Windows-1250
printf 'nic tu neni\n' >plain.htm
"$odkaz" -q --books=table original.htm >original.rel

# -i --backup: the original under FILE~ with its bytes, mode and time; the new file keeps the mode.
cp -p original.htm a.htm
chmod 640 a.htm
touch -d '2001-02-03 04:05:06' a.htm
run -q --books=table -i --backup a.htm
[ "$status" -eq 0 ] && cmp -s a.htm original.rel || fail "-i --backup: $status $err"
cmp -s a.htm~ original.htm || fail "the backup holds other bytes"
[ "$(mode a.htm~)" = 640 ] && [ "$(mode a.htm)" = 640 ] || fail "modes: backup $(mode a.htm~), file $(mode a.htm)"
[ "$(stat -c %Y a.htm~)" = "$(date -d '2001-02-03 04:05:06' +%s)" ] || fail "the backup's time: $(stat -c %y a.htm~)"
[ "$(leftovers .)" -eq 0 ] || fail "temporaries left: $(ls -A)"

# --backup=.orig; an older backup of that name is replaced by the file as it was before this run.
cp original.htm b.htm
printf 'older backup\n' >b.htm.orig
run -q --books=table -i --backup=.orig b.htm
cmp -s b.htm.orig original.htm && cmp -s b.htm original.rel || fail "--backup=.orig: $status $err"
[ ! -e b.htm~ ] || fail "--backup=.orig made b.htm~ too"

# A file with another hard link is written in place, every name keeping the file: the backup is
# a copy of its own, with the original's bytes and mode.
cp original.htm c.htm
chmod 604 c.htm
ln c.htm c-link.htm
run -q --books=table -i --backup c.htm
cmp -s c.htm original.rel && cmp -s c-link.htm original.rel || fail "hard-linked file: $status $err"
[ "$(inode c.htm)" = "$(inode c-link.htm)" ] || fail "the hard link was broken"
cmp -s c.htm~ original.htm && [ "$(inode c.htm~)" != "$(inode c.htm)" ] || fail "hard-linked file's backup"
[ "$(mode c.htm~)" = 604 ] || fail "hard-linked file's backup mode: $(mode c.htm~)"

# Through a symbolic link the backup stands beside the file that changes.
mkdir real
cp original.htm real/d.htm
ln -s real/d.htm d.htm
run -q --books=table -i --backup d.htm
[ -L d.htm ] && cmp -s real/d.htm original.rel && cmp -s real/d.htm~ original.htm || fail "backup through a link: $(ls -A . real)"

# A page with nothing to link is left as it is, and has no backup.
cp plain.htm e.htm
run -q --books=table -i --backup e.htm
[ "$status" -eq 0 ] && [ ! -e e.htm~ ] || fail "a page with nothing to link got a backup"

# A backup that cannot be made fails the file, which stays as it was, and no temporary is left.
cp original.htm f.htm
mkdir f.htm~
run --books=table -i --backup f.htm
[ "$status" -eq 1 ] && cmp -s f.htm original.htm || fail "failed backup: $status"
grep -q '^odkaz: f.htm: backup f.htm~: ' <<<"$err" || fail "failed backup's message: $err"
[ "$(leftovers .)" -eq 0 ] || fail "temporaries left after a failed backup: $(ls -A)"

# Usage errors, found before any file changes.
cp original.htm g.htm
for args in "--backup g.htm" "-o out.htm --backup g.htm" "-i --backup= g.htm" "-i --backup=x/y g.htm" \
  "--unlink --list g.htm" "--unlink -l g.htm"; do
  # shellcheck disable=SC2086
  run --books=table $args
  [ "$status" -eq 2 ] && grep -q "Try 'odkaz --help'" <<<"$err" || fail "usage error $args: $status $err"
done
cmp -s g.htm original.htm && [ ! -e g.htm~ ] && [ ! -e out.htm ] || fail "a usage error changed files"

# --unlink gives back the page the program converted, byte for byte: to stdout, -o, in a pipe.
run -q --books=table --unlink original.rel
cmp -s stdout original.htm || fail "--unlink to stdout: $out"
run -q --books=table --unlink -o back.htm original.rel
cmp -s back.htm original.htm || fail "--unlink -o"
"$odkaz" -q --books=table -a second.htm | "$odkaz" -q --books=table --unlink - | cmp -s - second.htm ||
  fail "--unlink in a pipe, absolute anchors"

# A site linked to one address, unlinked and linked to another: the same as linking the original
# pages to the other address. -r over the folder; -n and --diff show the anchors to remove.
url1='https://one.example/{osis}[/{chapter}][#v{verse}]'
url2='https://two.example/bible/{page}.html[#{chapter}[:{verse}]]'
mkdir site site/sub
cp original.htm site/a.htm
cp second.htm site/sub/b.html
cp plain.htm site/c.htm
run -q --books=table -r -i --url="$url1" site
grep -q 'https://one.example/Gen/1#v2' site/a.htm || fail "linking the site: $(cat site/a.htm)"
mkdir linked && cp -r site linked/
run --books=table --url="$url1" --unlink -r -n site
[ "$out" = "$(printf 'site/a.htm\t5\nsite/c.htm\t0\nsite/sub/b.html\t3')" ] || fail "--unlink -n: $out"
grep -qx 'odkaz: 3 files, 8 links to remove, 0 failed, [0-9.]* s' <<<"$err" || fail "--unlink -n summary: $err"
run --books=table --url="$url1" --unlink --diff -r site
(cd linked && patch -s -p0 <../stdout) && cmp -s linked/site/a.htm original.htm && cmp -s linked/site/sub/b.html second.htm ||
  fail "--unlink --diff does not give the originals back: $out"
run --books=table --url="$url1" --unlink -r -i site
grep -qx 'odkaz: 3 files, 8 links removed, 0 failed, [0-9.]* s' <<<"$err" || fail "--unlink -i summary: $err"
cmp -s site/a.htm original.htm && cmp -s site/sub/b.html second.htm && cmp -s site/c.htm plain.htm ||
  fail "--unlink -r -i: $(cat site/a.htm site/sub/b.html)"
run -q --books=table -r -i --url="$url2" site
"$odkaz" -q --books=table --url="$url2" original.htm >a.two
"$odkaz" -q --books=table --url="$url2" second.htm >b.two
cmp -s site/a.htm a.two && cmp -s site/sub/b.html b.two || fail "relinked to another address: $(cat site/a.htm)"
# The anchors of another address than the one given are no anchors of this run: they stay.
run -q --books=table --url="$url1" --unlink site/a.htm
cmp -s stdout a.two || fail "--unlink with another --url took anchors out: $out"

passed "backup and unlink: all checks passed"
