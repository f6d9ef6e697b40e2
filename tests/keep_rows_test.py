#!/usr/bin/python3
"""Resizes on a terminal that keeps its rows as drawn (as xterm and the Linux
console do, unlike tmux): git-msg runs on a pseudo-terminal whose screen is
Debian's pyte, which answers the cursor-position question as a terminal
does. After each resize the rows at the bottom must be the prompt and the
answer laid out at the new width, the prompt once, the rows above intact,
the cursor in its cell; and git must record what was shown.

Usage: keep_rows_test.py GIT_MSG. Exits 77 (skipped) without pyte.
"""
import signal
import subprocess
import sys

try:
    from pyte_terminal import Terminal, rows_of, scratch_repo, width
except ImportError:
    sys.exit(77)

PROMPT = "对本次提交进行简短描述(必填): "


def first_resize_left_of_the_cursor(git_msg):
    """The first resize, narrower with the cursor left of the new width:
    both kinds of terminal put the cursor in the same cell, and only the
    terminal's answer to "who are you" (xterm's) tells that it keeps its
    rows. No row above the prompt is taken."""
    env, repo = scratch_repo()
    subprocess.run("echo b > b && git add b", shell=True, cwd=repo, env=env,
                   check=True)
    term = Terminal([git_msg], env, repo, 60, 30, da2=">41;390;0")
    if not term.wait_for("提交类型"):
        return ["no type prompt: %r" % term.rows()]
    term.type("1\r")
    term.wait_for("影响范围")
    term.type("ui\r")
    term.wait_for("简短描述")
    answer = "0123456789abcdefghijklmnopqrstuvwxyz"
    term.type(answer)
    term.settle()
    term.resize(40)
    term.settle()
    failures = []
    expected = rows_of(PROMPT + answer, 40)
    rows = term.rows()
    last = max(i for i, r in enumerate(rows) if r)
    top = last + 1 - len(expected)
    if rows[top:last + 1] != expected:
        failures.append("first resize: shown %r, expected %r" %
                        (rows[top:last + 1], expected))
    if not rows[top - 2].startswith("说明本次"):
        failures.append("first resize: the rows above changed: %r" % rows)
    term.type("\r\r\r\r")
    term.proc.wait(timeout=10)
    return failures


def main():
    git_msg = sys.argv[1]
    env, repo = scratch_repo()
    subprocess.run("echo a > a && git add a", shell=True, cwd=repo, env=env,
                   check=True)
    failures = []
    term = Terminal([git_msg], env, repo, 40, 30)
    if not term.wait_for("提交类型"):
        print("no type prompt:", term.rows())
        return 1
    term.type("1\r")
    term.wait_for("影响范围")
    term.type("ui\r")
    term.wait_for("简短描述")
    # ASCII: a wide character at a row's end is where pyte differs from
    # terminals in use. The cursor ends 26 columns into its row, right of
    # the first new width: where it then is tells the editor that this
    # terminal keeps its rows. (Had it ended left of it, both kinds of
    # terminal would put it in the same cell, and the editor would take the
    # terminal to rewrap, as most do, until a resize showed otherwise.)
    answer = "fix the window layout on small screen"
    term.type(answer)
    term.settle()
    for step, columns in enumerate([24, 60, 20, 80, 33, 40]):
        if step == 2:
            term.type("\x1b[H\x1b[C\x1b[C")  # edit in the middle from now on
            term.settle()
            term.type("X")
            answer = answer[:2] + "X" + answer[2:]
            term.settle()  # drawn at the old width before the resize
        term.resize(columns)
        term.settle()
        expected = rows_of(PROMPT + answer, columns)
        rows = term.rows()
        last = max(i for i, r in enumerate(rows) if r) if any(rows) else 0
        shown = rows[last + 1 - len(expected):last + 1]
        if shown != expected:
            failures.append("at %d: shown %r, expected %r" %
                            (columns, shown, expected))
        if sum(r.startswith("对本次") for r in rows) != 1:
            failures.append("at %d: the prompt is not shown once: %r" %
                            (columns, rows))
        top = last + 1 - len(expected)
        # (The terminal cuts them at a narrower width; that is its own.)
        if (top < 2 or rows[top - 1] != "" or
                not rows[top - 2].startswith("说明本次")):
            failures.append("at %d: the rows above changed: %r" %
                            (columns, rows))
        cursor_text = PROMPT + (answer if step < 2 else answer[:3])
        cursor_rows = rows_of(cursor_text, columns)
        want = (top + len(cursor_rows) - 1, width(cursor_rows[-1]))
        if want[1] >= columns:
            want = (want[0] + 1, 0)
        got = (term.screen.cursor.y, term.screen.cursor.x)
        if got != want:
            failures.append("at %d: cursor at %r, expected %r" %
                            (columns, got, want))
    term.type("\r\r\r\r")
    term.proc.wait(timeout=10)
    recorded = subprocess.run(["git", "log", "-1", "--format=%s"], cwd=repo,
                              env=env, capture_output=True,
                              text=True).stdout.strip()
    if recorded != "feat(ui): " + answer:
        failures.append("git recorded %r" % recorded)
    failures += first_resize_left_of_the_cursor(git_msg)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
