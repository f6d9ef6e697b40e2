/*
 * Finds a terminal's compiled terminfo entry on disk and reads one string capability out of it by
 * position. TerminfoDirs turns the environment into an ordered search list, HasReverseVideo walks
 * such a list to the first entry it can read, and ReverseIn decodes those bytes. Nothing is kept
 * between calls.
 */
#include "editor/terminfo.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>

#include "system/small_file.h"

namespace gitmsg {
namespace {

constexpr size_t kMaxEntryBytes = 64 * 1024;
constexpr unsigned kLegacyMagic = 0432;   // 16-bit numbers
constexpr unsigned kWideMagic = 01036;    // 32-bit numbers (ncurses 6.1)
constexpr size_t kEnterReverseMode = 34;  // its index among the strings

// Low byte first, whatever the host's byte order; the caller makes sure that `at` + 1 is inside
// `bytes`.
unsigned Short(std::string_view bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) |
         static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// Reads a compiled entry: nullopt when it is not one.
std::optional<bool> ReverseIn(std::string_view entry) {
  if (entry.size() < 12) return std::nullopt;
  unsigned magic = Short(entry, 0);
  if (magic != kLegacyMagic && magic != kWideMagic) return std::nullopt;
  size_t names = Short(entry, 2), booleans = Short(entry, 4),
         numbers = Short(entry, 6), strings = Short(entry, 8);
  // With 5 name bytes, 2 booleans and 3 numbers of 16 bits: 12 + 5 + 2 = 19, padded to 20, plus 6
  // puts the string offsets at 26, and the one wanted at 26 + 68 = 94.
  size_t at = 12 + names + booleans;
  at += at % 2;  // the numbers start on an even byte
  at += numbers * (magic == kWideMagic ? 4 : 2);
  // A string table may end early: what lies past its end is absent, which is a plain no and not a
  // broken entry.
  if (strings <= kEnterReverseMode) return false;
  at += 2 * kEnterReverseMode;
  // The counts come from the file, so the position they add up to is checked before it is read.
  if (at + 2 > entry.size()) return std::nullopt;
  unsigned offset = Short(entry, at);
  return offset != 0xFFFF && offset != 0xFFFE;  // absent, cancelled
}

}  // namespace

std::vector<std::string> TerminfoDirs() {
  const std::vector<std::string> system = {
      "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
      "/usr/lib/terminfo", "/usr/share/lib/terminfo"};
  std::vector<std::string> dirs;
  if (const char* own = getenv("TERMINFO"); own && *own) dirs.push_back(own);
  if (const char* home = getenv("HOME"); home && *home) {
    dirs.push_back(std::string(home) + "/.terminfo");
  }
  if (const char* listed = getenv("TERMINFO_DIRS"); listed && *listed) {
    std::string_view rest = listed;
    for (;;) {
      size_t colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (dir.empty()) {
        dirs.insert(dirs.end(), system.begin(), system.end());
      } else {
        dirs.emplace_back(dir);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  dirs.insert(dirs.end(), system.begin(), system.end());
  return dirs;
}

std::optional<bool> HasReverseVideo(std::string_view term,
                                    const std::vector<std::string>& dirs) {
  if (term.empty() || term[0] == '.' ||
      term.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  char hex[3];
  snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& dir : dirs) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      std::optional<std::string> entry = ReadSmallFile(
          dir + "/" + sub + "/" + std::string(term), kMaxEntryBytes);
      if (!entry) continue;
      // The first entry read decides, even a malformed one (nullopt): later folders are not tried.
      return ReverseIn(*entry);
    }
  }
  return std::nullopt;
}

}  // namespace gitmsg
