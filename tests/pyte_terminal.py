"""A pseudo-terminal whose screen is Debian's pyte, for the tests where the
drawing is the behaviour: pyte keeps rows as drawn (as xterm and the Linux
console do), answers the cursor-position question as a terminal does, and
keeps each cell's attributes.
"""
import atexit
import codecs
import os
import shutil
import select
import struct
import subprocess
import tempfile
import time
import unicodedata

import fcntl
import pty
import termios
import pyte


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1
               for c in text)


def rows_of(text, columns):
    """The rows `text` takes, `columns` wide, trailing blanks dropped."""
    rows, row, used = [], "", 0
    for c in text:
        w = width(c)
        if used + w > columns:
            rows.append(row)
            row, used = "", 0
        row += c
        used += w
    rows.append(row)
    return [r.rstrip() for r in rows]


class Terminal:
    def __init__(self, argv, env, cwd, columns, lines, da2=None):
        # What the terminal answers to "who are you" (CSI > c), as pyte does
        # not: ">41;390;0" to answer as xterm does; None for no answer.
        self.da2 = da2
        self.screen = pyte.Screen(columns, lines)
        self.stream = pyte.Stream(self.screen)
        self.master, slave = pty.openpty()
        self.resize_pty(columns, lines)
        self.screen.write_process_input = lambda data: os.write(
            self.master, data.encode())
        self.proc = subprocess.Popen(argv, env=env, cwd=cwd, stdin=slave,
                                     stdout=slave, stderr=slave,
                                     start_new_session=True,
                                     preexec_fn=lambda: fcntl.ioctl(
                                         0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.decoder = codecs.getincrementaldecoder("utf-8")()

    def resize_pty(self, columns, lines):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ,
                    struct.pack("HHHH", lines, columns, 0, 0))

    def read_once(self, timeout):
        """Feeds the screen what the program writes within `timeout`
        seconds; False when nothing came, or the program is gone."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        if not data:
            return False
        text = self.decoder.decode(data)
        if "\x1b[>c" in text:
            text = text.replace("\x1b[>c", "")
            if self.da2 is not None:
                os.write(self.master, ("\x1b[" + self.da2 + "c").encode())
        self.stream.feed(text)
        return True

    def pump(self, seconds):
        end = time.time() + seconds
        while end > time.time() and self.read_once(end - time.time()):
            pass

    def wait_for(self, text, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            if any(text in line for line in self.screen.display):
                return True
            self.pump(0.05)
        return False

    def settle(self, quiet=0.6, limit=10):
        """Reads until nothing more comes for `quiet` seconds (the editor
        waits for a resize to settle for less than that), `limit` at most."""
        end = time.time() + limit
        while time.time() < end and self.read_once(quiet):
            pass

    def type(self, text):
        os.write(self.master, text.encode())

    def resize(self, columns):
        # As xterm: rows kept as drawn (cut), the cursor kept in the window.
        self.screen.resize(self.screen.lines, columns)
        self.screen.ensure_hbounds()
        self.resize_pty(columns, self.screen.lines)  # SIGWINCH to the program

    def rows(self):
        return [line.rstrip() for line in self.screen.display]


def scratch_repo():
    """A scratch repository with an isolated home, removed at exit: returns
    the environment to run in and the repository's path."""
    scratch = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, scratch, True)
    home = os.path.join(scratch, "home")
    repo = os.path.join(scratch, "repo")
    os.mkdir(home)
    env = {"HOME": home, "GIT_CONFIG_NOSYSTEM": "1", "TERM": "xterm",
           "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C"}
    subprocess.run(["git", "init", "-q", repo], env=env, check=True)
    subprocess.run("git config user.name T && git config user.email t@e",
                   shell=True, cwd=repo, env=env, check=True)
    return env, repo
