// The keys the line editor acts on, each written once: the bytes a terminal
// sends and the editline function it runs. An escape sequence not in this
// table is dropped whole before editline sees it (escape_filter.h).
#ifndef GIT_MSG_QUESTIONNAIRE_KEYS_H_
#define GIT_MSG_QUESTIONNAIRE_KEYS_H_

#include <string_view>

namespace gitmsg {

struct Key {
  std::string_view sequence;  // the bytes, as the terminal sends them
  // The editline function bound to it; nullptr for the arrows, which
  // editline binds itself (to history and cursor movement).
  const char* function;
};

// The function that completes an answer with Tab; the editor adds it.
inline constexpr char kCompleteFunction[] = "git-msg-complete";

// One key to a line.
// clang-format off
inline constexpr Key kKeys[] = {
    {"\t",         kCompleteFunction},
    {"\x17",       "ed-delete-prev-word"},  // Ctrl-W
    {"\x15",       "vi-kill-line-prev"},    // Ctrl-U
    {"\x0b",       "ed-kill-line"},         // Ctrl-K
    {"\x0c",       "ed-clear-screen"},      // Ctrl-L
    {"\033[A",     nullptr},                // Up
    {"\033[B",     nullptr},                // Down
    {"\033[C",     nullptr},                // Right
    {"\033[D",     nullptr},                // Left
    {"\033OA",     nullptr},
    {"\033OB",     nullptr},
    {"\033OC",     nullptr},
    {"\033OD",     nullptr},
    {"\033[H",     "ed-move-to-beg"},       // Home
    {"\033[F",     "ed-move-to-end"},       // End
    {"\033OH",     "ed-move-to-beg"},
    {"\033OF",     "ed-move-to-end"},
    {"\033[1~",    "ed-move-to-beg"},
    {"\033[4~",    "ed-move-to-end"},
    {"\033[7~",    "ed-move-to-beg"},
    {"\033[8~",    "ed-move-to-end"},
    {"\033[3~",    "ed-delete-next-char"},  // Delete
    {"\033[1;5C",  "em-next-word"},         // Ctrl-Right
    {"\033[1;5D",  "ed-prev-word"},         // Ctrl-Left
    {"\033[5C",    "em-next-word"},
    {"\033[5D",    "ed-prev-word"},
    {"\033[1;3C",  "em-next-word"},         // Alt-Right
    {"\033[1;3D",  "ed-prev-word"},         // Alt-Left
};
// clang-format on

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_KEYS_H_
