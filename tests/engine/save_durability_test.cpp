// A writer killed at any moment, or one that runs out of file space, never leaves a torn value.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/save/store.h"
#include "engine/save_test_util.h"

namespace {

using engine::KeyValueStore;
using Json = nlohmann::ordered_json;

// Text that depends on n all the way through, so a mix of two saves cannot pass for one. Big
// enough to span several pages, so a torn write would show.
std::string Payload(int n) {
  std::string one = "第" + std::to_string(n) + "段;";
  std::string out;
  while (out.size() < 20 * 1024) out += one;
  return out;
}

Json Record(int n) { return Json{{"n", n}, {"payload", Payload(n)}, {"tail", n}}; }

// The writer cycles through this many keys, so the file stays small however long the test runs.
constexpr int kSlots = 48;
std::string SlotKey(int n) { return "slot" + std::to_string(n % kSlots); }

// Rounds of the kill test: a few hundred by default; SAVE_KILL_ROUNDS sets another count.
int KillRounds() {
  const char* text = std::getenv("SAVE_KILL_ROUNDS");
  int rounds = text ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 300;
}

// Child side: saves record n under its slot key, then the counter n, and reports n once both
// returned.
[[noreturn]] void RunWriter(const std::filesystem::path& path, int ackFd) {
  auto store = KeyValueStore::Open(path);
  if (!store) _exit(3);
  int n = store->LoadInt("counter", -1) + 1;
  for (int i = 0; i < 1000000; ++i, ++n) {
    if (!store->Save(SlotKey(n), "Record", Record(n)) || !store->SaveInt("counter", n)) _exit(2);
    if (write(ackFd, &n, sizeof n) != sizeof n) _exit(4);
  }
  _exit(0);
}

// The file's own verdict, through a connection of its own (which also replays a left-over log).
std::string IntegrityOf(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string verdict = "no answer";
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &verdict, nullptr);
  sqlite3_close(db);
  return verdict;
}

TEST(SaveDurability, KilledWriterLeavesEveryReportedKeyWhole) {
  savetest::TempDir dir;
  const std::filesystem::path path = dir / "save.db";
  std::mt19937 random(20260305);
  int lastAcked = -1;
  const int rounds = KillRounds();

  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(path, fds[1]);
    }
    close(fds[1]);

    // Let the writer get going, then kill it somewhere in the middle of a save.
    pollfd ready{fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 20000), 1) << "writer made no progress in round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own: " << status;

    int n;
    while (read(fds[0], &n, sizeof n) == sizeof n) lastAcked = n;
    close(fds[0]);

    ASSERT_EQ(IntegrityOf(path), "ok") << "round " << round;
    engine::LogCapture log;
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(log.lines().empty()) << savetest::AllLines(log);

    // Every reported save is there, whole: each slot holds the last record reported for it, or
    // the one that was being saved when the writer died.
    int counter = store->LoadInt("counter", -1);
    ASSERT_GE(counter, lastAcked) << "round " << round;
    ASSERT_LE(counter, lastAcked + 1) << "round " << round;
    for (int k = std::max(0, lastAcked - kSlots + 1); k <= lastAcked; ++k) {
      std::optional<KeyValueStore::Stored> record = store->Get(SlotKey(k));
      ASSERT_TRUE(record) << SlotKey(k) << " in round " << round;
      int recordN = record->value.value("n", -1);
      ASSERT_TRUE(recordN == k || recordN == k + kSlots) << SlotKey(k) << ": " << recordN << " for " << k;
      ASSERT_TRUE(record->value == Record(recordN)) << "torn record " << recordN << " in round " << round;
    }
  }
  EXPECT_GE(lastAcked, rounds);
}

TEST(SaveDurability, AWriteThatRunsOutOfSpaceFailsAndKeepsTheOldValues) {
  savetest::TempDir dir;
  const std::filesystem::path path = dir / "save.db";
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SaveString("big", "old"));
    ASSERT_TRUE(store->SaveInt("small", 1));
  }

  // The file-size limit stands in for a full disk; only the child carries it.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    auto store = KeyValueStore::Open(path);
    if (!store) _exit(3);
    rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    engine::LogCapture log;
    bool saved = store->SaveString("big", std::string(2 * 1024 * 1024, 'x'));
    if (saved) _exit(4);
    if (!log.Contains("save 'big' failed")) _exit(5);
    if (store->LoadString("big") != "old" || store->LoadInt("small") != 1) _exit(6);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  engine::LogCapture log;
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store->LoadString("big"), "old");
  EXPECT_EQ(store->LoadInt("small"), 1);
}

}  // namespace
