// What Up, Down and Tab offer at a prompt: the answers recalled (walked
// newest first, the line typed coming back below them), the texts Tab
// completes, and those still being read, taken at the first Up, Down or
// Tab. Pure: the line is handed in, the text to put there handed out.
#ifndef GIT_MSG_EDITOR_OFFERS_H_
#define GIT_MSG_EDITOR_OFFERS_H_

#include <optional>
#include <string>
#include <vector>

#include "questionnaire/answer_source.h"

namespace gitmsg {

class Offers {
 public:
  Offers() = default;
  // The offers of a prompt's suggestions: only what may be shown.
  explicit Offers(const Suggestions& suggestions);

  // Up (+1) or Down (-1) from the offer shown, `line` being the line now:
  // the text to put on the line, or nullopt when there is no offer that
  // way (the line stays).
  std::optional<std::u32string> Walk(int step, const std::u32string& line);

  // Tab, `typed` being the text before the cursor: the text to insert, the
  // longest prefix (of whole characters) that all matching completions
  // share past `typed`; when that adds nothing, the matches, sorted, to
  // list (more than one).
  struct Completion {
    std::string insert;
    std::vector<std::string> matches;
  };
  Completion Complete(const std::string& typed);

 private:
  void Add(const std::vector<std::string>& recalled,
           const std::vector<std::string>& completed);
  void TakeLater();

  std::vector<std::string> history_;      // Up walks it, newest first
  std::vector<std::string> completions_;  // Tab completes them, sorted
  LaterOffers later_;                     // offers not taken yet
  int walked_ = -1;                       // the offer shown, -1 for none
  std::u32string typed_;                  // the line before Up was pressed
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_OFFERS_H_
