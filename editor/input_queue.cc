#include "editor/input_queue.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "editor/terminal.h"
#include "system/parent.h"

namespace gitmsg {

void InputQueue::PushFront(const std::vector<Key>& keys) {
  pending_.insert(pending_.begin(), keys.begin(), keys.end());
}

std::optional<TerminalAnswer> InputQueue::Answer(const Key& key) {
  TerminalAnswer answer;
  answer.kind = TerminalAnswer::kCursor;
  if (key.code == KeyCode::kCursorReport) {
    answer.row = key.row;
    answer.column = key.column;
  } else if (key.code == KeyCode::kTerminalId) {
    answer.kind = TerminalAnswer::kWho;
    answer.who = key.text;
  } else {
    return std::nullopt;
  }
  // An answer, to the question waited for or to another still owed.
  if (owed_ > 0) --owed_;
  answers_ = true;
  return answer;
}

InputQueue::Event InputQueue::Next(int timeout_ms, bool signals,
                                   const std::function<void()>& before_wait) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    if (!pending_.empty()) {
      Event event{Event::kKey, std::move(pending_.front())};
      pending_.pop_front();
      if ((event.answer = Answer(*event.key))) {
        event.kind = Event::kAnswer;
        event.key.reset();
      }
      return event;
    }
    if (!unread_.empty()) {
      std::vector<Key> keys;
      decoder_.Feed(unread_, &keys);
      unread_.clear();
      pending_.insert(pending_.end(), keys.begin(), keys.end());
      continue;
    }
    if (gone_) return {Event::kEnd};
    int left = -1;
    if (timeout_ms >= 0) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
      if (ms <= 0) return {Event::kTimeout};
      left = static_cast<int>(ms);
    }
    // The wait ends where the caller's does, where a paste whose end has
    // not come is cut (the input paused), and, while signals are looked at,
    // a second on, to see whether the parent is still there.
    auto now = std::chrono::steady_clock::now();
    int wait = left;
    auto shorter = [&wait](long long ms) {
      int bound = static_cast<int>(std::max(0LL, ms));
      if (wait < 0 || bound < wait) wait = bound;
    };
    if (decoder_.in_paste()) {
      shorter(std::chrono::duration_cast<std::chrono::milliseconds>(
                  last_input_ + std::chrono::milliseconds(kPastePauseMs) - now)
                  .count());
    }
    if (signals) shorter(kParentLookMs);
    int ready;
    {
      Terminal::InterestBlocked blocked;
      if (signals) {
        if (int sig = Terminal::TakeEnding()) {
          return {Event::kEnding, std::nullopt, sig};
        }
        // Orphaned (git killed, a timeout that gave up): as a hang-up.
        if (ParentGone()) return {Event::kEnding, std::nullopt, SIGHUP};
        if (Terminal::TakeContinued()) return {Event::kContinued};
        if (Terminal::TakeResized()) return {Event::kResized};
      }
      if (before_wait) {
        before_wait();
        // It may have read keys itself (waiting for an answer).
        if (!pending_.empty() || !unread_.empty()) continue;
      }
      ready = Terminal::WaitForInput(fd_, wait);
    }
    if (ready == 0) {
      now = std::chrono::steady_clock::now();
      if (decoder_.in_paste() &&
          now - last_input_ >= std::chrono::milliseconds(kPastePauseMs)) {
        std::vector<Key> keys;
        decoder_.Pause(&keys);
        pending_.insert(pending_.end(), keys.begin(), keys.end());
        continue;
      }
      if (timeout_ms >= 0 && now >= deadline) return {Event::kTimeout};
      continue;  // a look at the parent, or a wait cut short
    }
    if (ready < 0) continue;  // a signal: looked at above
    char buffer[4096];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      unread_.assign(buffer, static_cast<size_t>(n));
      last_input_ = std::chrono::steady_clock::now();
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    }
    if (n < 0 && errno == EIO && !Terminal::InForeground(fd_)) {
      // Read from the background with SIGTTIN ignored: wait to be back.
      if (Terminal::WaitForForeground(fd_)) continue;
      if (signals && ParentGone()) {
        return {Event::kEnding, std::nullopt, SIGHUP};
      }
    }
    gone_ = true;  // end of input, or the terminal went away
  }
}

std::optional<TerminalAnswer> InputQueue::WaitFor(
    std::optional<TerminalAnswer::Kind> kind,
    std::chrono::steady_clock::time_point deadline) {
  std::deque<Key> typed;
  std::swap(typed, pending_);
  std::optional<TerminalAnswer> report;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    Event event = Next(static_cast<int>(left), /*signals=*/false);
    if (event.kind == Event::kAnswer) {
      if (!kind || event.answer->kind == *kind) {
        report = std::move(event.answer);
        break;
      }
      continue;
    }
    if (event.kind != Event::kKey) break;
    typed.push_back(std::move(*event.key));
  }
  typed.insert(typed.end(), pending_.begin(), pending_.end());
  pending_ = std::move(typed);
  if (gone_) pending_.clear();
  return report;
}

void InputQueue::DrainReports(int ms) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (owed_ > 0 && !gone_ && WaitFor(std::nullopt, deadline)) {
  }
  owed_ = 0;
}

}  // namespace gitmsg
