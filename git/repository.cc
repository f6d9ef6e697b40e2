#include "git/repository.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text.h"
#include "common/trim.h"
#include "git/head_files.h"

namespace gitmsg {
namespace {

// Splits `text` into lines, each ended by a line feed; nullopt when the last
// one is not.
std::optional<std::vector<std::string_view>> EndedLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (const TextLine& line : Lines(text)) {
    if (!line.ended) return std::nullopt;
    lines.push_back(line.text);
  }
  return lines;
}

}  // namespace

std::vector<std::string> RepositoryQueryArgs() {
  // --verify -q: HEAD's id on a line of its own when there is a commit;
  // none, and status 1, before the first.
  return {"rev-parse",  "--absolute-git-dir",
          "--git-path", "index",
          "--git-path", "COMMIT_EDITMSG",
          "--git-path", "logs/HEAD",
          "--verify",   "-q",
          "HEAD"};
}

RepositoryAnswer ReadRepositoryAnswer(int exit_status,
                                      std::string_view output) {
  RepositoryAnswer answer;
  if (exit_status == 128) {
    std::string_view line = TrimSpace(FirstLineOf(output));
    if (line.find("not a git repository") != std::string_view::npos) {
      answer.kind = RepositoryAnswer::kNoRepository;
      answer.git_says = std::string(line);
    }
    return answer;
  }
  if (exit_status != 0 && exit_status != 1) return answer;
  std::optional<std::vector<std::string_view>> lines = EndedLines(output);
  size_t expected = exit_status == 0 ? 5 : 4;
  if (!lines || lines->size() != expected) return answer;
  for (std::string_view line : *lines) {
    if (line.empty()) return answer;
  }
  // Only git's own answer: an absolute git directory that is there.
  std::string git_dir((*lines)[0]);
  if (git_dir[0] != '/' || !IsDirectory(git_dir)) return answer;
  Repository& repository = answer.repository;
  repository.git_dir = std::move(git_dir);
  repository.index = std::string((*lines)[1]);
  repository.edit_message = std::string((*lines)[2]);
  repository.head_log = std::string((*lines)[3]);
  if (exit_status == 0) {
    if (!IsObjectId((*lines)[4])) return answer;
    repository.head = std::string((*lines)[4]);
  } else {
    repository.head = std::string();
  }
  answer.kind = RepositoryAnswer::kRepository;
  return answer;
}

}  // namespace gitmsg
