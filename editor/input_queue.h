// The line editor's input: bytes read from the terminal, decoded into keys
// (keys.h), the terminal's answers to "where is the cursor" counted, and
// the signals that concern the editor (their dispositions and flags are
// terminal.h's) turned into events as it waits. The loop that acts on the
// events is line_editor.cc's.
#ifndef GIT_MSG_EDITOR_INPUT_QUEUE_H_
#define GIT_MSG_EDITOR_INPUT_QUEUE_H_

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/keys.h"

namespace gitmsg {

class InputQueue {
 public:
  // A paste whose end marker has not come is cut after this long without
  // input.
  static constexpr int kPastePauseMs = 2000;

  // Reads from the terminal `fd`, which it does not own.
  explicit InputQueue(int fd) : fd_(fd) {}

  // Bytes read before the queue took over (another reader's buffer): they
  // come first.
  void Unread(const std::string& bytes) { unread_ += bytes; }

  // Keys to act on before any other (a paste's lines after the first).
  void PushFront(const std::vector<Key>& keys);

  struct Event {
    enum Kind { kKey, kResized, kContinued, kEnding, kTimeout, kEnd };
    Event(Kind k, std::optional<Key> typed = std::nullopt, int sig = 0)
        : kind(k), key(std::move(typed)), signal(sig) {}
    Kind kind;
    std::optional<Key> key;  // kKey
    int signal;              // kEnding: the signal
  };

  // The next event: a key read before, else (with `signals`) a signal
  // noticed since the last look (an ending, then a continue, then a
  // resize), else a key read, waiting `timeout_ms` at most (-1: no limit;
  // kTimeout after it). kEnd once input ended or the terminal went away.
  // `before_wait` runs right before the wait, the signals held back, so
  // that nothing it does (painting) comes between the look at the signals
  // and the wait. A paste without an end is cut at a pause of
  // kPastePauseMs.
  Event Next(int timeout_ms, bool signals,
             const std::function<void()>& before_wait = {});

  // A question to the terminal ("where is the cursor", "who are you") was
  // sent: an answer is owed.
  void Asked() { ++owed_; }
  int owed() const { return owed_; }
  // The terminal has answered one (it does answer, if slowly).
  bool answers() const { return answers_; }
  // An answer that came after its wait was over.
  void AnsweredLate();

  // Reads until the terminal says where the cursor is, or until
  // `deadline`; keys read meanwhile keep their turn.
  std::optional<Key> WaitForReport(
      std::chrono::steady_clock::time_point deadline) {
    return WaitFor(KeyCode::kCursorReport, deadline);
  }
  // The same for the terminal's answer to "who are you".
  std::optional<Key> WaitForId(std::chrono::steady_clock::time_point deadline) {
    return WaitFor(KeyCode::kTerminalId, deadline);
  }

  // Reads the answers still owed, for `ms` at most, so that none reaches
  // whoever reads the terminal next.
  void DrainReports(int ms);

  // True once input ended or the terminal went away.
  bool gone() const { return gone_; }

 private:
  // Waits for an answer of `code` (nullopt: any answer).
  std::optional<Key> WaitFor(std::optional<KeyCode> code,
                             std::chrono::steady_clock::time_point deadline);

  int fd_;
  KeyDecoder decoder_;
  std::string unread_;       // bytes read, not yet decoded
  std::deque<Key> pending_;  // keys read, not yet acted on
  int owed_ = 0;             // answers to "where is the cursor" owed
  bool answers_ = false;
  bool gone_ = false;
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_INPUT_QUEUE_H_
