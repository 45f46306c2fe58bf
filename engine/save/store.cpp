/*
 * Keeps values as rows of one SQLite table, each with a name, a type tag and JSON text. Open
 * connects, and on damage moves the file aside and connects once more; Connect checks the file
 * before it prepares the statements that later calls share. A typed save ends in Write; a typed
 * load goes through Read, the tag check and parsing, and gives the fallback when a step fails.
 * Each shared statement must be reset after use, and every one finalized before the connection
 * closes.
 */
#include "engine/save/store.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <sqlite3.h>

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

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

// Renames the file (and its write-ahead log) to the first free "<name>.damaged-<n>".
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = WithSuffix(path, ".damaged-" + std::to_string(n));
    // A number counts as taken when either the file or its log exists, so an old log does not end
    // up beside a newly moved file. With save.db.damaged-1 present, the next is save.db.damaged-2.
    if (!fs::exists(aside, ec) && !fs::exists(WithSuffix(aside, "-wal"), ec)) break;
  }
  fs::rename(path, aside, ec);
  if (ec) {
    LogError("save: cannot move damaged " + path.string() + " aside: " + ec.message());
    return std::nullopt;
  }
  // The log must follow its database under the matching name, or the fresh store at the old path
  // would find it there. The -shm file is an index of that log which SQLite can rebuild, so it is
  // removed.
  if (fs::exists(WithSuffix(path, "-wal"), ec)) fs::rename(WithSuffix(path, "-wal"), WithSuffix(aside, "-wal"), ec);
  fs::remove(WithSuffix(path, "-shm"), ec);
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
  std::string reason;
  OpenResult result = store->Connect(reason);
  if (result == OpenResult::Damaged) {
    // The connection is closed before the rename, and db_ is null again for the second Connect.
    // That attempt is the last: a result other than Ok, Damaged included, ends in nullptr.
    store->Disconnect();
    std::optional<std::filesystem::path> aside = MoveAside(path);
    if (!aside) return nullptr;
    LogWarning("save: " + path.string() + " is damaged (" + reason + "); moved to " +
               aside->string() + ", starting a fresh store");
    result = store->Connect(reason);
  }
  if (result != OpenResult::Ok) {
    store->Disconnect();
    LogError("save: cannot open " + path.string() + ": " + reason);
    return nullptr;
  }
  return store;
}

// The order matters: the file is checked before the table is created, and the table must exist
// before statements can be prepared. An early return may leave db_ open and some statements
// prepared; Open calls Disconnect before it retries or gives up.
KeyValueStore::OpenResult KeyValueStore::Connect(std::string& reason) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  };
  // In a sound file, an error from our own table statements means the layout is not ours.
  auto layoutFail = [&](int code) {
    // fail runs first to fill in the reason. CREATE TABLE IF NOT EXISTS accepts an entries table
    // with other columns, so a foreign layout shows up when a statement is prepared, for example
    // as a missing tag column. Errors such as a busy file keep the result fail gave.
    OpenResult result = fail(code);
    return (code & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : result;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The file may have been edited by hand: its schema gets no trust.
  rc = sqlite3_exec(db_, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // A file cut short inside a page can pass the structure check with zeros for its tail.
  std::string pageSize, verdict;
  rc = QueryText("PRAGMA page_size", pageSize);
  if (rc != SQLITE_OK) return fail(rc);
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path_, ec);
  uintmax_t page = 0;
  std::from_chars(pageSize.data(), pageSize.data() + pageSize.size(), page);
  // A new file of 0 bytes passes. With pages of 4096 bytes, 12288 passes as three pages, while
  // 10000 leaves 1808 over and counts as damaged. When the size or the page size cannot be read,
  // the test is skipped.
  if (!ec && page > 0 && size % page != 0) {
    reason = "file size is not a whole number of pages";
    return OpenResult::Damaged;
  }
  rc = QueryText("PRAGMA quick_check", verdict);
  if (rc != SQLITE_OK) return fail(rc);
  if (verdict != "ok") {
    reason = "integrity check: " + verdict;
    return OpenResult::Damaged;
  }

  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return layoutFail(rc);

  // The upsert changes an existing row in place and keeps its id, so Keys still lists an
  // overwritten key at its first position. A key deleted and saved again goes to the end.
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

  // Only a file found sound is switched to the write-ahead log, so a damaged one is set
  // aside as it was found.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return OpenResult::Ok;
}

int KeyValueStore::QueryText(const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  Statement s(raw);
  rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = ColumnText(s.get(), 0);
  return SQLITE_OK;
}

void KeyValueStore::Disconnect() {
  // Statements go first, as sqlite3_close refuses a connection that still has one unfinalized. A
  // second call finds null pointers and does nothing, so the destructor may follow an explicit
  // Disconnect.
  for (Statement* s : {&upsert_, &select_, &exists_, &remove_, &keys_, &clear_}) s->reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void KeyValueStore::LogFailure(std::string_view operation, std::string_view key) const {
  std::string line = "save: " + std::string(operation);
  if (!key.empty()) line += " " + Quoted(key);
  LogError(line + " failed in " + path_.string() + ": " + sqlite3_errmsg(db_));
}

bool KeyValueStore::Write(std::string_view key, std::string_view tag, std::string_view text) {
  sqlite3_stmt* s = upsert_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  BindText(s, 2, tag);
  BindText(s, 3, text);
  if (sqlite3_step(s) != SQLITE_DONE) {
    LogFailure("save", key);
    return false;
  }
  return true;
}

bool KeyValueStore::Save(std::string_view key, std::string_view tag,
                         const nlohmann::ordered_json& value) {
  std::string text;
  // dump throws on strings that are not valid UTF-8; the save is then refused before the database
  // is touched.
  try {
    text = value.dump();
  } catch (const nlohmann::json::exception& e) {
    LogError("save: save " + Quoted(key) + " refused: " + e.what());
    return false;
  }
  return Write(key, tag, text);
}

std::optional<KeyValueStore::Row> KeyValueStore::Read(std::string_view key) const {
  sqlite3_stmt* s = select_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  int rc = sqlite3_step(s);
  // The Row copies both columns before ResetOnExit runs, since the reset invalidates the column
  // pointers. An absent key ends in SQLITE_DONE and is not logged.
  if (rc == SQLITE_ROW) return Row{ColumnText(s, 0), ColumnText(s, 1)};
  if (rc != SQLITE_DONE) LogFailure("read", key);
  return std::nullopt;
}

std::optional<KeyValueStore::Stored> KeyValueStore::Get(std::string_view key) const {
  std::optional<Row> row = Read(key);
  if (!row) return std::nullopt;
  std::optional<nlohmann::ordered_json> value = ParseValue(key, row->text);
  if (!value) return std::nullopt;
  return Stored{std::move(row->tag), std::move(*value)};
}

bool KeyValueStore::Has(std::string_view key) const {
  sqlite3_stmt* s = exists_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("has", key);
  return rc == SQLITE_ROW;
}

bool KeyValueStore::Delete(std::string_view key) {
  sqlite3_stmt* s = remove_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_DONE) {
    LogFailure("delete", key);
    return false;
  }
  return sqlite3_changes(db_) > 0;
}

std::vector<std::string> KeyValueStore::Keys() const {
  sqlite3_stmt* s = keys_.get();
  ResetOnExit reset{s};
  std::vector<std::string> keys;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) keys.push_back(ColumnText(s, 0));
  if (rc != SQLITE_DONE) {
    LogFailure("list keys", {});
    return {};
  }
  return keys;
}

bool KeyValueStore::DeleteAll() {
  sqlite3_stmt* s = clear_.get();
  ResetOnExit reset{s};
  if (sqlite3_step(s) != SQLITE_DONE) {
    LogFailure("delete all", {});
    return false;
  }
  return true;
}

bool KeyValueStore::Checkpoint() {
  // Passive mode waits for no reader or writer, so it can succeed with part of the log still
  // unfolded; that part remains readable from the log.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
      SQLITE_OK) {
    LogFailure("checkpoint", {});
    return false;
  }
  return true;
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

bool KeyValueStore::SaveInt(std::string_view key, int32_t value) {
  return Save(key, IntTag, value);
}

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
