// The message layout: the header, each present paragraph and the "Closes fix "
// line appear exactly once, in order, with nothing else around them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "committing/generate_commit.h"
#include "common/commit_types.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  gitmsg::Commit commit;
  commit.Type = gitmsg::CommitTypes[fdp.ConsumeIntegralInRange<size_t>(
                                        0, gitmsg::kCommitTypeCount - 1)]
                    .Name;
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
  Expect(&rest, "): ");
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
  return 0;
}
