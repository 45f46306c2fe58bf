// Time tokens in story text, against a fixed clock.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "story/text/TextVariable.h"
#include "story_test_util.h"

namespace {

using namespace storytest;

// The clock is fixed at two different hours, 9:05:03 local and 1:05:03 UTC, so a mix-up of {NOW}
// and {UTCNOW} shows in the text. The one-digit hour and minute show that single tokens are not
// padded.
struct TimeTokenTest : StoryTest {
  TimeTokenTest() {
    engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };
    engine::Platform::Get().utcNow = [] { return engine::DateTime{2026, 3, 7, 1, 5, 3}; };
  }
};

TEST_F(TimeTokenTest, TokensAreReplacedByTheClockInAnyLetterCase) {
  struct Row {
    const char* text;
    const char* expected;
  };
  // A token runs from an opening brace to the next closing one, so "{a{YEAR}" holds the name
  // "a{YEAR", which no kind handles, and the inner {YEAR} is not replaced on its own.
  const Row rows[] = {
      {"{NOW}", "03/07/2026 09:05:03"},
      {"{UTCNOW}", "03/07/2026 01:05:03"},
      {"{hour}:{MINUTE}", "9:5"},
      {"{NOW} 与 {NOW}", "03/07/2026 09:05:03 与 03/07/2026 09:05:03"},
      {"{year}{YEAR}{Year}", "202620262026"},
      {"{Month}/{day} {second}s", "3/7 3s"},
      {"{}", "{}"},
      {"{TODAY}", "{TODAY}"},
      {"{a{YEAR}", "{a{YEAR}"},
      {"{YEAR", "{YEAR"},
      {"YEAR}", "YEAR}"},
      {"没有记号", "没有记号"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(TextVariableProcessor::ProcessVariable(r.text), r.expected);
  }
}

TEST_F(TimeTokenTest, TokensAreDistinctInTheirFirstOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(TextVariableProcessor::GetTokens("{b}{a}{b}{}"), (V{"b", "a", ""}));
  EXPECT_EQ(TextVariableProcessor::GetTokens("{a{YEAR}}"), (V{"a{YEAR"}));
  EXPECT_EQ(TextVariableProcessor::GetTokens("x{y"), V{});
  EXPECT_EQ(TextVariableProcessor::GetTokens("}{x}"), V{"x"});
}

TEST_F(TimeTokenTest, EachTokenReadsTheClockWhenItIsReplaced) {
  int reads = 0;
  // Each read moves the second on by one. "second" is read once and fills both its places with 0;
  // "SECOND" is a separate token and reads 1.
  engine::Platform::Get().localNow = [&] { return engine::DateTime{2026, 3, 7, 9, 5, reads++}; };
  EXPECT_EQ(TextVariableProcessor::ProcessVariable("{second} {SECOND} {second}"), "0 1 0");
}

TEST_F(TimeTokenTest, APairOfBracesAroundABraceIsLeftWithAWarning) {
  engine::LogCapture logs;
  EXPECT_EQ(TextVariableProcessor::ProcessVariable("{a{YEAR}"), "{a{YEAR}");
  EXPECT_TRUE(logs.Contains("'{a{YEAR}' is not a token any kind handles"));
  // Cleared so that the last check sees what {TODAY} alone logs: an unknown plain name stays
  // silent.
  logs.Clear();
  TextVariableProcessor::ProcessVariable("{TODAY}");
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
