#!/usr/bin/env bash
# The real binary in a real terminal (tmux, 80x25): the question box, the file name editor with
# its help and modes, the outcome box, the closing screen; and Ctrl+C giving the terminal back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export LC_ALL=C.UTF-8
odkaz=$1
source_dir=$2
use_tmux e2e
session=0
# cells ROW FROM TO: the characters of columns FROM to TO of the row.
cells() { local r; r=$(row "$1"); printf '%s' "${r:$(($2 - 1)):$(($3 - $2 + 1))}"; }
# wait_for TEXT: waits up to 5 s for TEXT on the screen.
wait_for() {
  wait_until shows "$1" && return 0
  fail "waited in vain for: $1"
  screen
  return 1
}
# wait_exit: waits up to 5 s for the exit status of the session's program.
wait_exit() {
  for _ in $(seq 50); do
    grep -qE '^EXIT=[0-9]+$' "$work/status$session" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the program did not end"
  return 1
}
# start COMMAND: a new session running COMMAND, in which STATUS names this session's status file.
start() {
  session=$((session + 1))
  pane=e2e$session
  TERM=xterm-256color tmx new-session -d -s "$pane" -x 80 -y 25 "${1//STATUS/$work/status$session}"
}

cp "$source_dir/examples/ukazka.htm" "$work/in.htm"

# A whole run without arguments.
start "cd '$work' && LANG=C.UTF-8 '$odkaz'; echo \"EXIT=\$?\" >'STATUS'; sleep 60"
wait_for "Chcete vlozit do odkazu i cestu http?"
[ "$(cells 10 20 58)" = "┌─────────────────────────────────────┐" ] || fail "question box top edge: $(row 10)"
[ "$(cells 13 20 23)" = "│Ne " ] || fail "first item: $(row 13)"
[ "$(cells 14 20 24)" = "│Ano " ] || fail "second item: $(row 14)"
[ "$(cells 15 58 58)" = "┘" ] || fail "question box bottom edge: $(row 15)"
keys Down Enter
wait_for "h:\\www\\lesto\\odkazy.htm"
wait_for "Zadejte jmeno a pripadne i cestu ke vstupnimu souboru:"
wait_for "Vkládací režim"
keys F1
wait_for "Nápověda k editaci řádku:"
keys x
wait_for "Vkládací režim"
keys Insert
wait_for "Přepisovací režim"
keys Insert
wait_for "Vkládací režim"
for _ in $(seq 23); do keys BSpace; done
keys -l "in.htm"
wait_for "in.htm"
keys Escape
wait_for "Zadejte jmeno a pripadne i cestu k vystupnimu souboru:"
for _ in $(seq 17); do keys BSpace; done
keys -l "výstup.htm"
keys Enter
wait_for "Vsechno probehlo v poradku."
wait_for "Stiskněte Enter pro pokračování..."
keys Enter
wait_exit
[ "$(cat "$work/status$session")" = "EXIT=0" ] || fail "exit status $(cat "$work/status$session")"
[ "$(row 2)" = "Konec programu:" ] || fail "closing screen row 2: $(row 2)"
[ -f "$work/výstup.htm" ] || fail "výstup.htm was not written"
grep -q '<A HREF="http://[^"]*/~mirtok/BIBLE/MT.HTM#5:1">Mt 5,1</A>' "$work/výstup.htm" || fail "no absolute link in the output"

# The mouse: press and release over "Ano" chooses it.
start "cd '$work' && '$odkaz' in.htm mouse.htm; echo \"EXIT=\$?\" >'STATUS'; sleep 60"
wait_for "Chcete vlozit do odkazu i cestu http?"
# SGR mouse reports: button 0 pressed and released at column 21, row 14.
keys -l $'\e[<0;21;14M'
keys -l $'\e[<0;21;14m'
wait_for "Vsechno probehlo v poradku."
keys Enter
wait_exit
grep -q 'http://' "$work/mouse.htm" || fail "a click on Ano did not give absolute links"

# With stdout redirected the screens are drawn on the terminal, and stdout holds nothing.
start "cd '$work' && '$odkaz' in.htm tty.htm >log.txt; echo \"EXIT=\$?\" >'STATUS'; sleep 60"
wait_for "Chcete vlozit do odkazu i cestu http?"
keys Enter
wait_for "Vsechno probehlo v poradku."
keys Enter
wait_exit
[ "$(cat "$work/status$session")" = "EXIT=0" ] || fail "stdout redirected: exit status $(cat "$work/status$session")"
[ -f "$work/log.txt" ] && [ ! -s "$work/log.txt" ] || fail "stdout redirected: stdout holds $(wc -c <"$work/log.txt") bytes"
[ "$(row 2)" = "Konec programu:" ] || fail "stdout redirected: closing screen row 2: $(row 2)"
grep -q '<A HREF="MT.HTM#5:1">Mt 5,1</A>' "$work/tty.htm" || fail "stdout redirected: no relative link in the output"

# The page to /dev/stdout through a pipe, the screens on the terminal.
start "cd '$work' && { '$odkaz' in.htm /dev/stdout; echo \"EXIT=\$?\" >'STATUS'; } | cat >piped.htm; sleep 60"
wait_for "Chcete vlozit do odkazu i cestu http?"
keys Enter
wait_for "Vsechno probehlo v poradku."
keys Enter
wait_exit
[ "$(cat "$work/status$session")" = "EXIT=0" ] || fail "/dev/stdout in a pipe: exit status $(cat "$work/status$session")"
cmp -s "$work/piped.htm" "$work/tty.htm" || fail "/dev/stdout in a pipe: the page differs: $(head -c 300 "$work/piped.htm")"

# Ctrl+C at the question ends the run with 130 and gives the terminal back as it was.
start "cd '$work' && stty -g >'$work/before'; '$odkaz' in.htm never.htm; s=\$?; stty -g >'$work/after'; echo \"EXIT=\$s\" >'STATUS'; sleep 60"
wait_for "Chcete vlozit do odkazu i cestu http?"
keys C-c
wait_exit
[ "$(cat "$work/status$session")" = "EXIT=130" ] || fail "Ctrl+C exit status $(cat "$work/status$session")"
cmp -s "$work/before" "$work/after" || fail "terminal modes changed: $(cat "$work/before") / $(cat "$work/after")"
[ ! -e "$work/never.htm" ] || fail "output written after Ctrl+C"

passed "all terminal sessions passed"
