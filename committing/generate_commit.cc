/*
 * Builds the commit message from the answers: the header "Type(Scope): Subject", then body,
 * breaking change and closed issue, the last three only when set. The length is summed first and
 * the text appended after, under the same conditions, so a part changed in one half has to be
 * changed in the other.
 */
#include "committing/generate_commit.h"

#include <string_view>

namespace gitmsg {

std::string GenerateCommit(const Commit& commit) {
  constexpr std::string_view kBreaking = "BREAKING CHANGE: ";
  constexpr std::string_view kCloses = "Closes fix ";
  constexpr std::string_view kParagraphEnd = "\n\n";

  // The message can be as large as the answers; build it in one allocation.
  size_t size = commit.Type.size() + commit.Scope.size() +
                commit.Subject.size() + 4 + kParagraphEnd.size();
  if (commit.Body) size += commit.Body->size() + kParagraphEnd.size();
  if (commit.BreakingChange) {
    size +=
        kBreaking.size() + commit.BreakingChange->size() + kParagraphEnd.size();
  }
  if (commit.Closes) size += kCloses.size() + commit.Closes->size();

  std::string message;
  message.reserve(size);
  message.append(commit.Type)
      .append("(")
      .append(commit.Scope)
      .append("): ")
      .append(commit.Subject)
      .append(kParagraphEnd);
  if (commit.Body) message.append(*commit.Body).append(kParagraphEnd);
  if (commit.BreakingChange) {
    message.append(kBreaking)
        .append(*commit.BreakingChange)
        .append(kParagraphEnd);
  }
  // The last part gets no paragraph end, so a message without it ends in two line feeds, as in
  // "feat(core): add\n\n".
  if (commit.Closes) message.append(kCloses).append(*commit.Closes);
  return message;
}

}  // namespace gitmsg
