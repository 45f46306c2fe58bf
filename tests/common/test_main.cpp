// Every test program's main: in CI a skip without a reason the machine has fails the program.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/test_skip.h"

namespace {

class SkipWatch final : public ::testing::EmptyTestEventListener {
 public:
  std::vector<std::string> unjustified;

 private:
  // The name is kept here: asking the unit test for it while it reports a result would deadlock.
  void OnTestStart(const ::testing::TestInfo& test) override {
    current_ = std::string(test.test_suite_name()) + "." + test.name();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { current_ = "(outside a test)"; }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.skipped() || test_skip::Allowed(result.message(), test_skip::HasDisplay())) return;
    unjustified.push_back(current_ + ": " + result.message());
  }
  std::string current_ = "(outside a test)";
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto* watch = new SkipWatch;  // the listener list owns it
  ::testing::UnitTest::GetInstance()->listeners().Append(watch);
  int code = RUN_ALL_TESTS();
  if (test_skip::InCi() && !watch->unjustified.empty()) {
    std::cerr << "CI: " << watch->unjustified.size() << " tests skipped for no reason this machine has:\n";
    for (const std::string& s : watch->unjustified) std::cerr << "  " << s << "\n";
    return 1;
  }
  return code;
}
