/*
 * Builds the whole report in one string and hands it straight to write, since abort need not flush
 * stdio buffers.
 */
#include "common/check.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace gitmsg {

void CheckFailed(const char* file, int line, const char* what) {
  std::string text = "git-msg: 程序出错 (BUG): ";
  text.append(file).append(":").append(std::to_string(line)).append(": ");
  text.append(what).append("\n");
  (void)!write(STDERR_FILENO, text.data(), text.size());
  std::abort();
}

}  // namespace gitmsg
