// The line editor's input: bytes read from the terminal, decoded into keys
// (keys.h), the terminal's answers told apart from them and counted, and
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

// An answer of the terminal's to a question the editor asked
// (terminal_query.h), never a key.
struct TerminalAnswer {
  enum Kind { kCursor, kWho };
  Kind kind = kCursor;
  int row = 0;  // kCursor: 1-based, as the terminal says
  int column = 0;
  std::string who;  // kWho: ">41;390;0" (DA2) or "?62;22" (DA1)
};

class InputQueue {
 public:
  // A paste whose end marker has not come is cut after this long without
  // input.
  static constexpr int kPastePauseMs = 2000;
  // While it waits for a key, it looks this often whether the parent is
  // still there (where the system cannot say at once).
  static constexpr int kParentLookMs = 1000;

  // Reads from the terminal `fd`, which it does not own.
  explicit InputQueue(int fd) : fd_(fd) {}

  // Bytes read before the queue took over (another reader's buffer): they
  // come first.
  void Unread(const std::string& bytes) { unread_ += bytes; }

  // Keys to act on before any other (a paste's lines after the first).
  void PushFront(const std::vector<Key>& keys);

  struct Event {
    enum Kind { kKey, kAnswer, kResized, kContinued, kEnding, kTimeout, kEnd };
    Event(Kind k, std::optional<Key> typed = std::nullopt, int sig = 0)
        : kind(k), key(std::move(typed)), signal(sig) {}
    Kind kind;
    std::optional<Key> key;  // kKey
    int signal;              // kEnding: the signal
    // kAnswer: an answer that came after its wait was over (counted).
    std::optional<TerminalAnswer> answer;
  };

  // The next event: a key read before, else (with `signals`) a signal
  // noticed since the last look (an ending, then a continue, then a
  // resize), else a key read, waiting `timeout_ms` at most (-1: no limit;
  // kTimeout after it). kEnd once input ended or the terminal went away;
  // with `signals`, a kEnding of SIGHUP once the parent is gone (ParentGone).
  // `before_wait` runs right before the wait, the signals held back, so
  // that nothing it does (painting) comes between the look at the signals
  // and the wait. A paste without an end is cut at a pause of
  // kPastePauseMs.
  Event Next(int timeout_ms, bool signals,
             const std::function<void()>& before_wait = {});

  // `count` questions to the terminal were sent: as many answers are owed.
  void Asked(int count = 1) { owed_ += count; }
  int owed() const { return owed_; }
  // The terminal has answered one (it does answer, if slowly).
  bool answers() const { return answers_; }

  // Reads until the terminal answers with an answer of `kind` (to this
  // question or one owed before), or until `deadline`; keys read meanwhile
  // keep their turn.
  std::optional<TerminalAnswer> WaitForAnswer(
      TerminalAnswer::Kind kind,
      std::chrono::steady_clock::time_point deadline) {
    return WaitFor(kind, deadline);
  }

  // Reads the answers still owed, for `ms` at most, so that none reaches
  // whoever reads the terminal next.
  void DrainReports(int ms);

  // True once input ended or the terminal went away.
  bool gone() const { return gone_; }

 private:
  // Waits for an answer of `kind` (nullopt: any answer).
  std::optional<TerminalAnswer> WaitFor(
      std::optional<TerminalAnswer::Kind> kind,
      std::chrono::steady_clock::time_point deadline);
  // The answer a decoded key is, counted as come; nullopt for a key typed.
  std::optional<TerminalAnswer> Answer(const Key& key);

  int fd_;
  KeyDecoder decoder_;
  std::string unread_;       // bytes read, not yet decoded
  std::deque<Key> pending_;  // keys read, not yet acted on
  int owed_ = 0;             // answers to the terminal's questions owed
  bool answers_ = false;
  bool gone_ = false;
  // When bytes last came: a paste without its end is cut a pause after.
  std::chrono::steady_clock::time_point last_input_ =
      std::chrono::steady_clock::now();
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_INPUT_QUEUE_H_
