// The board in a PostgreSQL database, which several board processes on as many machines share:
// each keeps a few connections, and nothing of its own but what a request is doing. Replays
// waiting for verification are taken with FOR UPDATE SKIP LOCKED, so that the workers of every
// process share the queue without waiting on each other.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/store.h"
#include "board/store_common.h"

namespace board {
namespace {

constexpr char kSchema[] = R"(
SELECT pg_advisory_xact_lock(7215);
CREATE TABLE IF NOT EXISTS replays (
  id BIGSERIAL PRIMARY KEY,
  hash TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  bytes BYTEA NOT NULL,
  received BIGINT NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  http_status INTEGER,
  reason TEXT,
  lease_owner TEXT,
  lease_until BIGINT
);
CREATE INDEX IF NOT EXISTS replays_waiting ON replays (id) WHERE status = 0;
CREATE TABLE IF NOT EXISTS runs (
  id BIGSERIAL PRIMARY KEY,
  replay_id BIGINT NOT NULL REFERENCES replays (id),
  ordinal INTEGER NOT NULL,
  name TEXT NOT NULL,
  souls INTEGER NOT NULL,
  frames INTEGER NOT NULL,
  date BIGINT NOT NULL,
  UNIQUE (replay_id, ordinal)
);
CREATE INDEX IF NOT EXISTS runs_best ON runs (souls DESC, date, id);
)";

// A query's result, cleared when it goes.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  bool Good() const {
    const ExecStatusType status = PQresultStatus(result_);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  int Rows() const { return PQntuples(result_); }
  bool Null(int row, int column) const { return PQgetisnull(result_, row, column); }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  std::int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10); }
  // A bytea column, as PostgreSQL writes it in text.
  std::vector<std::uint8_t> Bytes(int row, int column) const {
    std::size_t length = 0;
    unsigned char* data =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
    if (!data) throw std::runtime_error("PostgreSQL: out of memory");
    std::vector<std::uint8_t> bytes(data, data + length);
    PQfreemem(data);
    return bytes;
  }

 private:
  PGresult* result_;
};

// A parameter: text, or bytes sent as they are.
struct Param {
  Param(const std::string& text) : value(text) {}
  Param(std::int64_t number) : value(std::to_string(number)) {}
  Param(int number) : value(std::to_string(number)) {}
  Param(const std::vector<std::uint8_t>& bytes) : value(bytes.begin(), bytes.end()), binary(true) {}
  std::string value;
  bool binary = false;
};

class Connection {
 public:
  explicit Connection(const std::string& address) : connection_(PQconnectdb(address.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      const std::string why = PQerrorMessage(connection_);
      PQfinish(connection_);
      throw std::runtime_error("cannot connect to PostgreSQL: " + why);
    }
    Execute("SET client_min_messages = warning");
  }
  ~Connection() { PQfinish(connection_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A connection lost (the server restarted) is made again before it is used.
  void Revive() {
    if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
  }

  void Execute(const char* sql) { Checked(PQexec(connection_, sql)); }

  Result Query(const char* sql, const std::vector<Param>& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& param : params) {
      values.push_back(param.value.data());
      lengths.push_back(static_cast<int>(param.value.size()));
      formats.push_back(param.binary ? 1 : 0);
    }
    return Checked(PQexecParams(connection_, sql, static_cast<int>(params.size()), nullptr, values.data(),
                                lengths.data(), formats.data(), 0));
  }

 private:
  Result Checked(PGresult* raw) {
    Result result(raw);
    if (!result.Good()) {
      std::string why = raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_);
      while (!why.empty() && why.back() == '\n') why.pop_back();
      throw std::runtime_error("PostgreSQL: " + why);
    }
    return result;
  }

  PGconn* connection_;
};

// The process's connections, each lent to one call at a time.
class Pool {
 public:
  Pool(const std::string& address, int most) : address_(address), most_(most) {}

  class Lent {
   public:
    Lent(Pool& pool, std::unique_ptr<Connection> connection) : pool_(pool), connection_(std::move(connection)) {}
    ~Lent() { pool_.Return(std::move(connection_)); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    Connection* operator->() { return connection_.get(); }
    // A transaction that goes wrong leaves the connection as it was before it.
    void Rollback() {
      try {
        connection_->Execute("ROLLBACK");
      } catch (const std::exception&) {
        connection_.reset();  // a connection in an unknown state is closed, not lent again
      }
    }

   private:
    Pool& pool_;
    std::unique_ptr<Connection> connection_;
  };

  std::unique_ptr<Lent> Borrow() {
    std::unique_lock<std::mutex> hold(mutex_);
    returned_.wait(hold, [this] { return !idle_.empty() || open_ < most_; });
    std::unique_ptr<Connection> connection;
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      ++open_;
      hold.unlock();
      try {
        connection = std::make_unique<Connection>(address_);
      } catch (...) {
        std::lock_guard<std::mutex> again(mutex_);
        --open_;
        returned_.notify_one();
        throw;
      }
    }
    connection->Revive();
    return std::make_unique<Lent>(*this, std::move(connection));
  }

 private:
  void Return(std::unique_ptr<Connection> connection) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (connection) {
      idle_.push_back(std::move(connection));
    } else {
      --open_;
    }
    returned_.notify_one();
  }

  const std::string address_;
  const int most_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;
};

Run RunOf(const Result& result, int row, std::int64_t rank) {
  return {result.Int(row, 0),
          result.Text(row, 1),
          static_cast<int>(result.Int(row, 2)),
          static_cast<int>(result.Int(row, 3)),
          result.Int(row, 4),
          rank};
}

class PostgresStore : public Store {
 public:
  PostgresStore(const std::string& address, int connections) : pool_(address, connections) {
    auto db = pool_.Borrow();
    (*db)->Execute("BEGIN");
    try {
      (*db)->Execute(kSchema);
      (*db)->Execute("COMMIT");
    } catch (...) {
      db->Rollback();
      throw;
    }
  }

  std::pair<std::int64_t, bool> Submit(const std::string& hash, const std::string& name,
                                       const std::vector<std::uint8_t>& bytes, std::int64_t now_ms) override {
    auto db = pool_.Borrow();
    Result inserted = (*db)->Query(
        "INSERT INTO replays (hash, name, bytes, received) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (hash) DO NOTHING RETURNING id",
        {hash, name, bytes, now_ms});
    if (inserted.Rows() == 1) return {inserted.Int(0, 0), true};
    Result found = (*db)->Query("SELECT id FROM replays WHERE hash = $1", {hash});
    if (found.Rows() != 1) throw std::runtime_error("PostgreSQL: a replay kept is not found");
    return {found.Int(0, 0), false};
  }

  std::optional<Claim> ClaimWaiting(std::optional<std::int64_t> id, const std::string& owner, std::int64_t now_ms,
                                    std::int64_t lease_until_ms) override {
    auto db = pool_.Borrow();
    Result claimed = (*db)->Query(
        "UPDATE replays SET lease_owner = $1, lease_until = $2 WHERE id = ("
        "SELECT id FROM replays WHERE status = 0 AND (lease_until IS NULL OR lease_until < $3) "
        "AND ($4 = 0 OR id = $4) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING id, bytes",
        {owner, lease_until_ms, now_ms, id.value_or(0)});
    if (claimed.Rows() != 1) return std::nullopt;
    return Claim{claimed.Int(0, 0), claimed.Bytes(0, 1)};
  }

  void Accept(std::int64_t replay_id, const std::vector<RunResult>& runs) override {
    auto db = pool_.Borrow();
    (*db)->Execute("BEGIN");
    try {
      Result marked = (*db)->Query(
          "UPDATE replays SET status = 1, lease_owner = NULL, lease_until = NULL "
          "WHERE id = $1 AND status = 0 RETURNING name, received",
          {replay_id});
      if (marked.Rows() == 1) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
          (*db)->Query(
              "INSERT INTO runs (replay_id, ordinal, name, souls, frames, date) VALUES ($1, $2, $3, $4, $5, $6)",
              {replay_id, static_cast<std::int64_t>(i), marked.Text(0, 0), runs[i].souls, runs[i].frames,
               marked.Int(0, 1)});
        }
      }
      (*db)->Execute("COMMIT");
    } catch (...) {
      db->Rollback();
      throw;
    }
  }

  void Refuse(std::int64_t replay_id, int http_status, const std::string& reason) override {
    auto db = pool_.Borrow();
    (*db)->Query(
        "UPDATE replays SET status = 2, http_status = $1, reason = $2, lease_owner = NULL, lease_until = NULL "
        "WHERE id = $3 AND status = 0",
        {http_status, reason, replay_id});
  }

  void Release(std::int64_t replay_id) override {
    auto db = pool_.Borrow();
    (*db)->Query("UPDATE replays SET lease_owner = NULL, lease_until = NULL WHERE id = $1 AND status = 0", {replay_id});
  }

  std::vector<std::string> LeaseOwners() override {
    auto db = pool_.Borrow();
    Result owners =
        (*db)->Query("SELECT DISTINCT lease_owner FROM replays WHERE status = 0 AND lease_owner IS NOT NULL", {});
    std::vector<std::string> result;
    for (int i = 0; i < owners.Rows(); ++i) result.push_back(owners.Text(i, 0));
    return result;
  }

  void ReleaseLeasesOf(const std::string& owner) override {
    auto db = pool_.Borrow();
    (*db)->Query("UPDATE replays SET lease_owner = NULL, lease_until = NULL WHERE status = 0 AND lease_owner = $1",
                 {owner});
  }

  std::optional<Outcome> OutcomeOf(std::int64_t replay_id) override {
    auto db = pool_.Borrow();
    Result replay = (*db)->Query("SELECT status, http_status, reason FROM replays WHERE id = $1", {replay_id});
    if (replay.Rows() != 1) return std::nullopt;
    Outcome outcome;
    outcome.status = static_cast<Status>(replay.Int(0, 0));
    outcome.http_status = replay.Null(0, 1) ? 0 : static_cast<int>(replay.Int(0, 1));
    outcome.reason = replay.Text(0, 2);
    if (outcome.status != Status::kVerified) return outcome;
    Result runs = (*db)->Query(
        "SELECT r.id, r.name, r.souls, r.frames, r.date, (SELECT COUNT(*) FROM runs b WHERE "
        "b.souls > r.souls OR (b.souls = r.souls AND (b.date < r.date OR (b.date = r.date AND b.id < r.id)))) "
        "FROM runs r WHERE r.replay_id = $1 ORDER BY r.ordinal",
        {replay_id});
    for (int i = 0; i < runs.Rows(); ++i) outcome.runs.push_back(RunOf(runs, i, runs.Int(i, 5) + 1));
    return outcome;
  }

  std::vector<Run> Best(int limit, int offset) override {
    auto db = pool_.Borrow();
    Result best =
        (*db)->Query("SELECT id, name, souls, frames, date FROM runs ORDER BY souls DESC, date, id LIMIT $1 OFFSET $2",
                     {limit, offset});
    std::vector<Run> result;
    for (int i = 0; i < best.Rows(); ++i) result.push_back(RunOf(best, i, offset + i + 1));
    return result;
  }

  std::int64_t RunCount() override {
    auto db = pool_.Borrow();
    return (*db)->Query("SELECT COUNT(*) FROM runs", {}).Int(0, 0);
  }

  std::optional<std::vector<std::uint8_t>> ReplayOfRun(std::int64_t run_id) override {
    auto db = pool_.Borrow();
    Result replay =
        (*db)->Query("SELECT p.bytes FROM runs r JOIN replays p ON p.id = r.replay_id WHERE r.id = $1", {run_id});
    if (replay.Rows() != 1) return std::nullopt;
    return replay.Bytes(0, 0);
  }

 private:
  Pool pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections) {
  return std::make_unique<PostgresStore>(address, connections);
}

}  // namespace board
