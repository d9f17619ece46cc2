#!/usr/bin/env python3
"""Peak memory of the built door fed what a hostile caller, BBS or sysop can hand it.

    python3 bench/hostile_memory.py [build/brimlet]

Each case runs the door as its own process in a fresh home directory (the demo configuration,
a drop file of a remote caller) with the caller on a socket, and prints the child's peak
resident set (wait4's ru_maxrss), how long the run took and how it ended. The target is a peak
under 32 MB whatever is sent or handed over; a case over it is marked MISSED.
"""
import os
import re
import shutil
import socket
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOOR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "brimlet"))
MIB = 1 << 20
TARGET_KB = 32 * 1000

ANSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
IAC, WILL, DO, DONT, SB, SE = 255, 251, 253, 254, 250, 240


def make_home():
    home = tempfile.mkdtemp(prefix="brim_hostile.")
    shutil.copy(os.path.join(ROOT, "scripts", "demo", "Brimlet.Cfg"), home)
    shutil.copy(os.path.join(ROOT, "tests", "data", "dropfiles", "synchronet", "remote",
                             "DORINFO1.DEF"), home)
    return home


def put_repeated(path, chunk, total):
    with open(path, "wb") as f:
        block = chunk * max(1, MIB // len(chunk))
        written = 0
        while written < total:
            f.write(block)
            written += len(block)


def run(name, prepare=None, caller=None, link="socket"):
    """Starts the door; caller(sock) plays the caller and returns when it is done."""
    home = make_home()
    try:
        if prepare:
            prepare(home)
        door_end, caller_end = socket.socketpair()
        os.set_inheritable(door_end.fileno(), True)
        args = [DOOR, "/D:" + home, "--link=%s:%d" % (link, door_end.fileno())]
        env = dict(os.environ, QUVEL=home, TERM="dumb")
        start = time.monotonic()
        pid = os.fork()
        if pid == 0:
            os.chdir(home)
            devnull = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(devnull, fd)
            os.execve(DOOR, args, env)
        door_end.close()
        done = threading.Event()
        peak = [0]

        # VmHWM of the door itself: wait4's ru_maxrss would count the forked copy of this script
        # from before the exec as well.
        def watch():
            while not done.is_set() or peak[0] == 0:
                try:
                    with open("/proc/%d/status" % pid) as f:
                        status = f.read().splitlines()
                    if status[0].split()[1] != os.path.basename(DOOR)[:15]:
                        continue  # not yet the door: the fork of this script before its exec
                    for line in status:
                        if line.startswith("VmHWM:"):
                            peak[0] = max(peak[0], int(line.split()[1]))
                except OSError:
                    return
                finally:
                    time.sleep(0.01)

        threading.Thread(target=watch, daemon=True).start()
        outcome = [""]

        def play():
            try:
                if caller and caller(caller_end) is False:
                    outcome[0] = "  (the caller lost its way)"
            except OSError:
                pass
            finally:
                done.set()
                try:
                    caller_end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

        threading.Thread(target=play, daemon=True).start()
        # The peak as the door leaves: read while it is a zombie is too late, so the watcher's
        # last reading counts.
        _, status, _ = os.wait4(pid, 0)
        took = time.monotonic() - start
        caller_end.close()
        done.wait(5)
        code = os.waitstatus_to_exitcode(status)
        mark = "" if peak[0] < TARGET_KB else "  MISSED"
        print("%-52s %7.1f MB %7.1f s  exit %d%s%s" %
              (name, peak[0] / 1000.0, took, code, mark, outcome[0]))
        sys.stdout.flush()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def drain_in_background(sock):
    """Reads and discards what the door sends, as a caller who reads."""
    def loop():
        try:
            while sock.recv(65536):
                pass
        except OSError:
            pass
    threading.Thread(target=loop, daemon=True).start()


def wait_for(sock, text, timeout=20):
    """Reads until text has arrived, colour and cursor sequences taken out."""
    got = b""
    sock.settimeout(timeout)
    end = time.monotonic() + timeout
    try:
        while text.encode() not in ANSI.sub(b"", got) and time.monotonic() < end:
            data = sock.recv(65536)
            if not data:
                break
            got += data
    except socket.timeout:
        pass
    sock.settimeout(None)
    return text.encode() in ANSI.sub(b"", got)


def flood(pattern, total, reads=True):
    def caller(sock):
        if reads:
            drain_in_background(sock)
        block = pattern * (MIB // len(pattern))
        sent = 0
        while sent < total:
            sock.sendall(block)
            sent += len(block)
    return caller


def title_then_hang_up(sock):
    return wait_for(sock, "To Continue")


def save_a_note(sock):
    """Writes a one-line note and saves it, so that Censor.Cfg is read."""
    for wanted, typed in (("To Continue", "\r"), ("Make A Selection", "e"),
                          ("[01]->", "darn it\r\r"), ("Save (Y/n)", "y"),
                          ("alias? (y/N)", "n")):
        if not wait_for(sock, wanted):
            return False
        sock.sendall(typed.encode())
    return wait_for(sock, "Make A Selection", timeout=30)


def replaced(make):
    def prepare_with(target, name):
        def prepare(home):
            path = os.path.join(home, name)
            if os.path.lexists(path):
                os.remove(path)
            make(target, path)
        return prepare
    return prepare_with


symlink = replaced(os.symlink)


def fifo(name):
    return replaced(lambda _, path: os.mkfifo(path))(None, name)


def long_dorinfo(home):
    with open(os.path.join(home, "DORINFO1.DEF"), "rb") as f:
        lines = f.read().split(b"\n")
    with open(os.path.join(home, "DORINFO1.DEF"), "wb") as f:
        for i, line in enumerate(lines[:12]):
            pad = b"9" if i in (9, 10) else b"x"
            f.write(line.rstrip(b"\r") + pad * (10 * MIB) + b"\r\n")


def main():
    if not os.access(DOOR, os.X_OK):
        sys.exit("no door at %s: build it first" % DOOR)
    print("door: %s; target: peak under %d MB" % (DOOR, TARGET_KB // 1000))
    run("caller at the title, then hangs up", caller=title_then_hang_up)
    run("DORINFO1.DEF -> /dev/zero", symlink("/dev/zero", "DORINFO1.DEF"))
    run("DORINFO1.DEF a FIFO nobody writes", fifo("DORINFO1.DEF"))
    run("DORINFO1.DEF of 12 lines of 10 MiB", long_dorinfo, caller=title_then_hang_up)
    run("alias.Cfg -> /dev/zero", symlink("/dev/zero", "alias.Cfg"), caller=title_then_hang_up)
    run("alias.Cfg of 100 MiB, one line",
        lambda h: put_repeated(os.path.join(h, "alias.Cfg"), b"a", 100 * MIB),
        caller=title_then_hang_up)
    run("alias.Cfg of 100 MiB, lines of 1 KiB",
        lambda h: put_repeated(os.path.join(h, "alias.Cfg"), b"a" * 1023 + b"\n", 100 * MIB),
        caller=title_then_hang_up)
    run("Censor.Cfg -> /dev/zero, a note saved", symlink("/dev/zero", "Censor.Cfg"),
        caller=save_a_note, link="telnet")
    run("Censor.Cfg of 100 MiB, a note saved",
        lambda h: put_repeated(os.path.join(h, "Censor.Cfg"), b"darn" * 256 + b"\n", 100 * MIB),
        caller=save_a_note, link="telnet")
    toggles = bytes([IAC, DO, 0, IAC, DONT, 0])
    run("telnet: 200 MiB of DO/DONT BINARY, caller reads", caller=flood(toggles, 200 * MIB),
        link="telnet")
    run("telnet: DO/DONT BINARY, caller never reads", caller=flood(toggles, 200 * MIB, False),
        link="telnet")
    run("telnet: 200 MiB of WILL 200, caller never reads",
        caller=flood(bytes([IAC, WILL, 200]), 200 * MIB, False), link="telnet")
    run("telnet: a sub-negotiation of 200 MiB",
        caller=flood(bytes([IAC, SB, 24]) + b"E" * (MIB - 3), 200 * MIB), link="telnet")


if __name__ == "__main__":
    main()
