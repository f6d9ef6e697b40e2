// The scopes of the repository's recent commits, offered at the scope prompt.
// git's history is the memory: nothing is kept between runs.
#ifndef GIT_MSG_APP_RECENT_SCOPES_H_
#define GIT_MSG_APP_RECENT_SCOPES_H_

#include <string>
#include <string_view>
#include <vector>

#include "committing/git_query.h"

namespace gitmsg {

// Returns the scopes of subjects of the form "type(scope): ..." (or
// "type(scope)!: ..."), one subject per line of `subjects`, in the order
// met, each once; a scope that is not showable (common/unicode.h: invalid
// UTF-8, controls, invisible characters) is left out.
std::vector<std::string> ScopesFromSubjects(std::string_view subjects);

// Reads the scopes of the last 500 commits with one read-only `git log`,
// started by Start and collected by Collect, so that git works while the
// person answers the type question.
class RecentScopes {
 public:
  // Starts git log; a failure just means no scopes.
  void Start();
  // Waits for git log, 100 ms at most, and returns the scopes, newest
  // first; none when git failed, was not started or was not done in time
  // (it is then killed: the prompt does not wait for it).
  std::vector<std::string> Collect();

 private:
  GitQuery log_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_APP_RECENT_SCOPES_H_
