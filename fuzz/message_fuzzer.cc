// The message layout: the header, each present paragraph and the "Closes fix "
// line appear exactly once, in order, with nothing else around them; the
// answers the questions can give, laid out and read back, are the same
// answers; what the line editor takes, laid out, passes the commit-msg
// check; and reading or checking any bytes never fails.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/commit_types.h"
#include "common/trim.h"
#include "common/unicode.h"
#include "message/check.h"
#include "message/generate_commit.h"
#include "message/read_message.h"

namespace {

// Removes `part` from the front of *rest; aborts if it is not there.
void Expect(std::string_view* rest, std::string_view part) {
  if (rest->substr(0, part.size()) != part) abort();
  rest->remove_prefix(part.size());
}

std::optional<std::string> OptionalText(FuzzedDataProvider& fdp) {
  std::string text = fdp.ConsumeRandomLengthString(256);
  if (text.empty()) return std::nullopt;
  return text;
}

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// True iff the questions could give these answers (trimmed; scope, subject
// and issues on one line; scope and subject not blank) and the layout reads
// them back one way only. Ambiguous, and left to the table tests: a scope
// holding "): " or ")!: ", which ends the header early; "BREAKING CHANGE: "
// in the body, which starts the breaking change early; "Closes fix " in the
// body or the breaking change when no issues are given, which could be the
// issues' paragraph.
bool RoundTrips(const gitmsg::Commit& c) {
  auto trimmed = [](std::string_view text) {
    return gitmsg::TrimSpace(text) == text;
  };
  for (const std::string* one_line : {&c.Scope, &c.Subject}) {
    if (one_line->empty() || Has(*one_line, "\n") || !trimmed(*one_line)) {
      return false;
    }
  }
  for (const std::optional<std::string>* text :
       {&c.Body, &c.BreakingChange, &c.Closes}) {
    if (*text && !trimmed(**text)) return false;
  }
  if (c.Closes && Has(*c.Closes, "\n")) return false;
  if (Has(c.Scope, "): ") || Has(c.Scope, ")!: ")) return false;
  if (c.Body && Has(*c.Body, "BREAKING CHANGE: ")) return false;
  if (!c.Closes &&
      ((c.Body && Has(*c.Body, "Closes fix ")) ||
       (c.BreakingChange && Has(*c.BreakingChange, "Closes fix ")))) {
    return false;
  }
  return true;
}

// True iff the line editor takes these answers: showable (a tab and line
// breaks only in the body and the breaking change), trimmed, the required
// ones not blank, a scope that reads back, no footer started and not
// finished.
bool EditorTakes(const gitmsg::Commit& c) {
  auto trimmed = [](std::string_view text) {
    return gitmsg::TrimSpace(text) == text;
  };
  for (const std::string* one_line : {&c.Scope, &c.Subject}) {
    if (one_line->empty() || !gitmsg::IsShowable(*one_line) ||
        !trimmed(*one_line)) {
      return false;
    }
  }
  if (!gitmsg::ScopeReadsBack(c.Scope)) return false;
  for (const std::optional<std::string>* text : {&c.Body, &c.BreakingChange}) {
    if (*text && (!gitmsg::IsShowable(**text, true) || !trimmed(**text) ||
                  !gitmsg::FooterProblem(**text).empty())) {
      return false;
    }
  }
  return !c.Closes || (gitmsg::IsShowable(*c.Closes) && trimmed(*c.Closes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gitmsg::ReadMessage(bytes);
  gitmsg::IsOurLayout(bytes);
  gitmsg::CheckMessage(gitmsg::CommittedLines(bytes, "#"));

  FuzzedDataProvider fdp(data, size);
  gitmsg::Commit commit;
  commit.Type = gitmsg::CommitTypes[fdp.ConsumeIntegralInRange<size_t>(
                                        0, gitmsg::kCommitTypeCount - 1)]
                    .Name;
  commit.Breaking = fdp.ConsumeBool();
  commit.Scope = fdp.ConsumeRandomLengthString(256);
  commit.Subject = fdp.ConsumeRandomLengthString(256);
  commit.Body = OptionalText(fdp);
  commit.BreakingChange = OptionalText(fdp);
  commit.Closes = OptionalText(fdp);

  std::string message = gitmsg::GenerateCommit(commit);
  std::string_view rest = message;
  Expect(&rest, commit.Type);
  Expect(&rest, "(");
  Expect(&rest, commit.Scope);
  Expect(&rest, commit.Breaking ? ")!: " : "): ");
  Expect(&rest, commit.Subject);
  Expect(&rest, "\n\n");
  if (commit.Body) {
    Expect(&rest, *commit.Body);
    Expect(&rest, "\n\n");
  }
  if (commit.BreakingChange) {
    Expect(&rest, "BREAKING CHANGE: ");
    Expect(&rest, *commit.BreakingChange);
    Expect(&rest, "\n\n");
  }
  if (commit.Closes) {
    Expect(&rest, "Closes fix ");
    Expect(&rest, *commit.Closes);
  }
  if (!rest.empty()) abort();

  if (EditorTakes(commit)) {
    for (const gitmsg::MessageProblem& problem :
         gitmsg::CheckMessage(gitmsg::CommittedLines(message, std::nullopt))) {
      if (!problem.warning) abort();
    }
  }

  if (!RoundTrips(commit)) return 0;
  gitmsg::MessageAnswers read = gitmsg::ReadMessage(message);
  std::string type(commit.Type);
  if (commit.Breaking) type += '!';
  if (read.type != type || read.scope != commit.Scope ||
      read.subject != commit.Subject || read.body != commit.Body.value_or("") ||
      read.breaking_change != commit.BreakingChange.value_or("") ||
      read.closes != commit.Closes.value_or("") ||
      // ours unless a line starts as a comment does
      gitmsg::IsOurLayout(message) == Has(message, "\n#")) {
    abort();
  }
  return 0;
}
