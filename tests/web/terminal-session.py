#!/usr/bin/env python3
"""Types a session into a program on a real terminal: a pseudo-terminal in
cooked mode, as `stty sane` leaves it, set up for a one-byte character set
(Mac OS Roman: no UTF-8 erasing). The program runs under strace, which records
the bytes each of its reads is handed.

Usage: terminal-session.py PROGRAM [ARGS...]
         < {"steps": [[byte, ...], ...], "stop": [byte, ...]}
Each step's bytes are written at once, as a key or a paste reaches a terminal;
after each, the program is let run until it waits for more input or ends. The
session stops there once the screen holds the stop bytes (the end-of-run
pause), or the program has ended. Prints {"screen": [byte, ...], "handed":
[byte, ...], "writes": n, "ended": bool}: every byte the terminal was sent
(the program's output and the echo), every byte the program read from
standard input, and how many steps were written.
"""
import fcntl
import json
import os
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

# A generous bound for any one step; a program that takes longer has hung.
STEP_LIMIT = 30.0


def child_of(pid):
    """The first child of `pid` (the program strace started), or None."""
    try:
        with open(f'/proc/{pid}/task/{pid}/children') as children:
            found = children.read().split()
        return int(found[0]) if found else None
    except OSError:
        return None


def proc_state(pid):
    """(state letter, syscall line, reads so far) of a live process, or None."""
    try:
        with open(f'/proc/{pid}/stat') as stat:
            state = stat.read().rsplit(')', 1)[1].split()[0]
        with open(f'/proc/{pid}/io') as io:
            reads = int(re.search(r'^syscr: (\d+)', io.read(), re.M).group(1))
    except (OSError, IndexError, AttributeError):
        return None
    if state in 'ZX':
        return None
    try:
        with open(f'/proc/{pid}/syscall') as call:
            syscall = call.read().split()
    except OSError:
        syscall = []  # running: the kernel shows the call only of a process asleep in it
    return state, syscall, reads


# read(2)'s number on this machine, and the first argument as /proc shows it.
READ_CALL = {'x86_64': '0', 'aarch64': '63', 'i686': '3', 's390x': '3'}[os.uname().machine]


def waiting_for_input(state):
    """Whether a process asleep in a read of descriptor 0."""
    letter, syscall, _ = state
    return letter == 'S' and len(syscall) > 1 and syscall[0] == READ_CALL and syscall[1] == '0x0'


def main():
    program = sys.argv[1:]
    given = json.load(sys.stdin)
    steps = given['steps']
    stop = bytes(given.get('stop', []))
    trace = tempfile.NamedTemporaryFile(prefix='quillora-trace-', delete=False)
    trace.close()
    master, slave = os.openpty()
    # Wide enough that no line wraps: the page and the terminal wrap at
    # different widths, and lines are compared whole.
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', 50, 1000, 0, 0))

    def become_terminal_session():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    # stty sane, and no UTF-8 erasing: one byte is one character here.
    setup = 'stty sane -iutf8 && exec "$@"'
    process = subprocess.Popen(
        ['sh', '-c', setup, 'sh', 'strace', '-qq', '-f', '-e', 'trace=read', '-xx',
         '-s', '1000000', '-o', trace.name, '--', *program],
        stdin=slave, stdout=slave, stderr=slave, preexec_fn=become_terminal_session,
        close_fds=True)
    screen = bytearray()

    def drain():
        while select.select([master], [], [], 0)[0]:
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            if not data:
                return
            screen.extend(data)

    def program_pid():
        # sh ran stty, then became strace, which started the program.
        deadline = time.monotonic() + STEP_LIMIT
        want = os.path.realpath(program[0])
        while time.monotonic() < deadline:
            pid = child_of(process.pid)
            try:
                if pid and os.readlink(f'/proc/{pid}/exe') == want:
                    return pid
            except OSError:
                pass
            if process.poll() is not None:
                return None
            time.sleep(0.005)
        raise SystemExit('the program did not start')

    def settle(pid, reads_before, hands_over):
        """Waits until the program waits for input (having read, if this
        step hands it something) or has ended. Returns whether it lives."""
        deadline = time.monotonic() + STEP_LIMIT
        while time.monotonic() < deadline:
            drain()
            state = proc_state(pid)
            if state is None:
                return False
            if waiting_for_input(state) and (not hands_over or state[2] > reads_before):
                # Asleep in a read with nothing complete left to read.
                queued = struct.unpack('i', fcntl.ioctl(slave, termios.FIONREAD, b'\0\0\0\0'))[0]
                if queued == 0:
                    return True
            time.sleep(0.002)
        raise SystemExit(f'the program neither waited for input nor ended within {STEP_LIMIT} s')

    pid = program_pid()
    alive = pid is not None and settle(pid, 0, False)
    writes = 0
    for step in steps:
        if not alive or (stop and stop in screen):
            break
        writes += 1
        before = proc_state(pid)
        data = bytes(step)
        os.write(master, data)
        # The line discipline takes what the terminal sends in a worker of
        # its own; polling the terminal's side waits for that worker, so the
        # step is taken (and echoed) before the next, as a hand's keys are.
        select.select([slave], [], [], 0)
        # A line break, or Ctrl-D, hands the program something (an empty read
        # at the end of input); Ctrl-C ends it.
        alive = settle(pid, before[2] if before else 0,
                       any(b in data for b in (0x0a, 0x0d, 0x04, 0x03)))
    drain()
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        if alive:
            os.kill(pid, signal.SIGKILL)
    process.wait(timeout=STEP_LIMIT)
    drain()
    os.close(slave)
    os.close(master)

    handed = bytearray()
    with open(trace.name) as log:
        for line in log:
            found = re.match(r'^\d+\s+read\(0, "((?:\\x[0-9a-f]{2})*)", \d+\)\s+= \d+$', line)
            if found:
                handed.extend(bytes.fromhex(found.group(1).replace('\\x', '')))
    os.unlink(trace.name)
    json.dump({'screen': list(screen), 'handed': list(handed), 'writes': writes,
               'ended': not alive}, sys.stdout)


if __name__ == '__main__':
    main()
