// What the terminal's terminfo entry says it can do, read from the compiled
// entry itself (no curses library): here, whether it has reverse video.
#ifndef GIT_MSG_EDITOR_TERMINFO_H_
#define GIT_MSG_EDITOR_TERMINFO_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

// The folders a terminfo entry is looked for in, in order: $TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS (an empty entry: the system's), then the
// system's (/etc/terminfo, /lib/terminfo, /usr/share/terminfo, ...).
std::vector<std::string> TerminfoDirs();

// Whether the compiled entry for `term` in the first of `dirs` that has
// one (as "x/xterm" or "78/xterm") has reverse video (enter_reverse_mode);
// nullopt when there is no readable entry, or `term` is no plain name (a
// "/" or "." at its start would reach outside the folders).
std::optional<bool> HasReverseVideo(std::string_view term,
                                    const std::vector<std::string>& dirs);

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_TERMINFO_H_
