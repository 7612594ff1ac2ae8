#!/usr/bin/env bash
# The terminal is given back as it was on every way out of the real binary in tmux: the normal
# end, Ctrl+C as a key, SIGINT, SIGTERM and SIGHUP (exit status 0, 130, 130, 143, 129); the
# terminal's settings, mouse tracking, keypad mode, alternate screen and cursor are restored. A
# resize redraws the screen, and a terminal smaller than 80x25 shows what fits.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
source_dir=$2
use_tmux modes

cp "$source_dir/examples/ukazka.htm" "$work/in.htm"

# start: runs odkaz in a fresh 80x25 terminal, noting its settings before and after, its process
# id and its exit status; waits for the start-up question.
start() {
  new_server
  rm -f "$work/status" "$work/pid"
  TERM=xterm-256color tmx new-session -d -s modes -x 80 -y 25 \
    "cd '$work'; stty -g >before; (echo \$BASHPID >pid; LANG=C.UTF-8 exec '$odkaz' in.htm out.htm); s=\$?; stty -g >after; echo \$s >status; sleep 60"
  wait_until shows "Chcete vlozit do odkazu i cestu http?" || fail "$1: the question did not appear"
  modesOn=$(flags)
  [ "$modesOn" = "11 1 11 1" ] || fail "$1: modes while running: $modesOn"
}
# finish NAME STATUS: the run ended with STATUS and every mode is back.
finish() {
  wait_until test -s "$work/status" || { fail "$1: did not end"; return; }
  [ "$(cat "$work/status")" = "$2" ] || fail "$1: exit status $(cat "$work/status"), expected $2"
  cmp -s "$work/before" "$work/after" || fail "$1: terminal settings changed"
  [ "$(flags)" = "00 0 00 1" ] || fail "$1: modes after the end: $(flags)"
}

start "normal end"
keys Enter
wait_until shows "Vsechno probehlo v poradku." || fail "normal end: no outcome"
keys Enter
finish "normal end" 0
# The closing screen stays readable on the normal screen.
[ "$(screen | sed -n 2p)" = "Konec programu:" ] || fail "closing screen not left behind: $(screen | head -3)"

start "Ctrl+C key"
keys C-c
finish "Ctrl+C key" 130

for signal in INT:130 TERM:143 HUP:129; do
  start "SIG${signal%:*}"
  kill "-${signal%:*}" "$(cat "$work/pid")"
  finish "SIG${signal%:*}" "${signal#*:}"
done

start "resize"
tmx resize-window -t modes -x 50 -y 15
wait_until shows "│Chcete vlozit do odkazu" || fail "small terminal does not show what fits: $(screen)"
[ "$(screen | wc -l)" -le 15 ] || fail "small terminal: more rows than it has"
tmx resize-window -t modes -x 80 -y 25
wait_until shows "│Chcete vlozit do odkazu i cestu http?│" || fail "resize back: the question box is not redrawn"
wait_until shows "Činnost: Ne" || fail "resize back: the dialog window is not redrawn"
keys Down Enter
wait_until shows "Vsechno probehlo v poradku." || fail "resize: the run does not go on"
keys Enter
finish "resize" 0

passed "the terminal was given back on every way out"
