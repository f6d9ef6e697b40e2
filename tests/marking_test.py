#!/usr/bin/python3
"""The header's part past 72 columns, marked while it is typed: git-msg runs
on a pseudo-terminal whose screen is Debian's pyte, which keeps each cell's
attributes. At 80 and 40 columns, with ASCII and Chinese headers, at the
scope and at the subject prompt, the cells drawn in reverse video must be
exactly the characters that end past column 72 of the header
("type(scope): subject"); none with NO_COLOR or on a terminal without
reverse video (vt52); the attribute off once the answer is taken or Ctrl-C
ends the run; and git must record the header as typed.

Usage: marking_test.py GIT_MSG. Exits 77 (skipped) without pyte.
"""
import os
import signal
import subprocess
import sys

try:
    from pyte_terminal import Terminal, scratch_repo, width
except ImportError:
    sys.exit(77)

LIMIT = 72


def past(before, text):
    """The characters of `text` that end past LIMIT columns of a header
    whose part before them is `before` columns wide."""
    used, marked = before, ""
    for c in text:
        used += width(c)
        if used > LIMIT:
            marked += c
    return marked


def reversed_text(screen):
    """The characters of the cells drawn in reverse video, row by row."""
    text = ""
    for y in range(screen.lines):
        row = screen.buffer[y]
        for x in range(screen.columns):
            cell = row[x]
            if cell.reverse and cell.data:
                text += cell.data
    return text


def main():
    git_msg = sys.argv[1]
    base, repo = scratch_repo()
    ascii_subject = "make the login page remember the last user who signed in ok"
    chinese_subject = "登录页记住上次登录的用户名并在下次打开时自动填入以免重复输入用户名和密码"
    long_scope = "frontend-login-page-and-the-session-store-and-the-remember-me-cookie"
    cases = [
        # name, columns, env, scope, subject, marks, ends with Ctrl-C
        ("ASCII at 80", 80, {}, "ui", ascii_subject, True, False),
        ("Chinese at 80", 80, {}, "ui", chinese_subject, True, False),
        ("ASCII at 40", 40, {}, "ui", ascii_subject, True, False),
        ("Chinese at 40", 40, {}, "ui", chinese_subject, True, True),
        ("a long scope", 80, {}, long_scope, "x", True, False),
        ("NO_COLOR", 80, {"NO_COLOR": "1"}, "ui", chinese_subject, False,
         False),
        ("no reverse video", 80, {"TERM": "vt52"}, "ui", ascii_subject, False,
         False),
    ]
    failures = []
    for name, columns, extra, scope, subject, marks, interrupt in cases:
        env = dict(base, **extra)
        subprocess.run("date +%N >> a && git add a", shell=True, cwd=repo,
                       env=env, check=True)
        term = Terminal([git_msg], env, repo, columns, 30)
        if not term.wait_for("提交类型"):
            failures.append("%s: no type prompt: %r" % (name, term.rows()))
            continue
        term.type("1\r")
        term.wait_for("影响范围")
        term.type(scope)
        term.settle()
        want = past(len("feat("), scope) if marks else ""
        got = reversed_text(term.screen)
        if got != want:
            failures.append("%s: at the scope, marked %r, expected %r" %
                            (name, got, want))
        term.type("\r")
        term.wait_for("简短描述")
        term.type(subject)
        term.settle()
        header = "feat(%s): " % scope
        want = past(width(header), subject) if marks else ""
        # (The scope's row keeps what was marked when it was taken.)
        got = reversed_text(term.screen)[len(past(len("feat("), scope)) if
                                         marks else 0:]
        if got != want:
            failures.append("%s: at the subject, marked %r, expected %r" %
                            (name, got, want))
        if interrupt:
            term.type("\x03")
            term.proc.wait(timeout=10)
            term.pump(0.2)
        else:
            term.type("\r")
            term.wait_for("完整描述")
            term.type("\r\r\r")
            term.proc.wait(timeout=10)
            term.pump(0.2)
            recorded = subprocess.run(
                ["git", "log", "-1", "--format=%s"], cwd=repo, env=env,
                capture_output=True, text=True).stdout.rstrip("\n")
            if recorded != header + subject:
                failures.append("%s: git recorded %r" % (name, recorded))
        if term.screen.cursor.attrs.reverse:
            failures.append("%s: reverse video left on at the end" % name)
        os.close(term.master)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
