/*
 * Joins the answers into one string in two passes over the same parts: the first adds up their
 * bytes, the second appends them in a fixed order.
 */
#include "message/generate_commit.h"

#include "message/layout.h"

namespace gitmsg {

std::string GenerateCommit(const Commit& commit) {
  // The message can be as large as the answers; build it in one allocation.
  size_t size =
      HeaderSize(commit.Type, commit.Scope, commit.Breaking, commit.Subject) +
      kParagraphEnd.size();
  // Each term of the size has its append below; change both together, or the reserve no longer
  // matches the text.
  if (commit.Body) size += commit.Body->size() + kParagraphEnd.size();
  if (commit.BreakingChange) {
    size += kBreakingPrefix.size() + commit.BreakingChange->size() +
            kParagraphEnd.size();
  }
  if (commit.Closes) size += kClosesPrefix.size() + commit.Closes->size();

  std::string message;
  message.reserve(size);
  AppendHeader(commit.Type, commit.Scope, commit.Breaking, commit.Subject,
               &message);
  message.append(kParagraphEnd);
  if (commit.Body) message.append(*commit.Body).append(kParagraphEnd);
  if (commit.BreakingChange) {
    message.append(kBreakingPrefix)
        .append(*commit.BreakingChange)
        .append(kParagraphEnd);
  }
  // An answer that is present but empty still gets its prefix.
  if (commit.Closes) message.append(kClosesPrefix).append(*commit.Closes);
  return message;
}

}  // namespace gitmsg
