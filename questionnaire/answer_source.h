// Where answers come from: the one buffered reader of standard input, or, at
// a terminal, a line editor over it.
#ifndef GIT_MSG_QUESTIONNAIRE_ANSWER_SOURCE_H_
#define GIT_MSG_QUESTIONNAIRE_ANSWER_SOURCE_H_

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

// Gives the text an answer's line starts with (see Suggestions::fill).
using Fill = std::function<std::string()>;
// Gives offers still being read (see Suggestions::later).
using LaterOffers = std::function<std::vector<std::string>()>;
// Looks at an answer, trimmed, before it is taken (see Suggestions::check):
// returns "" when it may be taken, else the line to show under it.
using Check = std::function<std::string(const std::string&)>;
// What an answer, trimmed, becomes once taken: what of it will be
// committed (see Suggestions::taken).
using Taken = std::function<std::string(const std::string&)>;

// What an editor offers at a prompt. A source without editing ignores it.
struct Suggestions {
  std::vector<std::string> history;      // walked with Up/Down, newest first
  std::vector<std::string> completions;  // completed with Tab
  // More offers for both, newest first, still being read: called at the
  // first Up, Down or Tab, so that the prompt never waits for them.
  LaterOffers later;
  // The answer may hold line breaks: a paste of several lines is the whole
  // answer, not one line each.
  bool multi_line = false;
  // The answer the line starts with, when there is one: called once the
  // prompt is drawn, before any key of the answer is applied. It may wait a
  // moment (for git). Its text is put in as if typed, the cursor at its end;
  // keys typed meanwhile are applied after it, in order. A text that could
  // not be typed (a control or invisible character) is not put in.
  Fill fill;
  // Looked at when Enter (or a paste, or the external editor) would take
  // the answer: a line it returns is shown under the answer, which stays
  // open for editing; the next Enter takes the answer as it is then.
  Check check;
  // Looked at as `check` is, but an answer it speaks of is never taken:
  // its line is shown under the answer at every Enter until the answer is
  // mended.
  Check refuse;
  // Applied to the answer as Enter takes it: an editor shows what it
  // returns in the answer's place, as it will be committed, and hands that
  // on.
  Taken taken;
  // The answer is part of a commit's header: its characters that end past
  // this many columns (counted from the answer's start, by the fixed width
  // table; 0 or less: all of them) are shown in reverse video as they are
  // typed, where the terminal has it and NO_COLOR is not set. The text is
  // drawn as it is; nothing is added.
  std::optional<int> mark_past;
  // Looked at now and then (every kStopLookMs) while an editor waits for a
  // key: once it returns true, the read ends (Reading::kStopped), whatever
  // was typed. For what the flow learns while the person types (that
  // there is nothing to commit).
  std::function<bool()> stop_when;
};

// How often an editor looks at Suggestions::stop_when.
inline constexpr int kStopLookMs = 50;

// What one read of an answer gave.
struct Reading {
  enum Kind {
    kAnswer,  // `line` is the answer, without its line feed
    // Input was at its end, or a read failed, before a byte of the line: a
    // later read tries again (piped input meets its end at each read).
    kEnd,
    // The person ended input (Ctrl-D on an empty line at an editor): no
    // later question is asked.
    kEnded,
    // A signal stopped the questions at an editor (Ctrl-C, Ctrl-\, one from
    // outside while it waited for a key: a hang-up, SIGTERM, SIGALRM, ...):
    // `signal` is that signal, `line` the line being typed (untrimmed).
    kInterrupted,
    // Suggestions::stop_when ended the questions while an editor waited.
    kStopped,
  };
  Kind kind = kEnd;
  std::string line;
  int signal = 0;
};

class AnswerSource {
 public:
  virtual ~AnswerSource() = default;

  // Prints `prompt` on `out` (which is flushed) and reads one answer. A
  // read that ends, interrupts or stops the questions (kEnded,
  // kInterrupted, kStopped) is kept as stop(); every read after it gives
  // kEnded, and prints nothing.
  Reading ReadAnswer(std::string_view prompt, const Suggestions& suggestions,
                     std::ostream& out) {
    if (stop_) return Reading{Reading::kEnded, {}, 0};
    Reading read = Read(prompt, suggestions, out);
    if (read.kind == Reading::kEnded || read.kind == Reading::kInterrupted ||
        read.kind == Reading::kStopped) {
      stop_ = read;
    }
    return read;
  }

  // The read that stopped the questions (kEnded, kInterrupted or
  // kStopped), or nullopt while they go on.
  const std::optional<Reading>& stop() const { return stop_; }

  // True iff answers are typed at an editor that shows them as they are
  // typed, rather than read as they come (piped input).
  virtual bool edits() const { return false; }

  // Ends the program as the signal that interrupted the questions would
  // have, once what was typed is kept: gives the terminal back first.
  // Returns only for Ctrl-\ (the caller exits with status 131) or when the
  // signal does not end the program.
  virtual void EndInterrupted() {}

  // Gives an editor a way to open an answer in an editor of the person's
  // choosing (Ctrl-X Ctrl-E): `edit` takes the text typed so far and returns
  // the text saved, or nullopt. A source without a screen ignores it.
  using ExternalEdit =
      std::function<std::optional<std::string>(const std::string&)>;
  virtual void UseExternalEditor(ExternalEdit /*edit*/) {}

  // Called once the last answer is in, before anything else runs: a source
  // that took the terminal gives it back as it found it.
  virtual void Finished() {}

  // Runs `task` once, when the first prompt is on screen and the source
  // waits for keys. Work that only an editor's offers need goes here, after
  // the first prompt; a source without a screen to offer things on (piped
  // input) drops the task.
  virtual void WhenWaiting(std::function<void()> /*task*/) {}

 protected:
  // Prints `prompt` and reads one answer: what each source does differently.
  virtual Reading Read(std::string_view prompt, const Suggestions& suggestions,
                       std::ostream& out) = 0;

 private:
  std::optional<Reading> stop_;
};

// Every way out of a flow ends here: at Now(), or when it goes out of scope
// at the latest, the source is finished, so that a terminal is given back
// as it was found, and `out` is flushed; what is written to `out` after
// Now() is flushed when it goes out of scope.
class Finishing {
 public:
  Finishing(AnswerSource& in, std::ostream& out) : in_(in), out_(out) {}
  ~Finishing() {
    Now();
    out_.flush();
  }
  Finishing(const Finishing&) = delete;
  Finishing& operator=(const Finishing&) = delete;

  void Now() {
    if (done_) return;
    done_ = true;
    in_.Finished();
    out_.flush();
  }

 private:
  AnswerSource& in_;
  std::ostream& out_;
  bool done_ = false;
};

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_ANSWER_SOURCE_H_
