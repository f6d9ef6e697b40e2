#include "app/hook.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/asking.h"
#include "app/exit_status.h"
#include "common/quote.h"
#include "editor/input_reader.h"
#include "editor/line_editor.h"
#include "git/git_editor.h"
#include "git/hook_file.h"
#include "git/kept_message.h"
#include "message/generate_commit.h"
#include "system/fd.h"
#include "system/output_buffer.h"
#include "system/signals.h"

namespace gitmsg {
namespace {

// The terminal, when it is free for questions: opened, owned by this
// process's group, in line mode with echo. Otherwise an invalid Fd.
Fd FreeTerminal() {
  Fd tty(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty.valid()) return tty;
  struct termios modes;
  pid_t owner = tcgetpgrp(tty.get());
  if (owner == -1 || owner != getpgrp() || tcgetattr(tty.get(), &modes) != 0 ||
      (modes.c_lflag & ICANON) == 0 || (modes.c_lflag & ECHO) == 0) {
    return Fd();
  }
  return tty;
}

// Runs in a signal handler: SIGINT stops the hook outside the questions
// (the terminal's own Ctrl-C, or a kill); the modes are back by now.
void SayNothingCommitted(int, const void*) {
  static const char kLine[] = "\r\n";
  WriteAll(STDERR_FILENO, kLine, 2);
  WriteAll(STDERR_FILENO, kNothingCommitted, std::strlen(kNothingCommitted));
  WriteAll(STDERR_FILENO, kLine + 1, 1);
}

// The line shown under an answer some of whose lines start with git's
// comment text; "" when none does.
std::string DroppedLinesWarning(std::string_view answer,
                                const std::string& comment) {
  if (CommentedLines(answer, comment) == 0) return "";
  return "git-msg: git 会删除以 " + Quote(comment) +
         " 开头的行; 要留下这些文字, 请改写行首 (比如写成 \"问题 " + comment +
         "6\"); 再按一次 Enter 就去掉这些行, 接着问";
}

// Where the lines of a breaking change that git may drop start: after its
// first, which follows "BREAKING CHANGE: "; npos when it has no other.
size_t AfterFirstLine(std::string_view note) {
  size_t end = note.find('\n');
  return end == std::string_view::npos ? end : end + 1;
}

// What git will commit of a multi-line answer: from `from` on (npos: none),
// the lines that start with git's comment text go.
std::string WithoutDroppedLines(const std::string& answer,
                                const std::string& comment, size_t from) {
  if (from == std::string::npos) return answer;
  return answer.substr(0, from) +
         WithoutCommentedLines(std::string_view(answer).substr(from), comment);
}

// Asks the questions through `in` and `out` (no line is filled in) and
// puts the message into `message_file`; see RunHook.
int RunHookFlow(const std::string& message_file, AnswerSource& in,
                std::ostream& out, std::ostream& err) {
  in.UseExternalEditor(EditInGitEditor);
  // How git wrote the file (its comment text, the template, the sign-off),
  // learnt when first needed, so that the first prompt never waits for git:
  // a line git would drop is pointed out as it is taken.
  std::optional<GitsWay> learnt;
  auto way = [&learnt, &message_file]() -> const GitsWay& {
    if (!learnt) {
      std::optional<std::string> head = ReadMessageFileHead(message_file);
      learnt = LearnGitsWay(head ? *head : "");
    }
    return *learnt;
  };
  Asking asking;
  asking.fills_refused = true;
  asking.body_check = [&way](const std::string& body) {
    return DroppedLinesWarning(body, way().comment);
  };
  asking.breaking_check = [&way](const std::string& note) {
    size_t from = AfterFirstLine(note);
    if (from == std::string::npos) return std::string();
    return DroppedLinesWarning(note.substr(from), way().comment);
  };
  // Taken after the warning: shown, and written, as git will commit it.
  asking.body_taken = [&way](const std::string& body) {
    return WithoutDroppedLines(body, way().comment, 0);
  };
  asking.breaking_taken = [&way](const std::string& note) {
    return WithoutDroppedLines(note, way().comment, AfterFirstLine(note));
  };
  Commit commit;
  Helpers helpers;
  Finishing finishing(in, out);
  Asked asked = AskQuestions(Options(), asking, in, out, helpers, &commit);
  finishing.Now();
  if (asked == Asked::kInterrupted) {
    err << kNothingCommitted << '\n';
    err.flush();
    in.EndInterrupted();  // returns for the keys
    return ExitStatusFor(in.stop()->signal);
  }
  // Input ended before the subject: git goes on as if there were no hook.
  if (asked != Asked::kAll) return kExitOk;
  std::string message = GenerateCommit(commit);
  Status written = WriteMessageFile(message_file, message, way());
  if (!written.ok()) {
    err << "git-msg: " << written.text() << '\n';
    err.flush();
    return kExitFailure;
  }
  // git may yet refuse it (a commit-msg hook, its editor): kept where the
  // next `git commit` or `git msg` fills in from, while HEAD has not moved.
  const RepositoryAnswer& found = helpers.earlier.repository();
  if (found.kind == RepositoryAnswer::kRepository) {
    KeepForRetry(message, found.repository);
  }
  if (size_t lines = CommentedLines(message, way().comment)) {
    err << "git-msg: 说明中有 " << lines << " 行以 " << Quote(way().comment)
        << " 开头, git 会删除这些行\n";
    err.flush();
  }
  return kExitOk;
}

}  // namespace

bool StartedAs(std::string_view argv0, std::string_view name) {
  size_t slash = argv0.rfind('/');
  if (slash != std::string_view::npos) argv0.remove_prefix(slash + 1);
  return argv0 == name;
}

bool AsksFor(std::string_view source) {
  return source.empty() || source == "template";
}

int RunHook(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].empty()) return kExitOk;
  std::string_view source;
  if (args.size() >= 2) {
    source = args[1];
  } else if (const char* given = getenv("PRE_COMMIT_COMMIT_MSG_SOURCE")) {
    source = given;
  }
  if (!AsksFor(source)) return kExitOk;
  Fd tty = FreeTerminal();
  if (!tty.valid()) return kExitOk;
  // git gives a hook no terminal: the terminal becomes its standard
  // streams, for the questions, git's editor and every line it says.
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(tty.get(), fd) != fd) return kExitOk;
  }
  tty.Close();

  OutputBuffer out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  // pre-commit prints the hook's name and dots, without a line end, before
  // it runs the hook: the questions start on a row of their own.
  if (const char* pre_commit = getenv("PRE_COMMIT");
      pre_commit && *pre_commit) {
    out << '\n';
  }
  InputReader reader(STDIN_FILENO, &out);
  // No editor (TERM names no terminal to edit on): nothing is asked.
  std::unique_ptr<AnswerSource> editor =
      OpenLineEditor(&reader, STDOUT_FILENO, InterruptKeys::kReturn);
  if (editor == nullptr) return kExitOk;
  // Registered after the terminal's own, so it runs after the modes are
  // put back.
  SignalCleanup said(SayNothingCommitted, nullptr);
  int status = RunHookFlow(std::string(args[0]), *editor, out, std::cerr);
  out.flush();
  return status;
}

}  // namespace gitmsg
