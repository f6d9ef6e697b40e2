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
  // The answer is part of a commit's header: its characters that end past
  // this many columns (counted from the answer's start, by the fixed width
  // table; 0 or less: all of them) are shown in reverse video as they are
  // typed, where the terminal has it and NO_COLOR is not set. The text is
  // drawn as it is; nothing is added.
  std::optional<int> mark_past;
};

class AnswerSource {
 public:
  virtual ~AnswerSource() = default;

  // Prints `prompt` on `out` (which is flushed) and reads one line into
  // *line, without its line feed. Returns false iff input ended, or a read
  // failed, before a single byte of the line was read; *line is then empty.
  virtual bool ReadAnswer(std::string_view prompt,
                          const Suggestions& suggestions, std::ostream& out,
                          std::string* line) = 0;

  // True iff answers are typed at an editor that shows them as they are
  // typed, rather than read as they come (piped input).
  virtual bool edits() const { return false; }

  // Returns true iff the person ended input (Ctrl-D on an empty line at a
  // terminal): no later question is asked. Piped input never says so; its
  // end is met by each read in turn.
  virtual bool ended() const { return false; }

  // The signal that stopped the questions at an editor (Ctrl-C, Ctrl-\,
  // a signal from outside while it waited for a key: a hang-up, SIGTERM,
  // SIGINT, SIGALRM, ...), or 0. Input then counts as ended, and unfinished()
  // is the line being typed (untrimmed).
  virtual int interrupted() const { return 0; }
  virtual const std::string& unfinished() const {
    static const std::string kNone;
    return kNone;
  }
  // Ends the program as that signal would have, once what was typed is
  // kept: gives the terminal back first. Returns only for Ctrl-\ (the
  // caller exits with status 131) or when the signal does not end the
  // program.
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
};

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_ANSWER_SOURCE_H_
