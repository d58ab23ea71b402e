# Sourced by the scripts that go on after a step fails, and by make-pack. A stop signal ends the
# script: one the script gets (a terminal's Ctrl+C or Ctrl+\ reaches every process of its group)
# once the step under way has ended, and one that ended a step (its status 128 + the signal's
# number) with that status. Without this, bash goes on after a step that took the signal and
# exited by itself, and ends on SIGTERM or SIGHUP before the step under way has.

stop_signals=(HUP INT QUIT KILL TERM)
# The script's own standard error, for the line of a step whose output goes to a file.
exec {stop_stderr}>&2

for stop_signal in "${stop_signals[@]}"; do
  [[ "$stop_signal" == KILL ]] ||
    trap "echo '${0##*/}: stopped by SIG$stop_signal' >&$stop_stderr; exit $((128 + $(kill -l "$stop_signal")))" \
      "$stop_signal"
done
unset stop_signal

# Ends the script with a step's status when a stop signal ended the step.
exit_if_stopped() { # status, the step's name
  local name
  for name in "${stop_signals[@]}"; do
    if (($1 == 128 + $(kill -l "$name"))); then
      echo "${0##*/}: $2 was stopped by SIG$name" >&"$stop_stderr"
      exit "$1"
    fi
  done
}

# Runs a step whose failure the script goes on after, and returns its status, unless a stop
# signal ended it.
step_may_fail() {
  local status=0
  "$@" || status=$?
  exit_if_stopped "$status" "${1##*/}"
  return "$status"
}
