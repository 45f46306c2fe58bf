#include "engine/save/store.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// Another process holding the write lock gets this long before a write gives up.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    "id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, tag TEXT NOT NULL, value TEXT NOT NULL)";

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// The text is fetched before its length, as SQLite may convert the column on the first call and
// the byte count must match the converted form. The count also keeps embedded zero bytes. A NULL
// column gives an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// Leaves a statement ready for its next use however the scope ends.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() {
    // A select stopped on a row keeps its read transaction open until it is reset. Reset leaves
    // the bound values in place, so they are cleared separately.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Hand-edited values are not trusted to be JSON.
std::optional<nlohmann::ordered_json> ParseValue(std::string_view key, const std::string& text) {
  auto value = nlohmann::ordered_json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    LogWarning("save: key " + Quoted(key) + " holds a value that is not valid JSON; read as absent");
    return std::nullopt;
  }
  return value;
}

void LogDamaged(std::string_view key, std::string_view tag) {
  LogWarning("save: key " + Quoted(key) + " holds a damaged " + std::string(tag) + " value");
}

bool IsDamage(int code) {
  // The low byte of an extended result code is its primary code: 779, a corrupt index, gives 779 &
  // 0xff = 11, which is SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures that say nothing about the file: they pass, and the next write may work. `code` is an
// extended code: a read-only log index or folder is the machine's, a read-only file format is not.
bool IsEnvironment(int code) {
  if ((code & 0xff) == SQLITE_READONLY) return code != SQLITE_READONLY;
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

// A dangling link or a folder counts as something in the way.
bool Present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// JSON text has no form for these: they would be written as null and the record read back as absent.
bool FindNonFinite(const nlohmann::ordered_json& v, std::string& path) {
  if (v.is_number_float()) return !std::isfinite(v.get<double>());
  if (v.is_object()) {
    for (const auto& member : v.items())
      if (FindNonFinite(member.value(), path)) {
        path.insert(0, "/" + member.key());
        return true;
      }
  } else if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i)
      if (FindNonFinite(v[i], path)) {
        path.insert(0, "/" + std::to_string(i));
        return true;
      }
  }
  return false;
}

// Renames the file and its write-ahead log to the first free "<name>.damaged-<n>", both or
// neither, and drops the log's index: a fresh store started beside an old log would take the
// log's pages for its own and discard the aside copy's latest saves.
std::optional<fs::path> MoveAside(const fs::path& path) {
  const fs::path wal = WithSuffix(path, "-wal");
  const fs::path shm = WithSuffix(path, "-shm");
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = WithSuffix(path, ".damaged-" + std::to_string(n));
    if (!Present(aside) && !Present(WithSuffix(aside, "-wal"))) break;
  }
  const bool hasMain = Present(path);
  const bool hasWal = Present(wal);
  std::error_code ec;
  auto undo = [&] {
    std::error_code back;
    if (hasMain) fs::rename(aside, path, back);
    if (back) LogError("save: cannot move " + aside.string() + " back: " + back.message());
  };
  if (hasMain) fs::rename(path, aside, ec);
  if (ec) {
    LogError("save: cannot move damaged " + path.string() + " aside: " + ec.message());
    return std::nullopt;
  }
  if (hasWal) fs::rename(wal, WithSuffix(aside, "-wal"), ec);
  if (ec) {
    LogError("save: cannot move the log " + wal.string() + " aside: " + ec.message());
    undo();
    return std::nullopt;
  }
  fs::remove(shm, ec);
  if (ec) {
    LogError("save: cannot remove " + shm.string() + ": " + ec.message());
    std::error_code back;
    if (hasWal) fs::rename(WithSuffix(aside, "-wal"), wal, back);
    undo();
    return std::nullopt;
  }
  return aside;
}

}  // namespace

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

KeyValueStore::KeyValueStore(Token, std::filesystem::path path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() { Disconnect(); }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    LogError("save: cannot create folder " + path.parent_path().string() + ": " + ec.message());
    return nullptr;
  }
  auto store = std::make_unique<KeyValueStore>(Token{}, path);
  if (!store->Establish()) return nullptr;
  return store;
}

bool KeyValueStore::Establish() const {
  std::string reason;
  OpenResult result;
  if (!Present(path_) && Present(WithSuffix(path_, "-wal"))) {
    result = OpenResult::Damaged;
    reason = "a write-ahead log was left without its store";
  } else {
    // A log index with neither file nor log is stale; SQLite would rebuild it, but a fresh store
    // starts with nothing of the old one beside it.
    std::error_code ec;
    if (!Present(path_)) std::filesystem::remove(WithSuffix(path_, "-shm"), ec);
    result = Connect(reason);
  }
  if (result == OpenResult::Damaged) return StartFresh(reason);
  if (result != OpenResult::Ok) {
    Disconnect();
    LogError("save: cannot open " + path_.string() + ": " + reason);
    return false;
  }
  return true;
}

bool KeyValueStore::StartFresh(std::string_view reason) const {
  Disconnect(/*keepLog=*/true);
  std::optional<std::filesystem::path> aside = MoveAside(path_);
  if (!aside) {
    LogError("save: " + path_.string() + " is damaged (" + std::string(reason) +
             ") and stays where it is; nothing can be saved");
    return false;
  }
  LogWarning("save: " + path_.string() + " is damaged (" + std::string(reason) + "); moved to " +
             aside->string() + ", starting a fresh store");
  std::string why;
  if (Connect(why) != OpenResult::Ok) {
    Disconnect();
    LogError("save: cannot open " + path_.string() + ": " + why);
    return false;
  }
  return true;
}

KeyValueStore::OpenResult KeyValueStore::Connect(std::string& reason) const {
  std::error_code ec;
  if (Present(path_) && !std::filesystem::is_regular_file(path_, ec)) {
    reason = "it is not a file";
    return OpenResult::Damaged;
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // A file the player may not write opens read-only: that is not damage, and nothing is moved.
  // Asked before the first read, which marks a file whose format forbids writing read-only too.
  const bool mayWrite = sqlite3_db_readonly(db_, "main") == 0;
  // In a sound file that we may write, an error of our own statements (an unsupported format, a
  // layout that is not ours, a format that forbids writing) means the file is not a store of ours.
  auto layoutFail = [&](int code) {
    OpenResult result = fail(code);
    int primary = code & 0xff;
    if (primary == SQLITE_ERROR) return OpenResult::Damaged;
    if (primary == SQLITE_READONLY && mayWrite && !IsEnvironment(sqlite3_extended_errcode(db_)))
      return OpenResult::Damaged;
    return result;
  };
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The file may have been edited by hand: its schema gets no trust.
  rc = sqlite3_exec(db_, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // A file cut short inside a page can pass the structure check with zeros for its tail.
  std::string pageSize, verdict;
  rc = QueryText("PRAGMA page_size", pageSize);
  if (rc != SQLITE_OK) return layoutFail(rc);
  uintmax_t size = std::filesystem::file_size(path_, ec);
  uintmax_t page = 0;
  std::from_chars(pageSize.data(), pageSize.data() + pageSize.size(), page);
  if (!ec && page > 0 && size % page != 0) {
    reason = "file size is not a whole number of pages";
    return OpenResult::Damaged;
  }
  // The full check, not the quick one: an index that disagrees with its table passes the quick
  // check, and every later write through that index would make it worse. A save file is small.
  rc = QueryText("PRAGMA integrity_check(1)", verdict);
  if (rc != SQLITE_OK) return layoutFail(rc);
  if (verdict != "ok") {
    reason = "integrity check: " + verdict;
    return OpenResult::Damaged;
  }

  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return layoutFail(rc);

  struct {
    Statement* target;
    const char* sql;
  } statements[] = {
      {&upsert_,
       "INSERT INTO entries (name, tag, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (name) DO UPDATE SET tag = excluded.tag, value = excluded.value"},
      {&select_, "SELECT tag, value FROM entries WHERE name = ?1"},
      {&exists_, "SELECT 1 FROM entries WHERE name = ?1"},
      {&remove_, "DELETE FROM entries WHERE name = ?1"},
      {&keys_, "SELECT name FROM entries ORDER BY id"},
      {&clear_, "DELETE FROM entries"},
  };
  for (auto& [target, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return layoutFail(rc);
    target->reset(raw);
  }

  // A file can read well and still refuse every write (a write version above 2, a trigger or
  // constraint of a layout that is not ours): one save, rolled back, shows it now rather than at
  // the player's first save. A busy lock or a full disk is not the file's fault.
  if (mayWrite) {
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_stmt* s = upsert_.get();
      BindText(s, 1, "");
      BindText(s, 2, "");
      BindText(s, 3, "null");
      rc = sqlite3_step(s);
      const int extended = sqlite3_extended_errcode(db_);
      std::string why = sqlite3_errmsg(db_);
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      if (rc != SQLITE_DONE && !IsEnvironment(extended)) {
        reason = "the file takes no write: " + why;
        return OpenResult::Damaged;
      }
    }
  }

  // Only a file found sound is switched to the write-ahead log, so a damaged one is set aside
  // as it was found. A file opened read-only keeps its mode: its saves still load.
  if (!mayWrite) return OpenResult::Ok;
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return OpenResult::Ok;
}

int KeyValueStore::QueryText(const char* sql, std::string& out) const {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  Statement s(raw);
  rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = ColumnText(s.get(), 0);
  return SQLITE_OK;
}

void KeyValueStore::Disconnect(bool keepLog) const {
  for (Statement* s : {&upsert_, &select_, &exists_, &remove_, &keys_, &clear_}) s->reset();
  if (db_ && keepLog) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

template <class Attempt>
int KeyValueStore::Run(std::string_view operation, std::string_view key, Attempt&& attempt) const {
  // A store whose fresh start failed tries again, so a folder made writable again is used.
  if (!db_ && !Establish()) {
    LogError("save: " + std::string(operation) + (key.empty() ? "" : " " + Quoted(key)) +
             " failed: no store is open at " + path_.string());
    return SQLITE_CANTOPEN;
  }
  int rc = attempt();
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
  LogFailure(operation, key);
  if (!IsDamage(rc)) return rc;
  std::string reason = sqlite3_errmsg(db_);
  if (!StartFresh(reason)) return rc;
  rc = attempt();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure(operation, key);
  return rc;
}

void KeyValueStore::LogFailure(std::string_view operation, std::string_view key) const {
  std::string line = "save: " + std::string(operation);
  if (!key.empty()) line += " " + Quoted(key);
  LogError(line + " failed in " + path_.string() + ": " + sqlite3_errmsg(db_));
}

bool KeyValueStore::Write(std::string_view key, std::string_view tag, std::string_view text) {
  int rc = Run("save", key, [&] {
    sqlite3_stmt* s = upsert_.get();
    ResetOnExit reset{s};
    BindText(s, 1, key);
    BindText(s, 2, tag);
    BindText(s, 3, text);
    return sqlite3_step(s);
  });
  return rc == SQLITE_DONE;
}

bool KeyValueStore::Save(std::string_view key, std::string_view tag, const nlohmann::ordered_json& value) {
  std::string where;
  if (FindNonFinite(value, where)) {
    LogError("save: save " + Quoted(key) + " refused: the number at " + (where.empty() ? "/" : where) +
             " is not finite");
    return false;
  }
  std::string text;
  try {
    text = value.dump();
  } catch (const nlohmann::json::exception& e) {
    LogError("save: save " + Quoted(key) + " refused: " + e.what());
    return false;
  }
  return Write(key, tag, text);
}

std::optional<KeyValueStore::Row> KeyValueStore::Read(std::string_view key) const {
  std::optional<Row> row;
  Run("read", key, [&] {
    sqlite3_stmt* s = select_.get();
    ResetOnExit reset{s};
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) row = Row{ColumnText(s, 0), ColumnText(s, 1)};
    return rc;
  });
  return row;
}

std::optional<KeyValueStore::Stored> KeyValueStore::Get(std::string_view key) const {
  std::optional<Row> row = Read(key);
  if (!row) return std::nullopt;
  std::optional<nlohmann::ordered_json> value = ParseValue(key, row->text);
  if (!value) return std::nullopt;
  return Stored{std::move(row->tag), std::move(*value)};
}

bool KeyValueStore::Has(std::string_view key) const {
  int rc = Run("has", key, [&] {
    sqlite3_stmt* s = exists_.get();
    ResetOnExit reset{s};
    BindText(s, 1, key);
    return sqlite3_step(s);
  });
  return rc == SQLITE_ROW;
}

bool KeyValueStore::Delete(std::string_view key) {
  int changes = 0;
  Run("delete", key, [&] {
    sqlite3_stmt* s = remove_.get();
    ResetOnExit reset{s};
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    changes = rc == SQLITE_DONE ? sqlite3_changes(db_) : 0;
    return rc;
  });
  return changes > 0;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  int rc = Run("list keys", {}, [&] {
    sqlite3_stmt* s = keys_.get();
    ResetOnExit reset{s};
    keys.clear();
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) keys.push_back(ColumnText(s, 0));
    return step;
  });
  if (rc != SQLITE_DONE) return {};
  return keys;
}

bool KeyValueStore::DeleteAll() {
  int rc = Run("delete all", {}, [&] {
    sqlite3_stmt* s = clear_.get();
    ResetOnExit reset{s};
    return sqlite3_step(s);
  });
  return rc == SQLITE_DONE;
}

bool KeyValueStore::Checkpoint() {
  int rc = Run("checkpoint", {}, [&] {
    int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return result == SQLITE_OK ? SQLITE_DONE : result;
  });
  return rc == SQLITE_DONE;
}

std::optional<KeyValueStore::Row> KeyValueStore::ReadTagged(std::string_view key,
                                                            std::string_view tag) const {
  std::optional<Row> row = Read(key);
  // A mismatch hides the row from typed loads but leaves it stored: Has still reports it and Get
  // can still return it.
  if (row && row->tag != tag) {
    LogWarning("save: key " + Quoted(key) + " holds " + Quoted(row->tag) + ", asked " + Quoted(tag));
    return std::nullopt;
  }
  return row;
}

std::optional<nlohmann::ordered_json> KeyValueStore::ReadTaggedJson(std::string_view key,
                                                                    std::string_view tag) const {
  std::optional<Row> row = ReadTagged(key, tag);
  if (!row) return std::nullopt;
  return ParseValue(key, row->text);
}

bool KeyValueStore::SaveInt(std::string_view key, int32_t value) { return Save(key, IntTag, value); }

int32_t KeyValueStore::LoadInt(std::string_view key, int32_t fallback) const {
  std::optional<nlohmann::ordered_json> v = ReadTaggedJson(key, IntTag);
  if (!v) return fallback;
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Unsigned JSON numbers may lie beyond int64; they only fit when they are small.
  if (v->is_number_unsigned()) {
    if (v->get<uint64_t>() <= uint64_t(hi)) return int32_t(v->get<uint64_t>());
  } else if (v->is_number_integer()) {
    int64_t n = v->get<int64_t>();
    if (n >= lo && n <= hi) return int32_t(n);
  }
  LogDamaged(key, IntTag);
  return fallback;
}

bool KeyValueStore::SaveFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    LogError("save: save " + Quoted(key) + " refused: the float is not finite");
    return false;
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Bypasses Save because the JSON type holds floats as double: 0.1f would come out as
  // 0.10000000149011612, where to_chars gives 0.1. The digits are valid JSON too, so Get can read
  // them.
  return Write(key, FloatTag, std::string_view(buffer, size_t(end - buffer)));
}

float KeyValueStore::LoadFloat(std::string_view key, float fallback) const {
  // Parsed from the stored digits straight to float: going through double could round twice.
  std::optional<Row> row = ReadTagged(key, FloatTag);
  if (!row) return fallback;
  const char* begin = row->text.data();
  const char* end = begin + row->text.size();
  float value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be one finite number: 1.5x stops early, 1e99 is out of float range, and
  // from_chars accepts inf, which the last test rejects.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
    LogDamaged(key, FloatTag);
    return fallback;
  }
  return value;
}

bool KeyValueStore::SaveBool(std::string_view key, bool value) { return Save(key, BoolTag, value); }

bool KeyValueStore::LoadBool(std::string_view key, bool fallback) const {
  std::optional<nlohmann::ordered_json> v = ReadTaggedJson(key, BoolTag);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    LogDamaged(key, BoolTag);
    return fallback;
  }
  return v->get<bool>();
}

bool KeyValueStore::SaveString(std::string_view key, std::string_view value) {
  return Save(key, StringTag, std::string(value));
}

std::string KeyValueStore::LoadString(std::string_view key, std::string_view fallback) const {
  std::optional<nlohmann::ordered_json> v = ReadTaggedJson(key, StringTag);
  if (!v) return std::string(fallback);
  if (!v->is_string()) {
    LogDamaged(key, StringTag);
    return std::string(fallback);
  }
  return v->get<std::string>();
}

bool KeyValueStore::SaveDate(std::string_view key, const DateTime& value) {
  if (!value.Valid()) {
    LogError("save: save " + Quoted(key) + " refused: " + value.Format() + " is not a valid date");
    return false;
  }
  return Save(key, DateTag, value.Format());
}

DateTime KeyValueStore::LoadDate(std::string_view key, const DateTime& fallback) const {
  std::optional<nlohmann::ordered_json> v = ReadTaggedJson(key, DateTag);
  if (!v) return fallback;
  std::optional<DateTime> date;
  // A value that is not a string leaves date empty, so it meets the same fallback as text that
  // Parse rejects.
  if (v->is_string()) date = DateTime::Parse(v->get_ref<const std::string&>());
  if (!date) {
    LogDamaged(key, DateTag);
    return fallback;
  }
  return *date;
}

}  // namespace engine
