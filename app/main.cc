// git-msg: asks for the parts of a commit message and commits with it.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "app/author.h"
#include "app/commit_flow.h"
#include "app/exit_status.h"
#include "app/options.h"
#include "questionnaire/input_reader.h"
#include "questionnaire/line_editor.h"
#include "system/posix_error.h"

namespace {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that a
// file or pipe opened later never takes their place.
void EnsureStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
  }
}

// Prints the about screen; a screen that could not be written is an error.
int ShowAuthor() {
  gitmsg::Author(std::cout);
  std::cout.flush();
  if (!std::cout.fail()) return gitmsg::kExitOk;
  int err = errno;
  std::cerr << "git-msg: write standard output: "
            << gitmsg::ErrorReason(err != 0 ? err : EIO) << '\n';
  return gitmsg::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardDescriptors();
  gitmsg::InputReader reader(STDIN_FILENO, &std::cout);
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  gitmsg::ParseResult parsed =
      gitmsg::ParseOptions(args, argc > 0 ? argv[0] : "git-msg");
  if (parsed.outcome != gitmsg::ParseResult::kParsed) {
    std::cerr << parsed.message << std::flush;
    return parsed.outcome == gitmsg::ParseResult::kHelp ? gitmsg::kExitOk
                                                        : gitmsg::kExitUsage;
  }
  const gitmsg::Options& options = parsed.options;
  if (options.author) return ShowAuthor();
  try {
    std::unique_ptr<gitmsg::AnswerSource> editor =
        gitmsg::OpenLineEditor(&reader, STDOUT_FILENO);
    gitmsg::AnswerSource& answers =
        editor != nullptr ? *editor
                          : static_cast<gitmsg::AnswerSource&>(reader);
    return gitmsg::RunCommitFlow(
        options, answers, {std::cout, std::cerr, isatty(STDOUT_FILENO) == 1});
  } catch (const std::bad_alloc&) {
    // Unwinding has closed and removed the message file by now.
    std::cerr << "git-msg: out of memory\n";
    return gitmsg::kExitFailure;
  }
}
