// A damaged save file on a player's machine: the game starts as on a first launch, on a fresh store
// it can save to, and the damaged file stays beside it as it was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "framework/save/StashloHelper.h"
#include "play_folder.h"

namespace {

namespace fs = std::filesystem;
using Keys = Constant::SaveDataConstant;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Poke(const fs::path& p, size_t offset, const std::string& bytes) {
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(std::streamoff(offset));
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
};

// The store the launches before left: one key, so its table is page 2 and its name index page 3.
const Damage kDamages[] = {
    {"a byte of the title", [](const fs::path& f) { Poke(f, 3, "!"); }},
    {"write version 3", [](const fs::path& f) { Poke(f, 18, "\3"); }},
    {"schema format 5", [](const fs::path& f) { Poke(f, 44, std::string("\0\0\0\5", 4)); }},
    {"four bytes of the table page", [](const fs::path& f) { Poke(f, 4096, "\xff\xff\xff\xff"); }},
    {"a table row its index disagrees with",
     [](const fs::path& f) {
       std::string bytes = Bytes(f);
       size_t at = bytes.find("LaunchGameCount", 4096);
       ASSERT_LT(at, 8192u);
       Poke(f, at, "LaunchGameCounu");
     }},
    {"a cut file", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
    {"random bytes",
     [](const fs::path& f) {
       std::string bytes;
       for (int i = 0; i < 12288; ++i) bytes += char((i * 7919 + 13) % 251);
       std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
     }},
    {"a folder in its place",
     [](const fs::path& f) {
       fs::remove(f);
       fs::create_directory(f);
       std::ofstream(f / "note") << "kept";
     }},
};

class SaveDamage : public PlayFolder {};

TEST_F(SaveDamage, TheGameStartsAsNewAndKeepsTheDamagedFileAside) {
  const fs::path file = save() / StashloHelper::kFileName;
  const fs::path aside = save() / (std::string(StashloHelper::kFileName) + ".damaged-1");
  for (const Damage& d : kDamages) {
    fs::remove_all(save());
    GuideRead();
    d.apply(file);
    const std::string damaged = fs::is_directory(file) ? Bytes(file / "note") : Bytes(file);

    GameRun run = Launch("--frames 200");
    EXPECT_EQ(run.code, 0) << d.name << "\n" << run.out;
    EXPECT_TRUE(InOrder(run.out, {"is damaged", "moved to " + aside.string(), "guide: 你好。"})) << d.name;
    EXPECT_EQ(Count(run.out, "is damaged"), 1u) << d.name;
    // Kept as it was found, and the fresh store counted this launch as the first.
    EXPECT_EQ(fs::is_directory(aside) ? Bytes(aside / "note") : Bytes(aside), damaged) << d.name;
    EXPECT_EQ(SaveStore(save()).save->Load<int>(Keys::LaunchGameCountKey), 1) << d.name;

    // The next launch finds the fresh store sound and goes on to the guide's second page.
    GameRun next = Launch("--frames 200");
    EXPECT_EQ(Count(next.out, "is damaged"), 0u) << d.name << "\n" << next.out;
    EXPECT_NE(next.out.find("guide: 你又回来了。"), std::string::npos) << d.name << "\n" << next.out;
  }
}

}  // namespace
