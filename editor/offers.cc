/*
 * Keeps showable suggestions in two lists, one walked by position and one searched by prefix;
 * deferred ones join both at the first lookup.
 */
#include "editor/offers.h"

#include <algorithm>
#include <utility>

#include "common/unicode.h"

namespace gitmsg {

Offers::Offers(const Suggestions& suggestions) : later_(suggestions.later) {
  Add(suggestions.history, suggestions.completions);
}

void Offers::Add(const std::vector<std::string>& recalled,
                 const std::vector<std::string>& completed) {
  for (const std::string& s : recalled) {
    if (!s.empty() && IsShowable(s)) history_.push_back(s);
  }
  for (const std::string& s : completed) {
    if (IsShowable(s)) completions_.push_back(s);
  }
  std::sort(completions_.begin(), completions_.end());
}

void Offers::TakeLater() {
  if (!later_) return;
  LaterOffers later = std::move(later_);
  // Cleared before the call, so the source is asked at most once.
  later_ = nullptr;
  std::vector<std::string> offers = later();
  Add(offers, offers);
}

std::optional<std::u32string> Offers::Walk(int step,
                                           const std::u32string& line) {
  TakeLater();
  int to = walked_ + step;
  // -1 stands for the typed line; a step past either end changes nothing.
  if (to < -1 || to >= static_cast<int>(history_.size())) return std::nullopt;
  // Saved only on leaving -1, so that walking over recalled entries cannot overwrite it.
  if (walked_ == -1) typed_ = line;
  walked_ = to;
  if (to == -1) return typed_;
  return DecodeUtf8Text(history_[static_cast<size_t>(to)]);
}

Offers::Completion Offers::Complete(const std::string& typed) {
  TakeLater();
  Completion completion;
  std::vector<const std::string*> matches;
  for (const std::string& s : completions_) {
    if (s.compare(0, typed.size(), typed) == 0) matches.push_back(&s);
  }
  if (matches.empty()) return completion;
  std::string common = *matches[0];
  for (const std::string* m : matches) {
    size_t n = 0;
    while (n < common.size() && n < m->size() && common[n] == (*m)[n]) ++n;
    common.resize(n);
  }
  // Bytes were compared, so the cut may fall inside a character: é (C3 A9) and è (C3 A8) share C3,
  // which must not be inserted alone.
  common.resize(CompleteUtf8Prefix(common));
  if (common.size() > typed.size()) {
    completion.insert = common.substr(typed.size());
  } else if (matches.size() > 1) {
    // With "f" typed, "feat" and "fix" share nothing further, so both are listed.
    for (const std::string* m : matches) completion.matches.push_back(*m);
  }
  return completion;
}

}  // namespace gitmsg
