/*
 * Prints a header whose scope holds a closing bracket, plain and breaking, and checks that
 * HeaderSize gives the printed length and ReadHeader gets the scope and mark back.
 */
#include "message/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace gitmsg {
namespace {

TEST(MessageLayoutTest, PrintsWhatItReads) {
  for (bool breaking : {false, true}) {
    std::string line;
    AppendHeader("perf", "a)b", breaking, "s", &line);
    EXPECT_EQ(line, breaking ? "perf(a)b)!: s" : "perf(a)b): s");
    EXPECT_EQ(line.size(), HeaderSize("perf", "a)b", breaking, "s"));
    std::optional<Header> header = ReadHeader(line);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->scope, "a)b");
    EXPECT_EQ(header->breaking, breaking);
  }
}

}  // namespace
}  // namespace gitmsg
