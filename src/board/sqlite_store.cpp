// The board in a SQLite file: one connection a process, its calls taken in turn; the file in
// write-ahead-log mode with every commit synced, so that a process killed at any moment leaves
// every committed replay and run whole. Several processes may share the file on one machine. The
// store's statements are sql_store.cpp's.
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "board/sql_store.h"
#include "board/store_common.h"

namespace board {
namespace {

constexpr int kBusyMilliseconds = 30000;

void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw std::runtime_error("SQLite: " + why);
  }
}

constexpr char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS replays (
  id INTEGER PRIMARY KEY,
  hash TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  bytes BLOB NOT NULL,
  received INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  http_status INTEGER,
  reason TEXT,
  lease_owner TEXT,
  lease_until INTEGER
);
CREATE INDEX IF NOT EXISTS replays_waiting ON replays (id) WHERE status = 0;
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY,
  replay_id INTEGER NOT NULL REFERENCES replays (id),
  ordinal INTEGER NOT NULL,
  name TEXT NOT NULL,
  souls INTEGER NOT NULL,
  frames INTEGER NOT NULL,
  date INTEGER NOT NULL,
  UNIQUE (replay_id, ordinal)
);
CREATE INDEX IF NOT EXISTS runs_best ON runs (souls DESC, date, id);
)";

// The store's one connection, lent to one call at a time.
class SqliteConnection : public Connection {
 public:
  SqliteConnection(sqlite3* db, std::mutex& mutex) : db_(db), hold_(mutex) {}

  // Each statement runs to its end at once, its rows kept: none stays open behind a commit.
  Table Query(const std::string& sql, const std::vector<Param>& params) override {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) Fail();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = sqlite3_bind_parameter_index(raw, ("$" + std::to_string(i + 1)).c_str());
      if (at == 0) continue;  // not used by the statement
      const Param& param = params[i];
      int result = SQLITE_OK;
      switch (param.kind) {
        case Param::kNumber: result = sqlite3_bind_int64(raw, at, param.number); break;
        case Param::kText:
          result =
              sqlite3_bind_text(raw, at, param.value.data(), static_cast<int>(param.value.size()), SQLITE_TRANSIENT);
          break;
        case Param::kBytes:
          result =
              sqlite3_bind_blob(raw, at, param.value.data(), static_cast<int>(param.value.size()), SQLITE_TRANSIENT);
          break;
      }
      if (result != SQLITE_OK) Fail();
    }
    Table table;
    for (int result = sqlite3_step(raw); result != SQLITE_DONE; result = sqlite3_step(raw)) {
      if (result != SQLITE_ROW) Fail();
      std::vector<Table::Cell> row;
      for (int column = 0; column < sqlite3_column_count(raw); ++column) {
        const int type = sqlite3_column_type(raw, column);  // before the value is read as text
        if (type == SQLITE_NULL) {
          row.emplace_back();
          continue;
        }
        const void* data = type == SQLITE_BLOB ? sqlite3_column_blob(raw, column) : sqlite3_column_text(raw, column);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(raw, column));
        row.emplace_back(data ? std::string(static_cast<const char*>(data), size) : std::string());
      }
      table.Add(std::move(row));
    }
    return table;
  }

  void Begin() override { Execute(db_, "BEGIN IMMEDIATE"); }
  void Commit() override { Execute(db_, "COMMIT"); }
  void Rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  [[noreturn]] void Fail() { throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_)); }

  sqlite3* db_;
  std::unique_lock<std::mutex> hold_;
};

class SqliteStore : public SqlStore {
 public:
  explicit SqliteStore(const std::string& path) : SqlStore(false) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open the SQLite file " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    Execute(db_, "PRAGMA journal_mode = WAL");
    Execute(db_, "PRAGMA synchronous = FULL");
    Execute(db_, "PRAGMA foreign_keys = ON");
    Execute(db_, "BEGIN IMMEDIATE");
    Execute(db_, kSchema);
    Execute(db_, "COMMIT");
  }
  ~SqliteStore() override { sqlite3_close(db_); }

 protected:
  std::unique_ptr<Connection> Borrow() override { return std::make_unique<SqliteConnection>(db_, mutex_); }

 private:
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace board
