// Key-value save store: JSON values with a caller-chosen type tag, kept in one SQLite file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/datetime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Tags the typed conveniences write and expect.
  static constexpr std::string_view IntTag = "int";
  static constexpr std::string_view FloatTag = "float";
  static constexpr std::string_view BoolTag = "bool";
  static constexpr std::string_view StringTag = "string";
  static constexpr std::string_view DateTag = "date";

  struct Stored {
    std::string tag;
    nlohmann::ordered_json value;
  };

  // Opens or creates the file (and its folder). A damaged file, or one SQLite reads but cannot
  // write, is moved aside with its write-ahead log and a fresh store started; nothing when even
  // that fails (the reason is logged). A folder or file the player cannot write is not damage:
  // it is left as it is, and writes fail.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& path);

  // Only Open can make the token, so a store always comes connected.
  class Token {
    friend class KeyValueStore;
    explicit Token() = default;
  };
  KeyValueStore(Token, std::filesystem::path path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Each write is one transaction, on disk when it returns; false (and a log line) on failure.
  // A statement that finds the file damaged during the run sets it aside as Open does and runs
  // once more on the fresh store. A value holding a number that is not finite is refused.
  bool Save(std::string_view key, std::string_view tag, const nlohmann::ordered_json& value);
  // Nothing when absent, unreadable, or not valid JSON (the last two are logged).
  std::optional<Stored> Get(std::string_view key) const;
  // Whether a row exists, even one whose value no longer reads.
  bool Has(std::string_view key) const;
  // True only when the key existed and is now gone.
  bool Delete(std::string_view key);
  // Keys in the order they were first saved.
  std::vector<std::string> Keys() const;
  bool DeleteAll();
  // Folds the write-ahead log into the main file.
  bool Checkpoint();

  // Typed values. A read of a key stored under another tag, or holding a damaged value,
  // logs one line and gives the default; an absent key gives the default quietly.
  bool SaveInt(std::string_view key, int32_t value);
  int32_t LoadInt(std::string_view key, int32_t fallback = 0) const;
  // Finite floats only, written in their shortest round-trip form.
  bool SaveFloat(std::string_view key, float value);
  float LoadFloat(std::string_view key, float fallback = 0) const;
  bool SaveBool(std::string_view key, bool value);
  bool LoadBool(std::string_view key, bool fallback = false) const;
  bool SaveString(std::string_view key, std::string_view value);
  std::string LoadString(std::string_view key, std::string_view fallback = {}) const;
  // Stored as the text "MM/dd/yyyy HH:mm:ss"; an invalid date is refused.
  bool SaveDate(std::string_view key, const DateTime& value);
  DateTime LoadDate(std::string_view key, const DateTime& fallback = {}) const;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  struct Row {
    std::string tag;
    std::string text;
  };
  enum class OpenResult { Ok, Damaged, Failed };

  // The connection is mutable: a read that finds the file damaged replaces it with a fresh one.
  OpenResult Connect(std::string& reason) const;
  // `keepLog` leaves a write-ahead log unmerged, so a damaged file is set aside as it was found.
  void Disconnect(bool keepLog = false) const;
  // Connects, setting a damaged file aside first; false (logged) when no store could be opened.
  bool Establish() const;
  // Moves the damaged file aside and connects to a fresh store in its place.
  bool StartFresh(std::string_view reason) const;
  // Runs `attempt` (bind, step, reset: an SQLite result code) on a connected store; when the
  // step answers damage, starts a fresh store and runs it once more there.
  template <class Attempt>
  int Run(std::string_view operation, std::string_view key, Attempt&& attempt) const;
  // First column of the first row of a query, as text; an SQLite result code.
  int QueryText(const char* sql, std::string& out) const;
  bool Write(std::string_view key, std::string_view tag, std::string_view text);
  // Nothing when absent or on error (logged).
  std::optional<Row> Read(std::string_view key) const;
  // The row when it holds `tag`; otherwise logs a mismatch and gives nothing.
  std::optional<Row> ReadTagged(std::string_view key, std::string_view tag) const;
  std::optional<nlohmann::ordered_json> ReadTaggedJson(std::string_view key, std::string_view tag) const;
  void LogFailure(std::string_view operation, std::string_view key) const;

  std::filesystem::path path_;
  mutable sqlite3* db_ = nullptr;
  mutable Statement upsert_, select_, exists_, remove_, keys_, clear_;
};

}  // namespace engine
