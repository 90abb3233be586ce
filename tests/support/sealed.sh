#!/usr/bin/env bash
# Runs a command in a desktop of its own: a process namespace of its own (it
# sees no other process, so a screen reader's launcher finds no other screen
# reader to replace, and everything it starts ends with it), a session bus of
# its own and a virtual display of its own. Nothing of the desktop it is run
# from is seen, spoken to or stopped.
# Usage: sealed.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]
#   `sealed.sh true` fails where this machine cannot make a namespace.
set -euo pipefail

screen=1280x800x24
if [[ ${1-} == -s ]]; then
  screen=$2
  shift 2
fi

if [[ -z ${QUILLORA_SEALED_FROM-} ]]; then
  # --kill-child: the namespace's first process, and with it every process
  # in the namespace, is killed when this one is, by a timeout or an
  # interrupt. Without root, a user namespace maps this user onto itself.
  flags=(--pid --fork --mount-proc --kill-child)
  ((EUID == 0)) || flags=(--user --map-current-user "${flags[@]}")
  QUILLORA_SEALED_FROM=$$ exec unshare "${flags[@]}" -- "$0" -s "$screen" "$@"
fi

# Inside, every pid is small; the first display tried is taken from the pid
# outside, so that runs side by side seldom try the same one first.
status=0
dbus-run-session -- \
  xvfb-run -a -n $((100 + QUILLORA_SEALED_FROM % 5000)) -s "-screen 0 $screen" "$@" || status=$?
# This is the namespace's first process: as it ends, whatever is left in the
# namespace is killed at once. The session bus, told to stop as the command
# ends, removes its socket from /tmp as it goes, and on a loaded machine it
# was seen to be killed before it had. So it is given the moment it needs:
# until this process is the only one left (a glob of /proc, which starts no
# process, lists them), for up to 5 s.
for ((tries = 0; tries < 100; tries++)); do
  left=(/proc/[0-9]*)
  ((${#left[@]} > 1)) || break
  sleep 0.05
done
exit "$status"
