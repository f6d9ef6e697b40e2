// The one reader of standard input. Every question reads through it, so lines
// typed or pasted ahead wait in its buffer for the questions that follow.
#ifndef GIT_MSG_EDITOR_INPUT_READER_H_
#define GIT_MSG_EDITOR_INPUT_READER_H_

#include <cstddef>
#include <ostream>
#include <string>

#include "questionnaire/answer_source.h"

namespace gitmsg {

class InputReader : public AnswerSource {
 public:
  static constexpr size_t kBufferSize = 4096;

  // Reads from `fd`, which it does not own. When `tie` is given, it is flushed
  // before every line is read, so a prompt is on screen before the wait.
  explicit InputReader(int fd, std::ostream* tie = nullptr);

  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // Reads one line, of any length: the bytes up to and including the next
  // line feed, or up to the end of input. Stores them in *line without the
  // line feed. Returns false iff input ended, or a read failed, before a
  // single byte of the line was read; *line is then empty. A later call tries
  // to read again.
  bool ReadLine(std::string* line);

  // Moves the bytes already read into the buffer, and not yet taken, to
  // the end of *out: an editor that takes over reading gets them first.
  void TakeBuffered(std::string* out);

  // The descriptor read from.
  int fd() const { return fd_; }

 protected:
  // Prints `prompt` and reads a line with ReadLine (kAnswer, or kEnd); there
  // is no editing, so `suggestions` are not used.
  Reading Read(std::string_view prompt, const Suggestions& suggestions,
               std::ostream& out) override;

 private:
  // Refills buf_ once it is used up, waiting for input also on a
  // non-blocking descriptor. Returns false at end of input or on a read
  // error.
  bool Fill();

  int fd_;
  std::ostream* tie_;
  char buf_[kBufferSize];
  size_t start_ = 0;  // unread bytes are buf_[start_, end_)
  size_t end_ = 0;
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_INPUT_READER_H_
