#include "app/push_gate.h"

#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "app/exit_status.h"
#include "common/quote.h"
#include "common/text.h"
#include "common/unicode.h"
#include "git/commit_walk.h"
#include "message/check.h"
#include "system/output_buffer.h"
#include "system/posix_error.h"
#include "system/small_file.h"

namespace gitmsg {
namespace {

// What git hands a hook on standard input is one line per ref; past this,
// it is no push this program can judge.
constexpr size_t kMaxPushInput = 64 * 1024 * 1024;
// A commit is named by this many digits of its object name.
constexpr size_t kShortId = 12;
// What pre-push says under pre-commit's pre-push stage.
constexpr char kUnderPreCommit[] =
    "pre-commit 不把 git 的推送行交给钩子, 判断不了推送哪些提交: 请把 "
    "pre-push 链接直接放进仓库的 hooks 目录 (或 core.hooksPath)";
// A header is quoted back cut at this many characters.
constexpr size_t kQuotedHeader = 60;

// One ref of the push, as the hook was told it.
struct PushedRef {
  std::string name;
  std::string old_id;  // zeros for a new ref
  std::string new_id;  // zeros for a deletion
};

// How the push's end is said, by where the gate stands.
struct Wording {
  std::string_view commits;  // "推送的": of the commits ...
  std::string_view refused;  // what became of the push
};
constexpr Wording kServerWording = {"推送的", "推送被拒绝"};
constexpr Wording kClientWording = {"要推送的", "没有推送"};

std::string_view ShortId(std::string_view id) { return id.substr(0, kShortId); }

// Reads standard input, one ref per line of `fields` fields apart by one
// space, into *lines. A line that has another number of fields, or a
// field that should be an object name and is not (`names` says which), is
// an error that quotes it.
Status ReadPushLines(size_t fields, const std::vector<size_t>& names,
                     std::vector<std::vector<std::string>>* lines) {
  std::string input;
  bool too_long = false;
  int failed = ReadEach(STDIN_FILENO, [&](std::string_view piece) {
    input.append(piece);
    too_long = input.size() > kMaxPushInput;
    return !too_long;
  });
  if (failed != 0) {
    return Status::Error("读标准输入失败: " + ErrorReason(failed));
  }
  if (too_long)
    return Status::Error("标准输入超过 64 MiB, 不像 git 给钩子的行");
  for (const TextLine& text_line : Lines(input)) {
    std::string_view line = text_line.text;
    size_t number = text_line.number;
    if (line.empty()) continue;
    std::vector<std::string> split;
    for (size_t at = 0;;) {
      size_t space = line.find(' ', at);
      split.emplace_back(line.substr(at, space - at));
      if (space == std::string_view::npos) break;
      at = space + 1;
    }
    bool readable = split.size() == fields;
    for (size_t i = 0; readable && i < names.size(); ++i) {
      readable = IsObjectName(split[names[i]]);
    }
    if (!readable) {
      return Status::Error(
          "标准输入第 " + std::to_string(number) +
          " 行读不懂: " + Quote(CutToCharacters(line, kQuotedHeader)));
    }
    lines->push_back(std::move(split));
  }
  return Status::OK();
}

// What the walk learnt of one tip of the push.
struct TipSeen {
  bool bad = false;           // a commit reached from it does not hold
  std::string oldest_parent;  // the first parent of the last one walked,
                              // "" for a root commit
};

// Says `problems` of `commit` on `err`, after a line that names it.
void SayCommit(const WalkedCommit& commit,
               const std::vector<MessageProblem>& problems, bool holds,
               std::ostream& err) {
  std::string_view header = FirstLineOf(commit.message);
  err << "git-msg: 提交 " << ShortId(commit.id) << ' '
      << Quote(CutToCharacters(header, kQuotedHeader))
      << (holds ? ":" : " 不合格式:") << '\n';
  for (const MessageProblem& problem : problems) {
    err << "git-msg: " << ProblemLine(problem) << '\n';
  }
}

// Checks the message of every commit of `walk` whose tips are the new
// values of `refs` (deletions and notes left out), says each that does not
// hold, and how many; returns the gate's exit status.
int CheckPush(const std::vector<PushedRef>& refs, CommitWalk walk,
              const Wording& wording, std::ostream& err) {
  std::map<std::string, TipSeen> tips;
  for (const PushedRef& ref : refs) {
    if (IsZeroObjectName(ref.new_id)) continue;  // deleted
    if (StartsWith(ref.name, "refs/notes/")) continue;
    if (tips.emplace(ref.new_id, TipSeen()).second) {
      walk.tips.push_back(ref.new_id);
    }
  }
  if (walk.tips.empty()) return kExitOk;
  size_t checked = 0;
  size_t bad = 0;
  Status walked = WalkCommits(walk, [&](const WalkedCommit& commit) {
    ++checked;
    std::vector<MessageProblem> problems;
    if (commit.cut) {
      problems.push_back({1, 0, kMessageTooLong});
    } else {
      problems = CheckCommittedMessage(commit.message);
    }
    bool holds = Holds(problems);
    if (!problems.empty()) SayCommit(commit, problems, holds, err);
    auto tip = tips.find(std::string(commit.tip));
    if (tip == tips.end()) return;
    if (!holds) tip->second.bad = true;
    tip->second.oldest_parent = commit.first_parent;
    if (!holds) ++bad;
  });
  if (!walked.ok()) {
    err << "git-msg: 列不出" << wording.commits << "新提交, " << wording.refused
        << ": " << walked.text() << '\n';
    return kExitFailure;
  }
  if (bad == 0) return kExitOk;
  err << "git-msg: " << wording.commits << ' ' << checked << " 个新提交中有 "
      << bad << " 个不合格式, " << wording.refused << '\n';
  for (const PushedRef& ref : refs) {
    auto tip = tips.find(ref.new_id);
    if (tip == tips.end() || !tip->second.bad) continue;
    std::string base = !IsZeroObjectName(ref.old_id)
                           ? std::string(ShortId(ref.old_id))
                       : tip->second.oldest_parent.empty()
                           ? std::string("--root")
                           : std::string(ShortId(tip->second.oldest_parent));
    err << "git-msg: 改写 " << Quote(ref.name) << " 上的说明: git rebase -i "
        << base << ", 把不合格式的提交的 pick 改为 reword, 改好后再推送\n";
  }
  return kExitFailure;
}

// Runs `gate` with standard error behind a buffer (a push may bring many
// commits to name), and says a failure to write it.
template <typename Gate>
int WithErrorOutput(Gate gate) {
  OutputBuffer buffer(STDERR_FILENO);
  std::ostream err(&buffer);
  int status = gate(err);
  err.flush();
  return buffer.error() == 0 ? status : kExitFailure;
}

// Says a failure that keeps the gate from judging the push.
int Refuse(std::ostream& err, const Wording& wording, std::string_view why) {
  err << "git-msg: " << wording.refused << ": " << why << '\n';
  return kExitFailure;
}

}  // namespace

int RunPreReceive(const std::vector<std::string_view>&) {
  return WithErrorOutput([](std::ostream& err) {
    std::vector<std::vector<std::string>> lines;
    Status read = ReadPushLines(3, {0, 1}, &lines);
    if (!read.ok()) return Refuse(err, kServerWording, read.text());
    std::vector<PushedRef> refs;
    for (auto& line : lines) {
      refs.push_back(
          {std::move(line[2]), std::move(line[0]), std::move(line[1])});
    }
    CommitWalk walk;
    walk.exclude_refs = true;
    return CheckPush(refs, std::move(walk), kServerWording, err);
  });
}

int RunUpdate(const std::vector<std::string_view>& args) {
  return WithErrorOutput([&](std::ostream& err) {
    if (args.size() != 3 || !IsObjectName(args[1]) || !IsObjectName(args[2])) {
      return Refuse(err, kServerWording,
                    "update 钩子要三个参数: 引用, 旧值, 新值");
    }
    CommitWalk walk;
    walk.exclude_refs = true;
    return CheckPush(
        {{std::string(args[0]), std::string(args[1]), std::string(args[2])}},
        std::move(walk), kServerWording, err);
  });
}

int RunPrePush(const std::vector<std::string_view>& args) {
  return WithErrorOutput([&](std::ostream& err) {
    std::vector<std::vector<std::string>> lines;
    Status read = ReadPushLines(4, {1, 3}, &lines);
    if (!read.ok()) return Refuse(err, kClientWording, read.text());
    // pre-commit's pre-push stage reads git's lines itself and hands its
    // hooks none (and file names for arguments): what is pushed cannot be
    // told, and a gate that saw nothing must not pass.
    if (lines.empty() && getenv("PRE_COMMIT_REMOTE_NAME") != nullptr) {
      return Refuse(err, kClientWording, kUnderPreCommit);
    }
    std::vector<PushedRef> refs;
    CommitWalk walk;
    for (auto& line : lines) {
      refs.push_back(
          {std::move(line[0]), std::move(line[3]), std::move(line[1])});
      // What the remote has, it needs no check for, here or in a ref's
      // history: its oid, where this clone has it too.
      if (!IsZeroObjectName(refs.back().new_id) &&
          !IsZeroObjectName(refs.back().old_id)) {
        walk.excluded.push_back(refs.back().old_id);
      }
    }
    std::vector<bool> present;
    Status asked = HasObjects(walk.excluded, &present);
    if (!asked.ok()) return Refuse(err, kClientWording, asked.text());
    for (size_t i = 0; i < present.size(); ++i) {
      if (present[i]) continue;
      std::string why = "远端有提交 " + std::string(ShortId(walk.excluded[i])) +
                        ", 这个克隆里没有, 分不出哪些提交是新的: ";
      why += IsShallowRepository()
                 ? "这是浅克隆, 请先 git fetch --unshallow 取回全部历史"
                 : "请先 git fetch 取回远端的提交";
      return Refuse(err, kClientWording, why);
    }
    std::string_view remote = args.empty() ? std::string_view() : args[0];
    if (!remote.empty()) {
      std::vector<std::string> tracked;
      Status listed =
          RefsUnder("refs/remotes/" + std::string(remote) + "/", &tracked);
      if (!listed.ok()) return Refuse(err, kClientWording, listed.text());
      walk.excluded.insert(walk.excluded.end(), tracked.begin(), tracked.end());
    }
    return CheckPush(refs, std::move(walk), kClientWording, err);
  });
}

}  // namespace gitmsg
