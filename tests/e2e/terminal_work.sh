#!/usr/bin/env bash
# The real binary in tmux while it works and when it is stopped or killed: a long conversion shows
# its progress on the dialog window's third line, keys typed meanwhile are not answers to the
# outcome box, Ctrl+C ends it at once; SIGQUIT and SIGUSR1 give the terminal back as it was;
# stopped, the program leaves the terminal to the shell (no mouse tracking, no alternate screen)
# and takes it again when continued; the rest of a control sequence may come late; a terminal
# that cannot place the cursor gets the screens as text. Ctrl+C ends the reading of a FIFO that
# does not move, and the terminal as the input is refused.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export LC_ALL=C.UTF-8
odkaz=$1
make_page=$2
use_tmux work

# start NAME INPUT [TERM]: runs odkaz INPUT out.htm in a fresh 80x25 terminal, noting the
# terminal's settings before and after, the process id and the exit status.
start() {
  new_server
  rm -f "$work/status" "$work/pid" "$work/out.htm"
  local term=${3:+TERM=$3}
  TERM=xterm-256color tmx new-session -d -s work -x 80 -y 25 \
    "cd '$work'; stty -g >before; (echo \$BASHPID >pid; ulimit -c 0; $term exec $one_processor '$odkaz' '$2' out.htm); s=\$?; stty -g >after; echo \$s >status; sleep 60"
  wait_until shows "Chcete vlozit do odkazu i cestu http?" || fail "$1: the question did not appear"
}
# finish NAME STATUS: the run ended with STATUS and the terminal is as it was.
finish() {
  wait_until test -s "$work/status" || { fail "$1: did not end"; return; }
  [ "$(cat "$work/status")" = "$2" ] || fail "$1: exit status $(cat "$work/status"), expected $2"
  cmp -s "$work/before" "$work/after" || fail "$1: terminal settings changed"
  [ "$(flags)" = "00 0 00 1" ] || fail "$1: modes after the end: $(flags)"
}

printf '<P>Gn 1,2</P>\n' >"$work/small.htm"
# A conversion that lasts at least 4 s here, so that the bar (after half a second) shows and keys
# and Ctrl+C reach the program while it converts.
lasting_page 4 "$work/page.htm" || { echo "make_page failed"; exit 1; }

if [ "$lasting_ms" -lt 2000 ]; then
  echo "SKIP: the long conversion's cases: 1 GB converts in $lasting_ms ms here"
else
  # A long conversion: the bar with its percentage on the third line of the dialog window, gone
  # in the outcome box; Down and Enter typed meanwhile do not answer it.
  start "progress" page.htm
  keys Enter
  wait_until -t 30 eval 'row 24 | grep -qE "^│█*░+ +[0-9]+ %│$"' || fail "no progress bar: $(row 24)"
  keys Down Enter
  wait_until -t 300 shows "Vsechno probehlo v poradku." || fail "progress: no outcome"
  [ "$(row 24)" = "│$(printf '%78s' '')│" ] || fail "progress: the bar stays in the outcome box: $(row 24)"
  # The box waits for its key (the program asleep) unless the keys typed before answered it.
  wait_until eval 'asleep "$(cat "$work/pid")" || [ -s "$work/status" ]'
  [ -s "$work/status" ] && fail "progress: keys typed during the conversion answered the outcome box"
  keys Enter
  finish "progress" 0
  grep -q 'GN.HTM' "$work/out.htm" || fail "progress: no output"

  # Ctrl+C during the conversion ends the run at once and writes nothing.
  start "Ctrl+C while converting" page.htm
  keys Enter
  wait_until -t 30 eval 'row 24 | grep -q "%"' || fail "Ctrl+C while converting: the conversion did not show"
  keys C-c
  finish "Ctrl+C while converting" 130
  [ ! -e "$work/out.htm" ] && [ "$(ls -A "$work" | grep -c 'odkaz-[0-9]')" -eq 0 ] || fail "Ctrl+C while converting: output or temporary left"
fi
rm -f "$work/page.htm" "$work/out.htm"

# Ctrl+C while the input is a FIFO whose writer never ends: no signal comes (raw mode), the byte
# does. The writer notes when the program has opened the FIFO.
mkfifo "$work/slow.fifo"
{ : >"$work/opened"; printf '<P>Gn 1,2'; exec sleep 1000; } >"$work/slow.fifo" 2>/dev/null &
writer=$!
on_exit "kill $writer 2>/dev/null"
start "Ctrl+C while reading a FIFO" slow.fifo
keys Enter
wait_until -t 30 test -e "$work/opened" || fail "Ctrl+C while reading a FIFO: the FIFO was not opened"
keys C-c
finish "Ctrl+C while reading a FIFO" 130
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null

# The terminal itself as the input is refused.
start "terminal as input" /dev/tty
keys Enter
wait_until shows "Chyba pri otevreni souboru pro cteni." || fail "terminal as input: not refused"
keys Enter
finish "terminal as input" 1

# Signals without the normal path give the terminal back too.
for signal in QUIT:131 USR1:138; do
  start "SIG${signal%:*}" small.htm
  kill "-${signal%:*}" "$(cat "$work/pid")"
  finish "SIG${signal%:*}" "${signal#*:}"
done

# Stopped: the terminal is the shell's; continued: the program's again, redrawn.
start "stop" small.htm
[ "$(flags)" = "11 1 11 1" ] || fail "stop: modes while running: $(flags)"
kill -TSTP "$(cat "$work/pid")"
wait_until eval '[ "$(flags)" = "00 0 00 1" ]' || fail "stop: modes while stopped: $(flags)"
kill -CONT "$(cat "$work/pid")"
wait_until eval '[ "$(flags)" = "11 1 11 1" ]' || fail "stop: modes after SIGCONT: $(flags)"
wait_until shows "│Chcete vlozit do odkazu i cestu http?│" || fail "stop: not redrawn after SIGCONT"
keys Down Enter
wait_until shows "Vsechno probehlo v poradku." || fail "stop: the run does not go on"
keys Enter
finish "stop" 0
grep -q 'http://' "$work/out.htm" || fail "stop: the keys after SIGCONT were not taken"

# The rest of a key's sequence 40 ms after "ESC [" (more than a lone Esc waits) is still that key.
start "split sequence" small.htm
tmx send-keys -t work -H 1b 5b \; run-shell 'sleep 0.04' \; send-keys -t work -H 42
wait_until shows "Činnost: Ano" || fail "split sequence: ESC [ B 40 ms apart was not Down"
keys Enter
wait_until shows "Vsechno probehlo v poradku." || fail "split sequence: no outcome"
keys Enter
finish "split sequence" 0
grep -q 'http://' "$work/out.htm" || fail "split sequence: not the absolute links"

# A terminal without cursor addressing: the screens as text, the keys read as typed.
start "dumb terminal" small.htm dumb
tmx capture-pane -t work -p -S - | grep -qF -- "--- screen ---" || fail "dumb terminal: no text screens"
keys Enter Enter
finish "dumb terminal" 0
grep -q 'GN.HTM' "$work/out.htm" || fail "dumb terminal: no output"

passed "the terminal held while the program worked, stopped and was killed"
