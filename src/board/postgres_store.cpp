// The board in a PostgreSQL database, which several board processes on as many machines share:
// each keeps a few connections, and nothing of its own but what a request is doing. Replays
// waiting for verification are taken with FOR UPDATE SKIP LOCKED, so that the workers of every
// process share the queue without waiting on each other. The store's statements are
// sql_store.cpp's.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/sql_store.h"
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

// A statement's result, cleared when it goes.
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
  // Its rows, bytea columns (written in text as PostgreSQL writes them) as their bytes.
  Table ToTable() const {
    constexpr Oid kByteaType = 17;
    Table table;
    for (int row = 0; row < PQntuples(result_); ++row) {
      std::vector<Table::Cell> cells;
      for (int column = 0; column < PQnfields(result_); ++column) {
        if (PQgetisnull(result_, row, column)) {
          cells.emplace_back();
        } else if (PQftype(result_, column) == kByteaType) {
          std::size_t length = 0;
          unsigned char* data =
              PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
          if (!data) throw std::runtime_error("PostgreSQL: out of memory");
          cells.emplace_back(std::string(reinterpret_cast<const char*>(data), length));
          PQfreemem(data);
        } else {
          cells.emplace_back(std::string(PQgetvalue(result_, row, column),
                                         static_cast<std::size_t>(PQgetlength(result_, row, column))));
        }
      }
      table.Add(std::move(cells));
    }
    return table;
  }

 private:
  PGresult* result_;
};

class PgConnection {
 public:
  explicit PgConnection(const std::string& address) : connection_(PQconnectdb(address.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      const std::string why = PQerrorMessage(connection_);
      PQfinish(connection_);
      throw std::runtime_error("cannot connect to PostgreSQL: " + why);
    }
    Execute("SET client_min_messages = warning");
  }
  ~PgConnection() { PQfinish(connection_); }
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // A connection lost (the server restarted) is made again before it is used.
  void Revive() {
    if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
  }

  void Execute(const char* sql) { Checked(PQexec(connection_, sql)); }

  Result Query(const std::string& sql, const std::vector<Param>& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& param : params) {
      values.push_back(param.value.data());
      lengths.push_back(static_cast<int>(param.value.size()));
      formats.push_back(param.kind == Param::kBytes ? 1 : 0);
    }
    return Checked(PQexecParams(connection_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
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

  // A connection lent to one call, given back when it goes.
  class Lent : public Connection {
   public:
    Lent(Pool& pool, std::unique_ptr<PgConnection> connection) : pool_(pool), connection_(std::move(connection)) {}
    ~Lent() override { pool_.Return(std::move(connection_)); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

    Table Query(const std::string& sql, const std::vector<Param>& params) override {
      return connection_->Query(sql, params).ToTable();
    }
    void Execute(const char* sql) { connection_->Execute(sql); }
    void Begin() override { connection_->Execute("BEGIN"); }
    void Commit() override { connection_->Execute("COMMIT"); }
    // A transaction that goes wrong leaves the connection as it was before it.
    void Rollback() override {
      try {
        connection_->Execute("ROLLBACK");
      } catch (const std::exception&) {
        connection_.reset();  // a connection in an unknown state is closed, not lent again
      }
    }

   private:
    Pool& pool_;
    std::unique_ptr<PgConnection> connection_;
  };

  std::unique_ptr<Lent> Borrow() {
    std::unique_lock<std::mutex> hold(mutex_);
    returned_.wait(hold, [this] { return !idle_.empty() || open_ < most_; });
    std::unique_ptr<PgConnection> connection;
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      ++open_;
      hold.unlock();
      try {
        connection = std::make_unique<PgConnection>(address_);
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
  void Return(std::unique_ptr<PgConnection> connection) {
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
  std::vector<std::unique_ptr<PgConnection>> idle_;
  int open_ = 0;
};

class PostgresStore : public SqlStore {
 public:
  PostgresStore(const std::string& address, int connections) : SqlStore(true), pool_(address, connections) {
    const std::unique_ptr<Pool::Lent> db = pool_.Borrow();
    db->Begin();
    try {
      db->Execute(kSchema);
      db->Commit();
    } catch (...) {
      db->Rollback();
      throw;
    }
  }

 protected:
  std::unique_ptr<Connection> Borrow() override { return pool_.Borrow(); }

 private:
  Pool pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections) {
  return std::make_unique<PostgresStore>(address, connections);
}

}  // namespace board
