// Errors as values. A Status is either ok or a failure carrying the text that
// the user is shown; nothing in this program throws.
#ifndef GIT_MSG_COMMON_STATUS_H_
#define GIT_MSG_COMMON_STATUS_H_

#include <string>
#include <utility>

namespace gitmsg {

class [[nodiscard]] Status {
 public:
  // An ok status.
  Status() = default;

  static Status OK() { return Status(); }
  static Status Error(std::string text) { return Status(std::move(text)); }

  // Returns true iff this status is not a failure.
  bool ok() const { return !failed_; }
  // The failure's text; empty when ok().
  const std::string& text() const { return text_; }

 private:
  explicit Status(std::string text) : failed_(true), text_(std::move(text)) {}

  bool failed_ = false;
  std::string text_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_STATUS_H_
