#include "committing/git_commit.h"

#include "committing/subprocess.h"
#include "committing/temp_file.h"
#include "common/trim.h"

namespace gitmsg {

std::vector<std::string> GitCommitArgs(bool amend, bool sign,
                                       const std::string& message_path) {
  std::vector<std::string> args = {"commit"};
  if (amend) args.push_back("--amend");
  if (sign) args.push_back("-S");
  args.push_back("-F");
  args.push_back(message_path);
  return args;
}

Status GitCommit(std::string_view message, bool amend, bool sign,
                 std::ostream& out, int* git_status) {
  TempFile file;
  Status status = file.Create(TempDirectory());
  if (!status.ok()) return status;
  status = file.WriteAll(message);
  if (!status.ok()) return status;

  std::string output;
  status = RunCaptured("git", GitCommitArgs(amend, sign, file.path()), &output,
                       git_status);
  if (!status.ok()) return status;
  out << TrimSpace(output) << '\n';
  out.flush();
  return Status::OK();
}

}  // namespace gitmsg
