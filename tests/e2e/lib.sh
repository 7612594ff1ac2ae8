# shellcheck shell=bash
# Sourced by every end-to-end script: a work folder that goes on exit, failures counted and told
# at the end; for the scripts that drive a terminal, a tmux server of their own.
set -u
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# on_exit COMMAND: runs COMMAND on exit, before the work folder goes.
exit_commands=()
on_exit() { exit_commands+=("$1"); }
remove_work() {
  local command
  for command in "${exit_commands[@]}"; do eval "$command"; done
  # Some cases leave folders the user cannot write.
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap remove_work EXIT

# passed MESSAGE: the last line: MESSAGE when every check held; the exit status.
passed() {
  [ "$failures" -eq 0 ] && echo "$1"
  exit $((failures > 0))
}

# run ARGS...: the command line, odkaz ARGS with stdin from /dev/null, in the current folder; sets
# status, out (stdout) and err (stderr). Scripts that drive the interactive program define their own.
run() {
  "$odkaz" "$@" </dev/null >stdout 2>stderr
  status=$?
  out=$(cat stdout)
  err=$(cat stderr)
}

# leftovers FOLDER: how many temporaries stand in FOLDER (named .TARGET.odkaz-PID-XXXXXX).
leftovers() { ls -A "$1" | grep -c '\.odkaz-[0-9]*-'; }

# The prefix that keeps a run on one processor, where a large page is converted in chunks on
# more and the conversion would not last.
one_processor="taskset -c $(taskset -cp $$ | sed 's/.*: *//; s/[,-].*//')"

# use_tmux NAME: a tmux server for this script, its socket in the work folder so that nothing is
# left in /tmp, killed on exit. The helpers below act on the session named by pane (NAME first).
use_tmux() {
  command -v tmux >/dev/null || { echo "tmux is missing"; exit 1; }
  export TMUX_TMPDIR="$work"
  socket="odkaz-$1-$$"
  pane=$1
  on_exit 'tmx kill-server 2>/dev/null'
}
# new_server: a script that starts the program afresh ends the server before and takes another
# socket, since kill-server returns before that server has gone and a session made at once on the
# same socket may reach the server as it closes ("server exited unexpectedly").
new_server() {
  tmx kill-server 2>/dev/null
  servers=$((${servers:-0} + 1))
  socket="odkaz-$pane-$$-$servers"
}
tmx() { tmux -L "$socket" "$@"; }
screen() { tmx capture-pane -t "$pane" -p; }
row() { screen | sed -n "${1}p"; }
shows() { screen | grep -qF -- "$1"; }
keys() { tmx send-keys -t "$pane" "$@"; }
flags() { tmx display -p -t "$pane" '#{mouse_any_flag}#{mouse_sgr_flag} #{alternate_on} #{keypad_cursor_flag}#{keypad_flag} #{cursor_flag}'; }
# wait_until [-t SECONDS] COMMAND...: waits up to SECONDS (5 unless told) for COMMAND to succeed.
wait_until() {
  local tries=100 try
  if [ "$1" = -t ]; then
    tries=$(($2 * 20))
    shift 2
  fi
  for ((try = 0; try < tries; try++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# ended PID: the process PID has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }
# asleep PID: the process PID waits in the kernel (its main thread's state is S), as a program
# that waits for a FIFO does.
asleep() { [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" = S ]; }
# all_stopped PID: no thread of the process PID runs any more (after SIGSTOP).
all_stopped() { ! sed 's/.*) \(.\).*/\1/' /proc/"$1"/task/*/stat 2>/dev/null | grep -q '[RSD]'; }
# pause_at PID COMMAND...: stops the process PID at a moment when COMMAND holds, so that the
# state COMMAND tells of lasts as long as the test wants: polls COMMAND, stops PID when it holds
# and, when it no longer does once every thread has stopped, lets PID go on and tries again.
# Fails when PID ends first. The caller sends SIGCONT.
pause_at() {
  local pid=$1
  shift
  while ! ended "$pid"; do
    "$@" || continue
    kill -STOP "$pid" 2>/dev/null || return 1
    wait_until all_stopped "$pid"
    "$@" && return 0
    kill -CONT "$pid"
  done
  return 1
}

# lasting_page SECONDS FILE: writes FILE, a page whose conversion by "$odkaz" on one processor
# lasts at least SECONDS on this machine, so that a test can act while it is under way whatever
# the machine's speed. The page is citations only (make_page --citations, the slowest to convert
# per byte); its size is SECONDS times the speed of the fastest of three runs on 8 MB of them, at
# most 1 GB (its output is about 3.5 times as large). Sets lasting_ms to how long the page lasts
# at that speed: less than SECONDS where 1 GB does not last so long, and it says so.
lasting_page() {
  local sample=$work/lasting-sample.htm best=0 ms start mb
  "$make_page" --citations 8M "$sample" || return 1
  for _ in 1 2 3; do
    start=$(date +%s%N)
    printf '\r\r' | $one_processor "$odkaz" "$sample" "$sample.out" >/dev/null 2>&1 || return 1
    ms=$((($(date +%s%N) - start) / 1000000))
    ((best == 0 || ms < best)) && best=$((ms > 0 ? ms : 1))
  done
  rm -f "$sample" "$sample.out"
  mb=$((8 * $1 * 1000 / best + 1))
  if ((mb > 1024)); then
    echo "note: 8 MB of citations convert in $best ms here; the page is cut to 1 GB"
    mb=1024
  fi
  lasting_ms=$((best * mb / 8))
  echo "a page of ${mb} MB, converted on one processor in ${lasting_ms} ms or more"
  "$make_page" --citations "${mb}M" "$2"
}
