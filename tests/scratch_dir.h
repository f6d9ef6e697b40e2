// A fresh directory under /tmp for one test, removed with all it holds.
#ifndef GIT_MSG_TESTS_SCRATCH_DIR_H_
#define GIT_MSG_TESTS_SCRATCH_DIR_H_

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace gitmsg_test {

class ScratchDir {
 public:
  ScratchDir() = default;
  ~ScratchDir() { Remove(); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Makes /tmp/<prefix>_XXXXXX; returns false when it could not.
  bool Create(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return false;
    path_ = tmpl;
    return true;
  }
  // Removes the directory and everything in it; returns false when that
  // failed. Nothing to remove is no failure.
  bool Remove() {
    if (path_.empty()) return true;
    std::string command = "rm -rf '" + path_ + "'";
    path_.clear();
    return std::system(command.c_str()) == 0;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_SCRATCH_DIR_H_
