// Errors as values, in leveldb's manner. A Status is ok, or a failure with a
// code callers can branch on and the text the user is shown; nothing in this
// program throws.
#ifndef GIT_MSG_COMMON_STATUS_H_
#define GIT_MSG_COMMON_STATUS_H_

#include <string>
#include <utility>

namespace gitmsg {

class [[nodiscard]] Status {
 public:
  enum class Code {
    kOk,
    kFailed,       // anything else: the text says what
    kNotFound,     // nothing is at the path
    kExists,       // something is already at the path
    kBusy,         // someone else holds it (a lock)
    kTimedOut,     // waited for as long as allowed
    kInterrupted,  // a signal ended it: signal() tells which
  };

  // An ok status.
  Status() = default;

  static Status OK() { return Status(); }
  static Status Error(std::string text) {
    return Status(Code::kFailed, std::move(text));
  }
  static Status NotFound(std::string text) {
    return Status(Code::kNotFound, std::move(text));
  }
  static Status Exists(std::string text) {
    return Status(Code::kExists, std::move(text));
  }
  static Status Busy(std::string text) {
    return Status(Code::kBusy, std::move(text));
  }
  static Status TimedOut(std::string text) {
    return Status(Code::kTimedOut, std::move(text));
  }
  static Status Interrupted(int signal, std::string text) {
    Status status(Code::kInterrupted, std::move(text));
    status.signal_ = signal;
    return status;
  }

  // Returns true iff this status is not a failure.
  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsExists() const { return code_ == Code::kExists; }
  bool IsBusy() const { return code_ == Code::kBusy; }
  bool IsTimedOut() const { return code_ == Code::kTimedOut; }
  bool IsInterrupted() const { return code_ == Code::kInterrupted; }
  // The signal of an interrupted status; 0 for any other.
  int signal() const { return signal_; }
  // The failure's text; empty when ok().
  const std::string& text() const { return text_; }

 private:
  Status(Code code, std::string text) : code_(code), text_(std::move(text)) {}

  Code code_ = Code::kOk;
  int signal_ = 0;
  std::string text_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_STATUS_H_
