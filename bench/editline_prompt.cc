// The yardstick for start-up with the line editor: the least a program can
// do with editline, a bare prompt that reads one line.
#include <histedit.h>
#include <stdio.h>

static const char* Prompt(EditLine*) { return "prompt: "; }

int main() {
  EditLine* el = el_init("yardstick", stdin, stdout, stderr);
  if (el == nullptr) return 1;
  el_set(el, EL_EDITOR, "emacs");
  el_set(el, EL_PROMPT, &Prompt);
  int count = 0;
  el_gets(el, &count);
  el_end(el);
  return 0;
}
