// The commits a push brings, from one git process that streams them: the
// history of some tips that other commits (or every ref the repository
// has) do not hold, each commit's message as it was committed. The tips and
// the excluded commits go to git on its standard input, never one argument
// each, so their number has no limit; one message is held at a time.
#ifndef GIT_MSG_GIT_COMMIT_WALK_H_
#define GIT_MSG_GIT_COMMIT_WALK_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "message/check.h"

namespace gitmsg {

// True iff `name` is a full object name: 40 or 64 hexadecimal digits.
bool IsObjectName(std::string_view name);

// True iff `name` is a full object name of zeros, which git's hooks give
// for a ref that does not exist (before it is made, after it is deleted).
bool IsZeroObjectName(std::string_view name);

// What to walk: every commit reachable from one of `tips` (commits, or tags
// of them; full object names) and from none of `excluded`, nor, with
// `exclude_refs`, from any ref or HEAD of the repository as it is now.
struct CommitWalk {
  std::vector<std::string> tips;
  std::vector<std::string> excluded;
  bool exclude_refs = false;
};

// One commit of the walk. Views, valid during the call only.
struct WalkedCommit {
  std::string_view id;            // its full object name
  std::string_view tip;           // the tip it was reached from, as given
  std::string_view first_parent;  // "" for a root commit
  // As it was committed, in UTF-8 where the commit names another encoding
  // (git converts it); its first kMaxMessageBytes bytes when `cut`.
  std::string_view message;
  bool cut = false;
};

// Calls `each` for every commit of `walk`, newest first (by commit date, as
// git log lists them: the last of a tip's commits is its oldest, where the
// dates are not skewed), from one `git log` that neither replacement objects
// nor the repository's log settings change. Returns an error, with git's own
// reason, when git could not be run or failed (a tip or an excluded commit it
// does not have, a broken repository): the walk is then not whole.
Status WalkCommits(const CommitWalk& walk,
                   const std::function<void(const WalkedCommit&)>& each);

// For each of `names` (full object names), whether the repository has that
// object, from one `git cat-file`; in *present, in their order.
Status HasObjects(const std::vector<std::string>& names,
                  std::vector<bool>* present);

// The object names of the refs whose names start with `prefix` (such as
// "refs/remotes/origin/"), from one `git for-each-ref`; the prefix is
// compared as text, never as a pattern.
Status RefsUnder(std::string_view prefix, std::vector<std::string>* names);

// True iff the repository is a shallow clone (its history cut off).
bool IsShallowRepository();

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_COMMIT_WALK_H_
