#!/usr/bin/env bash
# Holds tests/support/sealed.sh to its promise: a command in it sees no process of
# the machine, its bus leaves no socket behind, and when the sandbox is
# killed (as CTest's timeout kills a test) nothing it started is left
# running. Stops only what it started.
# Usage: sealed_test.sh
set -euo pipefail
sealed=$(dirname "$0")/../support/sealed.sh
mark=quillora-sealed-test-$$
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=tests/support/wait.sh
source "$(dirname "$0")/../support/wait.sh"

# A process of the machine's, outside: the sandbox must not see it.
bash -c "exec -a $mark-outside sleep 600" &
outside=$!
inside=
scratch=$(mktemp -d)
# The socket of the bus at the D-Bus address $1 (unix:path=...,guid=...).
socket_of() { sed -n 's/^unix:path=\([^,]*\).*/\1/p' <<<"$1"; }
cleanup() {
  kill "$outside" 2>/dev/null || true
  [[ -z $inside ]] || kill "$inside" 2>/dev/null || true
  # The socket of the bus the killed sandbox had, which nothing was left to
  # remove: ours, by its name.
  if [[ -s $scratch/bus ]]; then
    rm -f "$(socket_of "$(cat "$scratch/bus")")"
  fi
  rm -rf "$scratch"
  # A process of ours left behind by a broken sandbox, by its pid.
  local left
  for left in $(pgrep -f "^$mark-inside" || true); do kill -9 "$left" 2>/dev/null || true; done
}
trap cleanup EXIT
within_2_minutes pgrep -f "^$mark-outside" >/dev/null || fail "the outside process did not start"

seen=$("$sealed" ps -eo args 2>/dev/null)
! grep -q "$mark-outside" <<<"$seen" || fail "the sandbox sees a process of the machine"
count=$(($(wc -l <<<"$seen") - 1))
((count < 12)) || fail "the sandbox sees $count processes: $seen"

# Its session bus leaves nothing behind in /tmp once the command has ended.
# shellcheck disable=SC2016 # expanded inside the sandbox, by its own bash
bus=$("$sealed" bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS"' 2>/dev/null)
socket=$(socket_of "$bus")
[[ -n $socket ]] || fail "the sandbox's bus is at $bus, not at a path"
[[ ! -e $socket ]] || fail "the sandbox's bus left its socket $socket"

# Killed while what it started runs, as CTest's timeout kills a test (with
# SIGKILL; unshare itself ignores SIGTERM while it waits): that goes too.
"$sealed" bash -c "echo \"\$DBUS_SESSION_BUS_ADDRESS\" >$scratch/bus; bash -c 'exec -a $mark-inside sleep 600' & wait" 2>/dev/null &
inside=$!
within_2_minutes pgrep -f "^$mark-inside" >/dev/null || fail "the process inside did not start"
kill -KILL "$inside"
wait "$inside" 2>/dev/null || true
gone() { ! pgrep -f "^$mark-inside" >/dev/null; }
within_2_minutes gone || fail "killed, the sandbox left behind: $(pgrep -af "^$mark-inside")"
echo "the sandbox sees only its own $count processes, leaves no socket of its bus, and leaves no process behind when killed"
