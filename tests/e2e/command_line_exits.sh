#!/usr/bin/env bash
# Every way out of the command line leaves each target old or new and no temporary: a file-size
# limit fails that file alone; each signal that ends the program, sent while files of `-r -i -j N`
# are under way, removes all their temporaries. A page that another process cuts short while it is
# read fails, its target untouched, in the command line and the interactive program alike; and
# SIGHUP while a replacement is synced ends the program without waiting for the disk. Nothing here
# assumes how long a conversion takes: a run is caught under way by stopping it (SIGSTOP) once its
# temporaries are seen, and a read or a sync is held back by strace's delays.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
make_page=$2
on_exit 'kill -KILL $(jobs -p) 2>/dev/null'

# same FOLDER_A FOLDER_B: the files of A, each byte for byte in B.
same() { diff -r -q "$1" "$2" >/dev/null; }

# A file-size limit of 320 KB: the large pages' outputs pass it and fail, the small ones convert.
mkdir "$work/orig"
for name in a c; do "$make_page" 300K "$work/orig/$name.htm" || { echo "make_page failed"; exit 1; }; done
for name in b d; do "$make_page" 20K "$work/orig/$name.htm" || { echo "make_page failed"; exit 1; }; done
cp -r "$work/orig" "$work/new"
"$odkaz" --books=table -q -r -i "$work/new" || fail "the pages do not convert without a limit"
cp -r "$work/orig" "$work/site"
(ulimit -f 320; exec "$odkaz" --books=table -q -r -i "$work/site") 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "ulimit -f, -r -i: exit status $status"
for name in a c; do
  grep -qxF "odkaz: $work/site/$name.htm: File too large" "$work/stderr" || fail "ulimit -f, -r -i: no message for $name.htm: $(cat "$work/stderr")"
  cmp -s "$work/orig/$name.htm" "$work/site/$name.htm" || fail "ulimit -f, -r -i: $name.htm changed"
done
for name in b d; do cmp -s "$work/new/$name.htm" "$work/site/$name.htm" || fail "ulimit -f, -r -i: $name.htm was not converted"; done
[ "$(leftovers "$work/site")" -eq 0 ] || fail "ulimit -f, -r -i: a temporary was left"
printf 'old\n' >"$work/target.htm"
(ulimit -f 320; exec "$odkaz" --books=table -q -o "$work/target.htm" "$work/orig/a.htm") 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "ulimit -f, -o: exit status $status"
grep -qxF "odkaz: $work/target.htm: File too large" "$work/stderr" || fail "ulimit -f, -o: message: $(cat "$work/stderr")"
[ "$(cat "$work/target.htm")" = old ] || fail "ulimit -f, -o: the target changed"
[ "$(leftovers "$work")" -eq 0 ] || fail "ulimit -f, -o: a temporary was left"

# A descriptor target whose reader quits: SIGPIPE ends the run as it ends cat, without a word.
"$make_page" 8M "$work/pipe.htm" || { echo "make_page failed"; exit 1; }
"$odkaz" --books=table -q -o /dev/fd/3 "$work/pipe.htm" 3>&1 >/dev/null 2>"$work/stderr" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || fail "-o /dev/fd/3 into a pipe whose reader quit: exit status $status"
[ -s "$work/stderr" ] && fail "-o /dev/fd/3 into a pipe whose reader quit: $(cat "$work/stderr")"
rm -f "$work/pipe.htm"

# Lists longer than what is kept in memory (they wait in a temporary file) come whole and in order,
# and where no temporary file can be had they stay in memory.
"$make_page" 24M "$work/l1.htm" && "$make_page" 8M "$work/l2.htm" || { echo "make_page failed"; exit 1; }
{ "$odkaz" --books=table -q -l "$work/l1.htm"; "$odkaz" --books=table -q -l "$work/l2.htm"; } >"$work/one_by_one"
[ "$(wc -c <"$work/one_by_one")" -gt $((8 << 20)) ] || fail "--list: the lists are too short to wait in a file"
for tmpdir in "$work" /nonexistent; do
  TMPDIR=$tmpdir "$odkaz" --books=table -q -l -j 2 "$work/l2.htm" "$work/l1.htm" "$work/l2.htm" >"$work/together" ||
    fail "--list, TMPDIR=$tmpdir: exit status $?"
  { sed -n '/l2.htm\t/p' "$work/one_by_one"; cat "$work/one_by_one"; } >"$work/expected"
  cmp -s "$work/expected" "$work/together" || fail "--list, TMPDIR=$tmpdir: the lines differ from one run per file"
done
rm -f "$work"/l[12].htm "$work/one_by_one" "$work/together" "$work/expected"

# Signals into `-r -i -j 15` with temporaries under way. Pages large enough that the run lasts a
# while here; where it ends before its temporaries could be seen, the pages grow and it runs again.
size=4
make_pages() {
  rm -rf "$work/orig" "$work/new"
  mkdir "$work/orig"
  for i in $(seq 20); do "$make_page" "${size}M" "$work/orig/p$i.htm"; done
  cp -r "$work/orig" "$work/new"
  "$odkaz" --books=table -q -r -i "$work/new"
}
# under_way PID: stops PID once it has temporaries (0), or tells that it ended before (1).
under_way() {
  while kill -0 "$1" 2>/dev/null; do
    if [ "$(leftovers "$work/site")" -gt 0 ]; then
      kill -STOP "$1"
      # Stopped, nothing moves: the temporaries seen now are under way.
      [ "$(leftovers "$work/site")" -gt 0 ] && return 0
      kill -CONT "$1"
    fi
  done
  return 1
}
make_pages
for signal in QUIT:131 USR1:138 USR2:140 ALRM:142 SEGV:139 BUS:135 ABRT:134 PIPE:141 TERM:143 INT:130 HUP:129; do
  name=${signal%:*}
  for _ in 1 2 3 4 5; do
    rm -rf "$work/site"
    cp -r "$work/orig" "$work/site"
    (ulimit -c 0; exec "$odkaz" --books=table -q -r -i -j 15 "$work/site") &
    pid=$!
    if under_way "$pid"; then break; fi
    wait "$pid"
    size=$((size * 2))
    make_pages
  done
  # The signal waits while the run is stopped, and is taken as it goes on.
  kill -"$name" "$pid"
  kill -CONT "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq "${signal#*:}" ] || fail "SIG$name into -r -i -j 15: exit status $status"
  [ "$(leftovers "$work/site")" -eq 0 ] || fail "SIG$name into -r -i -j 15: $(leftovers "$work/site") temporaries were left"
  for page in "$work/orig"/*.htm; do
    base=${page##*/}
    cmp -s "$page" "$work/site/$base" || cmp -s "$work/new/$base" "$work/site/$base" ||
      fail "SIG$name into -r -i -j 15: $base is neither the old page nor the new"
  done
done
rm -rf "$work/orig" "$work/new" "$work/site"

# A page cut short by another process while it is read. strace holds every read and write back
# 0.2 s, so the cut comes before the read's end whatever the speed (a large page is mapped, and
# read as it is converted: the output's writes come before its end); the program's process is
# strace's child.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  "$make_page" 24M "$work/page.orig" || { echo "make_page failed"; exit 1; }
  slowed=(strace -f -o /dev/null -e trace=read,pread64,write -e inject=read,pread64,write:delay_enter=200000)
  # cut_while_read PID CASE: cuts page.htm to 1 MB once the program under strace PID has it open
  # (strace's other children, that try what the kernel can do, never have).
  cut_while_read() {
    local child
    while kill -0 "$1" 2>/dev/null; do
      for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        if ls -l /proc/"$child"/fd 2>/dev/null | grep -qF -- "$work/page.htm"; then
          truncate -s 1M "$work/page.htm"
          return 0
        fi
      done
    done
    fail "$2: the program never opened the page"
  }
  printf 'old\n' >"$work/target.htm"
  for processors in "one processor" "several processors"; do
    cp "$work/page.orig" "$work/page.htm"
    prefix=; [ "$processors" = "one processor" ] && prefix=$one_processor
    "${slowed[@]}" $prefix "$odkaz" --books=table -q -o "$work/target.htm" "$work/page.htm" 2>"$work/stderr" &
    pid=$!
    cut_while_read "$pid" "-o, $processors"
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] || fail "a page cut while read, $processors: exit status $status"
    grep -qxF "odkaz: $work/page.htm: file changed while it was read" "$work/stderr" ||
      fail "a page cut while read, $processors: message: $(cat "$work/stderr")"
    [ "$(cat "$work/target.htm")" = old ] || fail "a page cut while read, $processors: the target changed"
    [ "$(leftovers "$work")" -eq 0 ] || fail "a page cut while read, $processors: a temporary was left"
  done
  cp "$work/page.orig" "$work/page.htm"
  printf '\r\r' >"$work/keys"
  "${slowed[@]}" "$odkaz" "$work/page.htm" "$work/target.htm" <"$work/keys" >"$work/stdout" 2>&1 &
  pid=$!
  cut_while_read "$pid" "the interactive program"
  wait "$pid"
  status=$?
  [ "$status" -eq 1 ] && grep -qF 'Chyba pri cteni ze souboru.' "$work/stdout" ||
    fail "the interactive program, a page cut while read: exit status $status, $(grep -o 'Chyba[^│║]*\.' "$work/stdout" | head -1)"
  [ "$(cat "$work/target.htm")" = old ] || fail "the interactive program, a page cut while read: the target changed"

  # SIGHUP while the replacement of an existing target is synced: strace holds every sync back
  # ten seconds, and the program ends long before that, its old target kept and no temporary left.
  "$odkaz" --books=table -q -o "$work/expected.htm" "$work/page.orig"
  size=$(stat -c %s "$work/expected.htm")
  printf 'old\n' >"$work/target.htm"
  strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=10000000 \
    "$odkaz" "$work/page.orig" "$work/target.htm" <"$work/keys" >"$work/stdout" 2>&1 &
  tracer=$!
  program=
  until [ -n "$program" ] || ! kill -0 "$tracer" 2>/dev/null; do
    for child in $(cat /proc/"$tracer"/task/*/children 2>/dev/null); do
      for temporary in "$work"/.target.htm.odkaz-*; do
        [ "$(stat -c %s "$temporary" 2>/dev/null)" = "$size" ] && program=$child
      done
    done
  done
  if [ -z "$program" ]; then
    fail "SIGHUP during the sync: the temporary never held the whole output"
  else
    # Written whole: the program closes and syncs it now, and the sync is held back.
    kill -HUP "$program"
    gone() { ! kill -0 "$program" 2>/dev/null || [ "$(cut -d' ' -f3 /proc/"$program"/stat 2>/dev/null)" = Z ]; }
    for _ in $(seq 100); do gone && break; sleep 0.05; done
    gone || fail "SIGHUP during the sync: the program waited for the held-back sync"
    [ "$(cat "$work/target.htm")" = old ] || fail "SIGHUP during the sync: the target changed"
    [ "$(leftovers "$work")" -eq 0 ] || fail "SIGHUP during the sync: a temporary was left"
  fi
  kill -KILL "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
else
  echo "SKIP: a page cut while it is read (strace cannot run here)"
fi

passed "every way out of the command line leaves each target old or new"
