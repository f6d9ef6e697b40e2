// git-msg: asks for the parts of a commit message and commits with it.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "app/author.h"
#include "app/check_hook.h"
#include "app/commit_flow.h"
#include "app/exit_status.h"
#include "app/hook.h"
#include "app/options.h"
#include "app/push_gate.h"
#include "editor/input_reader.h"
#include "editor/line_editor.h"
#include "system/output_buffer.h"
#include "system/parent.h"
#include "system/posix_error.h"
#include "system/signals.h"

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

// Says so when standard output could not be written; a run that would have
// ended well then ends with status 1. (A commit git made stays made.)
int CheckOutput(const gitmsg::OutputBuffer& buffer, std::ostream& out,
                int status) {
  out.flush();
  if (buffer.error() == 0) return status;
  std::cerr << "git-msg: 写标准输出失败: "
            << gitmsg::ErrorReason(buffer.error()) << '\n';
  return status == gitmsg::kExitOk ? gitmsg::kExitFailure : status;
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardDescriptors();
  gitmsg::RecordParent();
  // Started under a hook's name: that hook.
  using Hook = int (*)(const std::vector<std::string_view>&);
  static constexpr struct {
    std::string_view name;
    Hook run;
  } kHooks[] = {
      {gitmsg::kHookName, gitmsg::RunHook},
      {gitmsg::kCheckHookName, gitmsg::RunCheck},
      {gitmsg::kPrePushName, gitmsg::RunPrePush},
      {gitmsg::kPreReceiveName, gitmsg::RunPreReceive},
      {gitmsg::kUpdateName, gitmsg::RunUpdate},
  };
  Hook hook = nullptr;
  for (const auto& known : kHooks) {
    if (argc > 0 && gitmsg::StartedAs(argv[0], known.name)) hook = known.run;
  }
  if (hook != nullptr) {
    try {
      return hook(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
      std::cerr << gitmsg::kOutOfMemory << '\n';
      return gitmsg::kExitFailure;
    }
  }
  // Standard output delivers every byte, also when left non-blocking.
  gitmsg::OutputBuffer out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  gitmsg::InputReader reader(STDIN_FILENO, &out);
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  gitmsg::ParseResult parsed =
      gitmsg::ParseOptions(args, argc > 0 ? argv[0] : "git-msg");
  if (parsed.outcome != gitmsg::ParseResult::kParsed) {
    std::cerr << parsed.message << std::flush;
    return parsed.outcome == gitmsg::ParseResult::kHelp ? gitmsg::kExitOk
                                                        : gitmsg::kExitUsage;
  }
  const gitmsg::Options& options = parsed.options;
  if (options.author) {
    gitmsg::Author(out);
    return CheckOutput(out_buffer, out, gitmsg::kExitOk);
  }
  int status;
  try {
    std::unique_ptr<gitmsg::AnswerSource> editor =
        gitmsg::OpenLineEditor(&reader, STDOUT_FILENO);
    gitmsg::AnswerSource& answers =
        editor != nullptr ? *editor
                          : static_cast<gitmsg::AnswerSource&>(reader);
    status = gitmsg::RunCommitFlow(
        options, answers, {out, std::cerr, isatty(STDOUT_FILENO) == 1});
  } catch (const std::bad_alloc&) {
    // Unwinding has closed and removed the message file by now.
    std::cerr << gitmsg::kOutOfMemory << '\n';
    return gitmsg::kExitFailure;
  }
  status = CheckOutput(out_buffer, out, status);
  // git ended by Ctrl-C: so does the program, as a shell expects, now that
  // the terminal and the files are put right.
  if (status == gitmsg::kExitInterrupted) gitmsg::EndBySignal(SIGINT);
  return status;
}
