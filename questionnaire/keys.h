// The keys the line editor acts on, each written once: the bytes a terminal
// sends and the editline function it runs. A control character or escape
// sequence not in this table is dropped whole before editline sees it
// (escape_filter.h).
#ifndef GIT_MSG_QUESTIONNAIRE_KEYS_H_
#define GIT_MSG_QUESTIONNAIRE_KEYS_H_

#include <string_view>

namespace gitmsg {

struct Key {
  std::string_view sequence;  // the bytes, as the terminal sends them
  // The editline function bound to it; nullptr where editline's own emacs
  // binding is the one meant (the arrows, Ctrl-A, Backspace ...).
  const char* function;
  // It walks or completes the offers (Up, Down, Tab): offers still being
  // read are taken before it acts.
  bool uses_offers = false;
};

// The functions the editor adds; see line_editor.cc.
inline constexpr char kCompleteFunction[] = "git-msg-complete";
inline constexpr char kRuboutFunction[] = "git-msg-rubout";

// One key to a line. Control characters not listed are dropped, as are
// escape sequences and Alt keys not listed: no key does anything that is not
// documented (no command line, no vi mode, no quoted insert).
// clang-format off
inline constexpr Key kKeys[] = {
    {"\x01",       nullptr},                 // Ctrl-A: to the start
    {"\x02",       nullptr},                 // Ctrl-B: a character back
    {"\x04",       nullptr},                 // Ctrl-D: delete, or end input
    {"\x05",       nullptr},                 // Ctrl-E: to the end
    {"\x06",       nullptr},                 // Ctrl-F: a character on
    {"\x08",       nullptr},                 // Ctrl-H: Backspace
    {"\t",         kCompleteFunction, true}, // Tab
    {"\n",         nullptr},                 // Enter
    {"\x0b",       "ed-kill-line"},          // Ctrl-K
    {"\x0c",       "ed-clear-screen"},       // Ctrl-L
    {"\r",         nullptr},                 // Enter
    {"\x0e",       nullptr, true},           // Ctrl-N: as Down
    {"\x10",       nullptr, true},           // Ctrl-P: as Up
    {"\x15",       "vi-kill-line-prev"},     // Ctrl-U
    {"\x17",       kRuboutFunction},         // Ctrl-W
    {"\x7f",       nullptr},                 // Backspace
    {"\033b",      nullptr},                 // Alt-B: a word back
    {"\033f",      nullptr},                 // Alt-F: a word on
    {"\033[A",     nullptr, true},           // Up
    {"\033[B",     nullptr, true},           // Down
    {"\033[C",     nullptr},                 // Right
    {"\033[D",     nullptr},                 // Left
    {"\033OA",     nullptr, true},
    {"\033OB",     nullptr, true},
    {"\033OC",     nullptr},
    {"\033OD",     nullptr},
    {"\033[H",     "ed-move-to-beg"},        // Home
    {"\033[F",     "ed-move-to-end"},        // End
    {"\033OH",     "ed-move-to-beg"},
    {"\033OF",     "ed-move-to-end"},
    {"\033[1~",    "ed-move-to-beg"},
    {"\033[4~",    "ed-move-to-end"},
    {"\033[7~",    "ed-move-to-beg"},
    {"\033[8~",    "ed-move-to-end"},
    {"\033[3~",    "ed-delete-next-char"},   // Delete
    {"\033[1;5C",  "em-next-word"},          // Ctrl-Right
    {"\033[1;5D",  "ed-prev-word"},          // Ctrl-Left
    {"\033[5C",    "em-next-word"},
    {"\033[5D",    "ed-prev-word"},
    {"\033[1;3C",  "em-next-word"},          // Alt-Right
    {"\033[1;3D",  "ed-prev-word"},          // Alt-Left
};
// clang-format on

// The key that `sequence` is, or nullptr.
inline const Key* FindKey(std::string_view sequence) {
  for (const Key& key : kKeys) {
    if (key.sequence == sequence) return &key;
  }
  return nullptr;
}

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_KEYS_H_
