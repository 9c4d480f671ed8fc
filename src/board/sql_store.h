#pragma once
// The board's store written once in SQL, for the two databases that run it: SQLite and
// PostgreSQL speak the same statements here (parameters written $1, $2…), hand back their rows
// as a table of values, and differ only in how a connection is had and a transaction begun, and
// in whether a waiting replay can be taken past those another process holds (FOR UPDATE SKIP
// LOCKED, PostgreSQL's).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/store.h"

namespace board {

// A parameter of a statement: text, a number or bytes.
struct Param {
  enum Kind { kText, kNumber, kBytes };
  Param(const std::string& text) : kind(kText), value(text) {}
  Param(std::int64_t number) : kind(kNumber), value(std::to_string(number)), number(number) {}
  Param(int number) : Param(static_cast<std::int64_t>(number)) {}
  Param(const std::vector<std::uint8_t>& bytes) : kind(kBytes), value(bytes.begin(), bytes.end()) {}
  Kind kind;
  std::string value;  // the text, the number written out, or the bytes
  std::int64_t number = 0;
};

// The rows a statement handed back, every value as its bytes (a number written out); no value
// for NULL.
class Table {
 public:
  using Cell = std::optional<std::string>;
  void Add(std::vector<Cell> row) { rows_.push_back(std::move(row)); }
  std::size_t Rows() const { return rows_.size(); }
  bool Null(std::size_t row, int column) const { return !rows_.at(row).at(column); }
  std::string Text(std::size_t row, int column) const;
  std::int64_t Int(std::size_t row, int column) const;
  std::vector<std::uint8_t> Bytes(std::size_t row, int column) const;

 private:
  std::vector<std::vector<Cell>> rows_;
};

// A connection lent to one call of the store, given back when it goes. A statement failing
// throws std::runtime_error saying why.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual Table Query(const std::string& sql, const std::vector<Param>& params) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;  // never throws: a connection it fails on is not lent again
};

class SqlStore : public Store {
 public:
  std::pair<std::int64_t, bool> Submit(const std::string& hash, const std::string& name,
                                       const std::vector<std::uint8_t>& bytes, std::int64_t now_ms) override;
  std::optional<Claim> ClaimWaiting(std::optional<std::int64_t> id, const std::string& owner, std::int64_t now_ms,
                                    std::int64_t lease_until_ms) override;
  void Accept(std::int64_t replay_id, const std::vector<RunResult>& runs) override;
  void Refuse(std::int64_t replay_id, int http_status, const std::string& reason) override;
  void Release(std::int64_t replay_id) override;
  std::vector<std::string> LeaseOwners() override;
  void ReleaseLeasesOf(const std::string& owner) override;
  std::optional<Outcome> OutcomeOf(std::int64_t replay_id) override;
  std::vector<Run> Best(int limit, int offset) override;
  std::int64_t RunCount() override;
  std::optional<std::vector<std::uint8_t>> ReplayOfRun(std::int64_t run_id) override;

 protected:
  // `skip_locked`: waiting replays are taken with FOR UPDATE SKIP LOCKED.
  explicit SqlStore(bool skip_locked) : skip_locked_(skip_locked) {}
  virtual std::unique_ptr<Connection> Borrow() = 0;

 private:
  const bool skip_locked_;
};

}  // namespace board
