// The board in a SQLite file: one connection a process, its calls taken in turn; the file in
// write-ahead-log mode with every commit synced, so that a process killed at any moment leaves
// every committed replay and run whole. Several processes may share the file on one machine.
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "board/store.h"
#include "board/store_common.h"

namespace board {
namespace {

constexpr int kBusyMilliseconds = 30000;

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

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, i, value));
    return *this;
  }
  Statement& Bind(int i, const std::string& text) {
    Check(sqlite3_bind_text(statement_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int i, const std::vector<std::uint8_t>& bytes) {
    Check(sqlite3_bind_blob(statement_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // Whether a row came.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) Fail();
    return false;
  }
  std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : "";
  }
  std::vector<std::uint8_t> Blob(int column) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(statement_, column))
                : std::vector<std::uint8_t>();
  }
  bool Null(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) Fail();
  }
  [[noreturn]] void Fail() { throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open the SQLite file " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = FULL");
    Execute("PRAGMA foreign_keys = ON");
    Execute("BEGIN IMMEDIATE");
    Execute(kSchema);
    Execute("COMMIT");
  }
  ~SqliteStore() override { sqlite3_close(db_); }

  std::pair<std::int64_t, bool> Submit(const std::string& hash, const std::string& name,
                                       const std::vector<std::uint8_t>& bytes, std::int64_t now_ms) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement insert(db_,
                     "INSERT INTO replays (hash, name, bytes, received) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT (hash) DO NOTHING RETURNING id");
    if (insert.Bind(1, hash).Bind(2, name).Bind(3, bytes).Bind(4, now_ms).Step()) return {insert.Int(0), true};
    Statement find(db_, "SELECT id FROM replays WHERE hash = ?");
    if (!find.Bind(1, hash).Step()) throw std::runtime_error("SQLite: a replay kept is not found");
    return {find.Int(0), false};
  }

  std::optional<Claim> ClaimWaiting(std::optional<std::int64_t> id, const std::string& owner, std::int64_t now_ms,
                                    std::int64_t lease_until_ms) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement claim(db_,
                    "UPDATE replays SET lease_owner = ?, lease_until = ? WHERE id = ("
                    "SELECT id FROM replays WHERE status = 0 AND (lease_until IS NULL OR lease_until < ?) "
                    "AND (? = 0 OR id = ?) ORDER BY id LIMIT 1) RETURNING id, bytes");
    const std::int64_t wanted = id.value_or(0);
    if (!claim.Bind(1, owner).Bind(2, lease_until_ms).Bind(3, now_ms).Bind(4, wanted).Bind(5, wanted).Step()) {
      return std::nullopt;
    }
    return Claim{claim.Int(0), claim.Blob(1)};
  }

  void Accept(std::int64_t replay_id, const std::vector<RunResult>& runs) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Transaction transaction(*this);
    Statement mark(db_,
                   "UPDATE replays SET status = 1, lease_owner = NULL, lease_until = NULL "
                   "WHERE id = ? AND status = 0 RETURNING name, received");
    if (!mark.Bind(1, replay_id).Step()) return;
    const std::string name = mark.Text(0);
    const std::int64_t received = mark.Int(1);
    while (mark.Step()) {
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      Statement insert(db_,
                       "INSERT INTO runs (replay_id, ordinal, name, souls, frames, date) VALUES (?, ?, ?, ?, ?, ?)");
      insert.Bind(1, replay_id).Bind(2, static_cast<std::int64_t>(i)).Bind(3, name).Bind(4, runs[i].souls);
      insert.Bind(5, runs[i].frames).Bind(6, received).Step();
    }
    transaction.Commit();
  }

  void Refuse(std::int64_t replay_id, int http_status, const std::string& reason) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement mark(db_,
                   "UPDATE replays SET status = 2, http_status = ?, reason = ?, lease_owner = NULL, "
                   "lease_until = NULL WHERE id = ? AND status = 0");
    mark.Bind(1, http_status).Bind(2, reason).Bind(3, replay_id).Step();
  }

  void Release(std::int64_t replay_id) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement free(db_, "UPDATE replays SET lease_owner = NULL, lease_until = NULL WHERE id = ? AND status = 0");
    free.Bind(1, replay_id).Step();
  }

  std::vector<std::string> LeaseOwners() override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement owners(db_, "SELECT DISTINCT lease_owner FROM replays WHERE status = 0 AND lease_owner IS NOT NULL");
    std::vector<std::string> result;
    while (owners.Step()) result.push_back(owners.Text(0));
    return result;
  }

  void ReleaseLeasesOf(const std::string& owner) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement free(db_,
                   "UPDATE replays SET lease_owner = NULL, lease_until = NULL WHERE status = 0 AND lease_owner = ?");
    free.Bind(1, owner).Step();
  }

  std::optional<Outcome> OutcomeOf(std::int64_t replay_id) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement replay(db_, "SELECT status, http_status, reason FROM replays WHERE id = ?");
    if (!replay.Bind(1, replay_id).Step()) return std::nullopt;
    Outcome outcome;
    outcome.status = static_cast<Status>(replay.Int(0));
    outcome.http_status = replay.Null(1) ? 0 : static_cast<int>(replay.Int(1));
    outcome.reason = replay.Text(2);
    if (outcome.status != Status::kVerified) return outcome;
    Statement runs(
        db_,
        "SELECT r.id, r.name, r.souls, r.frames, r.date, (SELECT COUNT(*) FROM runs b WHERE "
        "b.souls > r.souls OR (b.souls = r.souls AND (b.date < r.date OR (b.date = r.date AND b.id < r.id)))) "
        "FROM runs r WHERE r.replay_id = ? ORDER BY r.ordinal");
    runs.Bind(1, replay_id);
    while (runs.Step()) {
      outcome.runs.push_back({runs.Int(0), runs.Text(1), static_cast<int>(runs.Int(2)), static_cast<int>(runs.Int(3)),
                              runs.Int(4), runs.Int(5) + 1});
    }
    return outcome;
  }

  std::vector<Run> Best(int limit, int offset) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement best(db_,
                   "SELECT id, name, souls, frames, date FROM runs ORDER BY souls DESC, date, id LIMIT ? OFFSET ?");
    best.Bind(1, limit).Bind(2, offset);
    std::vector<Run> result;
    while (best.Step()) {
      result.push_back({best.Int(0), best.Text(1), static_cast<int>(best.Int(2)), static_cast<int>(best.Int(3)),
                        best.Int(4), offset + static_cast<std::int64_t>(result.size()) + 1});
    }
    return result;
  }

  std::int64_t RunCount() override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement count(db_, "SELECT COUNT(*) FROM runs");
    count.Step();
    return count.Int(0);
  }

  std::optional<std::vector<std::uint8_t>> ReplayOfRun(std::int64_t run_id) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Statement replay(db_, "SELECT p.bytes FROM runs r JOIN replays p ON p.id = r.replay_id WHERE r.id = ?");
    if (!replay.Bind(1, run_id).Step()) return std::nullopt;
    return replay.Blob(0);
  }

 private:
  // BEGIN IMMEDIATE … COMMIT, rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteStore& store) : store_(store) { store_.Execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
      if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      store_.Execute("COMMIT");
      done_ = true;
    }

   private:
    SqliteStore& store_;
    bool done_ = false;
  };

  void Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw std::runtime_error("SQLite: " + why);
    }
  }

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace board
