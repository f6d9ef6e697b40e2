#!/usr/bin/env python3
"""Every line the program writes of its own is Chinese.

Scans the program's sources (not its tests) for string literals that read
as English words and hold no Chinese, and fails on each one that is not
below: the texts the program must keep as they are (the usage text and the
option errors, the process facility's errors and signal names, the about
screen), git's own words it compares with or runs git with, and the
messages of a broken invariant (GIT_MSG_CHECK, for whoever fixes the bug).

Usage: own_lines_test.py SOURCE_DIR
"""
import pathlib
import re
import sys

KEPT = {
    # The usage text and the option errors, as the flag parser words them.
    "Usage of ", "bad flag syntax: ", "flag provided but not defined: -",
    "invalid boolean value ", ": parse error",
    # The process facility's errors and signal names.
    "cannot run executable found relative to current directory",
    "executable file not found in $PATH", "wait: no child processes",
    "wait: timed out", "illegal instruction", "trace/breakpoint trap",
    "bus error", "floating point exception", "user defined signal 1",
    "segmentation fault", "user defined signal 2", "broken pipe",
    "alarm clock",
    # The about screen.
    ", Copyright (c) 2026 the git-msg authors. ", "welcome to our website ",
    # git's own words: compared with what git says, or run.
    "nothing to commit", "not a git repository", "git commit",
    # The message's own layout: the footer git-msg writes.
    "Closes fix ",
}
# A broken invariant's message names the code, for its developer (also
# when the call takes two lines).
CHECK_CALL = re.compile(r'\b(GIT_MSG_CHECK|CheckFailed|static_assert)\s*\(')

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ENGLISH = re.compile(r'[A-Za-z]{2,} [a-z]{2,}')
CHINESE = re.compile('[\u4e00-\u9fff]')


def without_comments(text):
    """The source with its comments blanked (string literals kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
        elif text[i] == '"':
            m = LITERAL.match(text, i)
            if not m:
                out.append(text[i])
                i += 1
                continue
            out.append(m.group(0))
            i = m.end()
        elif text[i] == "'":
            end = i + 1
            while end < n and text[end] != "'":
                end += 2 if text[end] == '\\' else 1
            out.append(text[i:end + 1])
            i = end + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def main():
    root = pathlib.Path(sys.argv[1])
    failures = []
    for folder in ('app', 'git', 'editor', 'questionnaire', 'message',
                   'system', 'common'):
        for path in sorted((root / folder).glob('*.[ch]*')):
            if path.stem.endswith('_test'):
                continue
            lines = without_comments(path.read_text()).split('\n')
            for number, line in enumerate(lines, 1):
                before = lines[number - 2] if number > 1 else ''
                if CHECK_CALL.search(line) or CHECK_CALL.search(before):
                    continue
                for m in LITERAL.finditer(line):
                    text = m.group(1)
                    if (ENGLISH.search(text) and not CHINESE.search(text)
                            and text not in KEPT):
                        failures.append(f'{path.relative_to(root)}:{number}: '
                                        f'"{text}"')
    for failure in failures:
        print('English, not Chinese:', failure)
    if failures:
        sys.exit(1)
    print('every line of its own is Chinese')


main()
