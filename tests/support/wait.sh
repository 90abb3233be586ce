# shellcheck shell=bash
# Waiting for a state, for the test scripts that source this file.

# Runs a command every tenth of a second until it succeeds; fails after two
# minutes, a bound for a loaded machine with two cores.
within_2_minutes() {
  local tries
  for ((tries = 0; tries < 1200; tries++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
