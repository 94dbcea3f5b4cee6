#!/usr/bin/env python3
"""What a waiting game costs: the real binary in a pseudo-terminal.

Starts build/game/vorka in a fresh folder, types a name, passes the title and
the introduction, then leaves the game at the lobby prompt for a while and
reads the CPU time it used from /proc. Then it types a choice that redraws the
lobby and counts the bytes the game wrote to the terminal for that redraw, as
an xterm of 256 colours and again as the plain xterm of eight.

    python3 bench/lobby_bench.py [--binary build/game/vorka] [--seconds 10]
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time


def read_for(fd, seconds):
    """Everything the game writes within the time, or until it has been quiet."""
    data = b""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return data
        ready, _, _ = select.select([fd], [], [], min(left, 0.3))
        if not ready:
            if data:
                return data
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def first_screen(fd, timeout=10):
    """Seconds until the name prompt has reached the terminal."""
    start = time.monotonic()
    data = b""
    while time.monotonic() - start < timeout:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            data += os.read(fd, 65536)
            if "kutsumanimesi".encode() in data:
                return time.monotonic() - start
    return float("nan")


def start(binary, folder, term):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ["TERM"] = term
        os.environ["LANG"] = "C.UTF-8"
        os.execv(binary, [binary, "--mute"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def to_lobby(fd):
    for keys in (b"Benchmark\r", b" ", b" "):
        os.write(fd, keys)
        read_for(fd, 2)


def redraw_bytes(fd):
    os.write(fd, b"x\r")  # no destination: the lobby redraws itself
    return len(read_for(fd, 3))


def other_terminal_redraw(binary, term):
    """The bytes of one lobby redraw when the terminal is another."""
    folder = tempfile.mkdtemp(prefix="vorka-bench-")
    shutil.copy(os.path.join(os.path.dirname(binary), "MAIN.DAT"), folder)
    pid, fd = start(binary, folder, term)
    try:
        first_screen(fd)
        read_for(fd, 1)
        to_lobby(fd)
        return redraw_bytes(fd)
    finally:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        shutil.rmtree(folder, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "game", "vorka"))
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    folder = tempfile.mkdtemp(prefix="vorka-bench-")
    shutil.copy(os.path.join(os.path.dirname(binary), "MAIN.DAT"), folder)
    pid, fd = start(binary, folder, "xterm-256color")
    try:
        startup = first_screen(fd)  # from the fork to the name prompt on the terminal
        read_for(fd, 1)
        to_lobby(fd)
        before = cpu_seconds(pid)
        read_for(fd, args.seconds)  # the lobby waits for a choice
        idle = cpu_seconds(pid) - before
        redraw = redraw_bytes(fd)
        print(f"start-up to the first drawn screen: {startup * 1000:.0f} ms")
        print(f"idle at the lobby prompt: {idle:.3f} s CPU in {args.seconds:.0f} s")
        print(f"one lobby redraw, TERM=xterm-256color: {redraw} bytes to the terminal")
        print(f"one lobby redraw, TERM=xterm: {other_terminal_redraw(binary, 'xterm')} bytes to the terminal")
        print(f"peak memory: {peak_memory_kib(pid) / 1024:.1f} MiB")
        return 0 if idle < 0.05 else 1
    finally:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
