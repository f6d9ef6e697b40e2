#include "git/commit_walk.h"

#include <cstring>
#include <utility>

#include "common/quote.h"
#include "common/text.h"
#include "git/git_query.h"
#include "system/process.h"

namespace gitmsg {
namespace {

// Runs `git <args>` with `input` on its standard input, passing its output
// to `sink`. A git that did not run to a clean end is an error that says
// why, with the first line git wrote on standard error.
Status RunGit(const std::vector<std::string>& args, std::string input,
              const OutputSink& sink) {
  // A replacement object (refs/replace) never stands in for what was
  // pushed.
  std::vector<std::string> argv = {"--no-replace-objects"};
  argv.insert(argv.end(), args.begin(), args.end());
  Process git;
  ProcessOptions options;
  options.input = std::move(input);
  options.errors_apart = true;
  Status started = StartProcess("git", argv, &git, options);
  if (!started.ok()) return started;
  int exit_status = 0;
  Status finished = git.Finish(sink, &exit_status);
  std::string what = "git " + args[0];
  if (!finished.ok()) return Status::Error(what + ": " + finished.text());
  if (exit_status == 0) return Status::OK();
  std::string reason = what + ": 退出码 " + std::to_string(exit_status);
  std::string_view said = FirstLineOf(git.errors());
  if (!said.empty()) reason += ": " + Quote(said);
  return Status::Error(reason);
}

// The fields of "<id> <tip> <parent>...": the first two, and the first
// parent or "".
void SplitRecordHead(std::string_view head, WalkedCommit* commit) {
  size_t space = head.find(' ');
  commit->id = head.substr(0, space);
  head = space == std::string_view::npos ? std::string_view()
                                         : head.substr(space + 1);
  space = head.find(' ');
  commit->tip = head.substr(0, space);
  head = space == std::string_view::npos ? std::string_view()
                                         : head.substr(space + 1);
  commit->first_parent = head.substr(0, head.find(' '));
}

}  // namespace

bool IsObjectName(std::string_view name) {
  if (name.size() != 40 && name.size() != 64) return false;
  for (char c : name) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsZeroObjectName(std::string_view name) {
  return IsObjectName(name) &&
         name.find_first_not_of('0') == std::string_view::npos;
}

Status WalkCommits(const CommitWalk& walk,
                   const std::function<void(const WalkedCommit&)>& each) {
  std::string input;
  for (const std::string& tip : walk.tips) input.append(tip).append("\n");
  for (const std::string& id : walk.excluded) {
    input.append("^").append(id).append("\n");
  }
  std::vector<std::string> args = {
      "log", "--stdin", "--no-color", "--no-show-signature", "--encoding=UTF-8",
      "-z",
      // "%S": the tip, as given, the commit was reached from.
      "--format=%H %S %P%n%B"};
  if (walk.exclude_refs) {
    args.push_back("--not");
    args.push_back("--all");
  }
  // A record ends at a NUL, which git never puts in a message (it shows
  // one only up to its first NUL). One record is held at a time: past
  // the bound, the rest of it is read and dropped.
  std::string record;
  bool cut = false;
  auto deliver = [&]() {
    size_t line_end = record.find('\n');
    WalkedCommit commit;
    SplitRecordHead(std::string_view(record).substr(0, line_end), &commit);
    if (line_end != std::string::npos) {
      commit.message = std::string_view(record).substr(line_end + 1);
    }
    commit.cut = cut;
    each(commit);
    record.clear();
    cut = false;
  };
  // The record's first line (id, tip, parents) besides the message.
  constexpr size_t kMaxRecordHead = 64 * 1024;
  Status ran = RunGit(args, std::move(input), [&](std::string_view piece) {
    while (!piece.empty()) {
      const void* nul = std::memchr(piece.data(), '\0', piece.size());
      size_t end = nul == nullptr
                       ? piece.size()
                       : static_cast<size_t>(static_cast<const char*>(nul) -
                                             piece.data());
      size_t room = kMaxMessageBytes + kMaxRecordHead -
                    std::min(record.size(), kMaxMessageBytes + kMaxRecordHead);
      if (end > room) cut = true;
      record.append(piece.substr(0, std::min(end, room)));
      if (nul == nullptr) return;
      deliver();
      piece.remove_prefix(end + 1);
    }
  });
  if (!ran.ok()) return ran;
  if (!record.empty()) deliver();
  return Status::OK();
}

Status HasObjects(const std::vector<std::string>& names,
                  std::vector<bool>* present) {
  present->clear();
  if (names.empty()) return Status::OK();
  std::string input;
  for (const std::string& name : names) input.append(name).append("\n");
  // One line each, in order: "<name> missing" for one it lacks.
  std::string output;
  Status ran =
      RunGit({"cat-file", "--batch-check=%(objectname)"}, std::move(input),
             [&](std::string_view piece) { output.append(piece); });
  if (!ran.ok()) return ran;
  for (const TextLine& line : Lines(output)) {
    present->push_back(!EndsWith(line.text, " missing"));
  }
  if (present->size() != names.size()) {
    return Status::Error("git cat-file: 回答的行数不对");
  }
  return Status::OK();
}

Status RefsUnder(std::string_view prefix, std::vector<std::string>* names) {
  names->clear();
  // Only the folder the prefix starts with is a pattern git is given: the
  // rest of the prefix (a remote's name) is compared here, as text.
  std::string folder(prefix.substr(0, prefix.find('/', 5) + 1));
  std::string pending;
  auto take = [&](std::string_view line) {
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return;
    if (StartsWith(line.substr(space + 1), prefix)) {
      names->emplace_back(line.substr(0, space));
    }
  };
  Status ran =
      RunGit({"for-each-ref", "--format=%(objectname) %(refname)", folder}, "",
             [&](std::string_view piece) {
               pending.append(piece);
               size_t end = pending.rfind('\n');
               if (end == std::string::npos) return;
               for (const TextLine& line :
                    Lines(std::string_view(pending).substr(0, end + 1))) {
                 take(line.text);
               }
               pending.erase(0, end + 1);
             });
  if (!ran.ok()) return ran;
  take(pending);
  return Status::OK();
}

bool IsShallowRepository() {
  std::optional<std::string> said =
      RunGitQuery({"rev-parse", "--is-shallow-repository"}, 64);
  return said && StartsWith(*said, "true");
}

}  // namespace gitmsg
