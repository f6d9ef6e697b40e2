/*
 * Runs ReadLine against real descriptors: temporary files for the splitting and flushing cases, a
 * pipe for end of input, and an invalid descriptor for a failed read. ReadAllLines collects lines
 * until the first false and checks that this call left the string empty.
 */
#include "editor/input_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gitmsg {
namespace {

// A file descriptor that reads back `content`.
class InputFile {
 public:
  explicit InputFile(const std::string& content) : file_(std::tmpfile()) {
    std::fwrite(content.data(), 1, content.size(), file_);
    std::fflush(file_);
    // The reader bypasses stdio and reads the descriptor itself, so the bytes must be flushed to
    // the file and its offset put back to 0 first.
    std::rewind(file_);
  }
  ~InputFile() { std::fclose(file_); }
  int fd() const { return fileno(file_); }

 private:
  FILE* file_;
};

std::vector<std::string> ReadAllLines(const std::string& content) {
  InputFile file(content);
  InputReader reader(file.fd());
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line)) lines.push_back(line);
  EXPECT_TRUE(line.empty());
  return lines;
}

TEST(InputReaderTest, SplitsLinesAndKeepsEverythingButTheLineFeed) {
  // 3 * 4096 + 17 = 12305 bytes, so the line is pieced together from four fills, and the fourth
  // also holds the start of what follows it.
  const std::string long_line(3 * InputReader::kBufferSize + 17, 'x');
  struct {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } const kCases[] = {
      {"empty input", "", {}},
      {"one empty line", "\n", {""}},
      {"last line without line feed", "a\nb", {"a", "b"}},
      {"crlf keeps the carriage return", "a\r\n", {"a\r"}},
      {"nul bytes", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"line longer than the buffer",
       long_line + "\nnext\n",
       {long_line, "next"}},
      {"line feed exactly at the buffer end",
       std::string(InputReader::kBufferSize - 1, 'y') + "\nz",
       {std::string(InputReader::kBufferSize - 1, 'y'), "z"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadAllLines(c.content), c.lines) << c.name;
  }
}

TEST(InputReaderTest, FlushesTheTiedStreamBeforeReading) {
  // A stream whose buffer reports each flush.
  struct CountingBuf : std::stringbuf {
    int syncs = 0;
    // Flushing an ostream ends in its buffer's sync, so the count equals the flushes that ReadLine
    // made.
    int sync() override {
      ++syncs;
      return 0;
    }
  } buf;
  std::ostream out(&buf);
  InputFile file("a\n");
  InputReader reader(file.fd(), &out);
  std::string line;
  reader.ReadLine(&line);
  EXPECT_EQ(buf.syncs, 1);
}

TEST(InputReaderTest, PartialLastLineThenEndOfInputOnEveryLaterCall) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  InputReader reader(fds[0]);
  std::string line;
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  // With the only write end closed, a read after "x" returns 0; left open, it would block the
  // test.
  close(fds[1]);
  EXPECT_TRUE(reader.ReadLine(&line));
  EXPECT_EQ(line, "x");
  EXPECT_FALSE(reader.ReadLine(&line));
  EXPECT_FALSE(reader.ReadLine(&line));
  close(fds[0]);
}

TEST(InputReaderTest, ReadFailureIsEndOfInput) {
  InputReader reader(-1);
  // The old text shows that the line is cleared even when the read fails.
  std::string line = "stale";
  EXPECT_FALSE(reader.ReadLine(&line));
  EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace gitmsg
