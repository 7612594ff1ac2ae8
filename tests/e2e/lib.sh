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
# wait_until COMMAND...: waits up to 5 s for COMMAND to succeed.
wait_until() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
