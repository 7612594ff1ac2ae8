#!/usr/bin/env bash
# The real binary in scripted mode, interrupted and starved at every stage, at real sizes: a
# signal during the conversion of a few hundred MB ends the run at once and leaves the old
# target; FIFOs that do not move, a closed stdin, a file-size limit, a reader that quits, an
# input larger than memory, the keys' own stream as the page, nohup, and the signals that end the
# program without its normal path. Reading a FIFO takes about as long as reading a file. Each
# signal is sent once the state it is meant for is there (the conversion's temporary, the wait
# for a FIFO), never after a fixed time.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
make_page=$2
on_exit 'kill $(jobs -p) 2>/dev/null'
# Job control: background runs get SIGINT as a terminal would send it, not ignored.
set -m

now_ms() { echo $(($(date +%s%N) / 1000000)); }
screens() { grep -o 'Chyba[^│║]*\.' "$work/stdout" | head -1; }
printf '\r\r' >"$work/keys"

# A conversion that lasts at least 4 s here: a signal sent when its temporary appears comes during
# it, and a run that ends at once ends well before the conversion could have.
lasting_page 4 "$work/page.htm" || { echo "make_page failed"; exit 1; }
printf '<P>the old target</P>\n' >"$work/old.htm"
converting() { [ "$(leftovers "$work")" -gt 0 ]; }

# A signal during the conversion over an existing target: the status at once, the target byte
# for byte as it was, no temporary.
for signal in TERM:143 INT:130 HUP:129; do
  name=${signal%:*}
  cp "$work/old.htm" "$work/target.htm"
  $one_processor "$odkaz" "$work/page.htm" "$work/target.htm" <"$work/keys" >"$work/stdout" 2>&1 &
  pid=$!
  wait_until -t 60 converting || fail "SIG$name: the conversion did not begin"
  kill -"$name" "$pid"
  sent=$(now_ms)
  wait "$pid"
  status=$?
  took=$(($(now_ms) - sent))
  [ "$status" -eq "${signal#*:}" ] || fail "SIG$name during the conversion: exit status $status"
  [ "$took" -lt $((lasting_ms / 2)) ] ||
    fail "SIG$name during the conversion: ended $took ms after the signal, in a conversion of $lasting_ms ms or more"
  cmp -s "$work/old.htm" "$work/target.htm" || fail "SIG$name during the conversion: the target changed"
  [ "$(leftovers "$work")" -eq 0 ] || fail "SIG$name during the conversion: a temporary was left"
done

# nohup: SIGHUP stays ignored, and the run finishes.
rm -f "$work/target.htm"
nohup $one_processor "$odkaz" "$work/page.htm" "$work/target.htm" <"$work/keys" >"$work/stdout" 2>/dev/null &
pid=$!
wait_until -t 60 converting || fail "nohup: the conversion did not begin"
kill -HUP "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] && [ -s "$work/target.htm" ] || fail "nohup: SIGHUP ended the run (exit status $status)"
rm -f "$work/target.htm"

# The signals that cannot take the normal path still remove the temporary, and end the program
# as they would have (killed by the signal).
for signal in QUIT:131 USR1:138 ALRM:142; do
  name=${signal%:*}
  cp "$work/old.htm" "$work/target.htm"
  (ulimit -c 0; exec $one_processor "$odkaz" "$work/page.htm" "$work/target.htm" <"$work/keys" >"$work/stdout" 2>&1) &
  pid=$!
  wait_until -t 60 converting || fail "SIG$name: the conversion did not begin"
  kill -"$name" "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq "${signal#*:}" ] || fail "SIG$name: exit status $status"
  cmp -s "$work/old.htm" "$work/target.htm" || fail "SIG$name: the target changed"
  [ "$(leftovers "$work")" -eq 0 ] || fail "SIG$name: a temporary was left"
done

# A FIFO input whose writer never ends, and a FIFO output that nobody reads: a signal ends the
# wait. The writer notes when the program has opened the FIFO; the program waiting for the
# reader sleeps in the kernel.
printf '<P>Gn 1,2</P>\n' >"$work/in.htm"
mkfifo "$work/input.fifo" "$work/output.fifo"
{ : >"$work/opened"; printf '<P>Gn 1,2'; exec sleep 1000; } >"$work/input.fifo" 2>/dev/null &
writer=$!
for case in "input.fifo out.htm" "in.htm output.fifo"; do
  set -- $case
  "$odkaz" "$work/$1" "$work/$2" <"$work/keys" >"$work/stdout" 2>&1 &
  pid=$!
  if [ "$1" = input.fifo ]; then
    wait_until -t 30 test -e "$work/opened" || fail "FIFO $case: the program did not open the FIFO"
  fi
  wait_until -t 30 asleep "$pid" || fail "FIFO $case: the program does not wait"
  kill -TERM "$pid"
  wait_until -t 30 ended "$pid" || { fail "FIFO $case: still running 30 s after SIGTERM"; kill -KILL "$pid"; }
  wait "$pid"
  status=$?
  [ "$status" -eq 143 ] || fail "FIFO $case: exit status $status after SIGTERM"
done
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
[ ! -e "$work/out.htm" ] || fail "FIFO input: an output was written"

# A reader of the output FIFO that quits: the write fails as a write, not as a death by SIGPIPE.
head -c 100 "$work/output.fifo" >/dev/null &
"$odkaz" "$work/page.htm" "$work/output.fifo" <"$work/keys" >"$work/stdout" 2>&1
status=$?
[ "$status" -eq 1 ] && [ "$(screens)" = "Chyba pri zapisu do souboru." ] ||
  fail "a reader that quits: exit status $status, message '$(screens)'"

# A closed stdin: no keys, exit 3 at the first wait, nothing written.
"$odkaz" "$work/in.htm" "$work/closed.htm" <&- >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" -eq 3 ] && [ -s "$work/stderr" ] && [ ! -e "$work/closed.htm" ] || fail "closed stdin: exit status $status"

# A file-size limit: the write fails with its message, no temporary, the old target stays.
"$make_page" 20000000 "$work/twenty.htm" || { echo "make_page failed"; exit 1; }
cp "$work/old.htm" "$work/target.htm"
(ulimit -f 10000; exec "$odkaz" "$work/twenty.htm" "$work/target.htm" <"$work/keys" >"$work/stdout" 2>&1)
status=$?
[ "$status" -eq 1 ] && [ "$(screens)" = "Chyba pri zapisu do souboru." ] || fail "file-size limit: exit status $status, '$(screens)'"
cmp -s "$work/old.htm" "$work/target.htm" && [ "$(leftovers "$work")" -eq 0 ] || fail "file-size limit: target or temporary"

# An input larger than the memory there is: the read message, nothing written.
truncate -s 100G "$work/sparse.htm"
"$odkaz" "$work/sparse.htm" "$work/sparse.out" <"$work/keys" >"$work/stdout" 2>&1
status=$?
[ "$status" -eq 1 ] && [ "$(screens)" = "Chyba pri cteni ze souboru." ] || fail "100 GB input: exit status $status, '$(screens)'"
[ ! -e "$work/sparse.out" ] || fail "100 GB input: an output was written"
rm -f "$work/sparse.htm"

# Keys and page on one stdin: refused, not an empty page reported as success.
(printf '\r\r'; cat "$work/in.htm") | "$odkaz" /dev/stdin "$work/one.htm" >"$work/stdout" 2>&1
status=$?
[ "$status" -eq 1 ] && [ "$(screens)" = "Chyba pri otevreni souboru pro cteni." ] || fail "keys and page on stdin: exit status $status"
"$odkaz" "$work/in.htm" "$work/one.htm" <"$work/in.htm" >"$work/stdout" 2>&1
[ ! -e "$work/one.htm" ] || fail "the page as the key stream was converted"

# 800 MB through a FIFO in less than twice the time of the same page as a file, both on one
# processor (a file is read on several threads where there are more).
rm -f "$work/page.htm" "$work/twenty.htm"
"$make_page" 800M "$work/big.htm" || { echo "make_page failed"; exit 1; }
start=$(now_ms)
$one_processor "$odkaz" "$work/big.htm" "$work/from-file.htm" <"$work/keys" >/dev/null 2>&1
file_ms=$(($(now_ms) - start))
rm -f "$work/from-file.htm"
mkfifo "$work/big.fifo"
cat "$work/big.htm" >"$work/big.fifo" &
start=$(now_ms)
$one_processor "$odkaz" "$work/big.fifo" "$work/from-fifo.htm" <"$work/keys" >/dev/null 2>&1
fifo_ms=$(($(now_ms) - start))
[ "$fifo_ms" -lt $((2 * file_ms)) ] || fail "800 MB through a FIFO took $fifo_ms ms, as a file $file_ms ms"
echo "800 MB: file $file_ms ms, FIFO $fifo_ms ms"

passed "every interruption ended the run cleanly"
