// git-msg: asks for the parts of a commit message and commits with it.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "app/author.h"
#include "app/commit_flow.h"
#include "app/options.h"
#include "questionnaire/input_reader.h"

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

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardDescriptors();
  gitmsg::InputReader reader(STDIN_FILENO, &std::cout);
  gitmsg::Options options = gitmsg::ParseOptionsOrExit(argc, argv);
  if (options.author) {
    gitmsg::Author(std::cout);
    return gitmsg::kExitOk;
  }
  return gitmsg::RunCommitFlow(options, reader, std::cout, std::cerr);
}
