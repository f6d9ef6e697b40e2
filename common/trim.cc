#include "common/trim.h"

#include <cstddef>

namespace gitmsg {
namespace {

// The multi-byte white space characters, as UTF-8.
constexpr std::string_view kWideSpaces[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80",
    "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
    "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
    "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns the length of the white space character that `text` starts with,
// or 0 if it starts with something else.
size_t LeadingSpaceLength(std::string_view text) {
  if (text.empty()) return 0;
  if (IsAsciiSpace(text.front())) return 1;
  for (std::string_view space : kWideSpaces) {
    if (text.substr(0, space.size()) == space) return space.size();
  }
  return 0;
}

// Returns the length of the white space character that `text` ends with, or 0.
size_t TrailingSpaceLength(std::string_view text) {
  if (text.empty()) return 0;
  if (IsAsciiSpace(text.back())) return 1;
  for (std::string_view space : kWideSpaces) {
    if (text.size() >= space.size() &&
        text.substr(text.size() - space.size()) == space) {
      return space.size();
    }
  }
  return 0;
}

// Returns the length of the longest end of `text`, at most two bytes, that is
// the beginning of a multi-byte white space character without its end.
size_t CutSpaceLength(std::string_view text) {
  for (size_t n = 2; n >= 1; --n) {
    if (text.size() < n) continue;
    std::string_view end = text.substr(text.size() - n);
    for (std::string_view space : kWideSpaces) {
      if (space.size() > n && space.substr(0, n) == end) return n;
    }
  }
  return 0;
}

}  // namespace

std::string_view TrimSpace(std::string_view text) {
  while (size_t n = LeadingSpaceLength(text)) text.remove_prefix(n);
  while (size_t n = TrailingSpaceLength(text)) text.remove_suffix(n);
  return text;
}

void TrimSpaceInPlace(std::string* text) {
  std::string_view kept = TrimSpace(*text);
  size_t begin = static_cast<size_t>(kept.data() - text->data());
  text->resize(begin + kept.size());
  text->erase(0, begin);
}

std::string_view SpaceTrimmer::Feed(std::string_view piece) {
  ready_.clear();
  held_.append(piece);
  std::string_view text = held_;
  if (!started_) {
    while (size_t n = LeadingSpaceLength(text)) text.remove_prefix(n);
    if (text.size() == CutSpaceLength(text)) {
      held_.erase(0, held_.size() - text.size());
      return ready_;
    }
    started_ = true;
  }
  // Pass on everything up to the trailing white space and the cut-off end.
  size_t cut = CutSpaceLength(text);
  std::string_view kept = text.substr(0, text.size() - cut);
  while (size_t n = TrailingSpaceLength(kept)) kept.remove_suffix(n);
  // Too much white space held: let its oldest characters go.
  std::string_view rest = text.substr(kept.size());
  while (rest.size() > kMaxHeld) {
    size_t n = LeadingSpaceLength(rest);
    kept = text.substr(0, kept.size() + n);
    rest.remove_prefix(n);
  }
  size_t skipped = held_.size() - text.size();
  ready_.assign(kept);
  held_.erase(0, skipped + kept.size());
  return ready_;
}

std::string_view SpaceTrimmer::Finish() {
  ready_.clear();
  if (CutSpaceLength(held_) > 0) {
    // The text ends inside a character that is not white space after all,
    // so nothing before it was trailing.
    started_ = true;
    ready_.swap(held_);
  }
  held_.clear();
  return ready_;
}

}  // namespace gitmsg
