/*
 * Holds the SQL that the board's stores share, run over whatever Connection the derived class
 * lends through Borrow. A replay enters by Submit with status 0, is leased by ClaimWaiting, and
 * leaves the queue through Accept (status 1) or Refuse (status 2); Release puts it back. Those
 * updates ask for status 0, so the first verdict stands and a late one changes nothing. The other
 * methods read outcomes, rankings and replay bytes. Each call borrows one connection and gives it
 * back when it ends.
 */
#include "board/sql_store.h"

#include <cstdlib>
#include <stdexcept>

namespace board {
namespace {

// A run's rank: 1 and the number of runs before it, best first, ties by the earlier date.
constexpr char kRunsOfReplay[] =
    "SELECT r.id, r.name, r.souls, r.frames, r.date, (SELECT COUNT(*) FROM runs b WHERE "
    "b.souls > r.souls OR (b.souls = r.souls AND (b.date < r.date OR (b.date = r.date AND b.id < r.id)))) "
    "FROM runs r WHERE r.replay_id = $1 ORDER BY r.ordinal";

// A row of id, name, souls, frames, date.
Run RunOf(const Table& table, std::size_t row, std::int64_t rank) {
  // Both kRunsOfReplay and Best must select these five columns first and in this order, since they
  // are read by position.
  return {table.Int(row, 0),
          table.Text(row, 1),
          static_cast<int>(table.Int(row, 2)),
          static_cast<int>(table.Int(row, 3)),
          table.Int(row, 4),
          rank};
}

// A transaction, rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& db) : db_(db) { db_.Begin(); }
  // done_ is set after the commit returns, so a commit that throws is rolled back too. The
  // connection must outlive this object: declare it first.
  ~Transaction() {
    if (!done_) db_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Commit();
    done_ = true;
  }

 private:
  Connection& db_;
  bool done_ = false;
};

}  // namespace

// NULL reads as an empty string here, as 0 in Int and as no bytes in Bytes; ask Null where the
// difference matters. A row or column out of range throws.
std::string Table::Text(std::size_t row, int column) const { return rows_.at(row).at(column).value_or(""); }

std::int64_t Table::Int(std::size_t row, int column) const {
  const Cell& cell = rows_.at(row).at(column);
  return cell ? std::strtoll(cell->c_str(), nullptr, 10) : 0;
}

std::vector<std::uint8_t> Table::Bytes(std::size_t row, int column) const {
  const Cell& cell = rows_.at(row).at(column);
  return cell ? std::vector<std::uint8_t>(cell->begin(), cell->end()) : std::vector<std::uint8_t>();
}

std::pair<std::int64_t, bool> SqlStore::Submit(const std::string& hash, const std::string& name,
                                               const std::vector<std::uint8_t>& bytes, std::int64_t now_ms) {
  const std::unique_ptr<Connection> db = Borrow();
  // On a known hash the insert does nothing and returns no row, which is how a repeat is told from
  // a new replay. The first sender's name and time stay.
  const Table inserted = db->Query(
      "INSERT INTO replays (hash, name, bytes, received) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (hash) DO NOTHING RETURNING id",
      {hash, name, bytes, now_ms});
  if (inserted.Rows() == 1) return {inserted.Int(0, 0), true};
  const Table found = db->Query("SELECT id FROM replays WHERE hash = $1", {hash});
  if (found.Rows() != 1) throw std::runtime_error("a replay kept is not found");
  return {found.Int(0, 0), false};
}

std::optional<Claim> SqlStore::ClaimWaiting(std::optional<std::int64_t> id, const std::string& owner,
                                            std::int64_t now_ms, std::int64_t lease_until_ms) {
  const std::unique_ptr<Connection> db = Borrow();
  // Choosing and leasing are one statement. Without an id, $4 is 0 and the oldest waiting replay
  // is taken. A lease until 1000 can be taken over from 1001 on, so a replay whose worker died
  // comes back by itself.
  const Table claimed =
      db->Query(std::string("UPDATE replays SET lease_owner = $1, lease_until = $2 WHERE id = ("
                            "SELECT id FROM replays WHERE status = 0 AND (lease_until IS NULL OR lease_until < $3) "
                            "AND ($4 = 0 OR id = $4) ORDER BY id LIMIT 1") +
                    (skip_locked_ ? " FOR UPDATE SKIP LOCKED" : "") + ") RETURNING id, bytes",
                {owner, lease_until_ms, now_ms, id.value_or(0)});
  if (claimed.Rows() != 1) return std::nullopt;
  return Claim{claimed.Int(0, 0), claimed.Bytes(0, 1)};
}

void SqlStore::Accept(std::int64_t replay_id, const std::vector<RunResult>& runs) {
  const std::unique_ptr<Connection> db = Borrow();
  // The transaction belongs to this connection, so the statements below must all use db. If an
  // insert fails, the replay goes back to status 0 with none of its runs stored.
  Transaction transaction(*db);
  const Table marked = db->Query(
      "UPDATE replays SET status = 1, lease_owner = NULL, lease_until = NULL "
      "WHERE id = $1 AND status = 0 RETURNING name, received",
      {replay_id});
  // Another worker stored it first: nothing to add.
  if (marked.Rows() == 1) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Name and date come from the replay row: a run is dated by when its replay was received, so
      // a slow verification costs it nothing in a tie.
      db->Query("INSERT INTO runs (replay_id, ordinal, name, souls, frames, date) VALUES ($1, $2, $3, $4, $5, $6)",
                {replay_id, static_cast<std::int64_t>(i), marked.Text(0, 0), runs[i].souls, runs[i].frames,
                 marked.Int(0, 1)});
    }
  }
  transaction.Commit();
}

void SqlStore::Refuse(std::int64_t replay_id, int http_status, const std::string& reason) {
  // The borrowed connection is a temporary, returned at the end of this statement.
  Borrow()->Query(
      "UPDATE replays SET status = 2, http_status = $1, reason = $2, lease_owner = NULL, lease_until = NULL "
      "WHERE id = $3 AND status = 0",
      {http_status, reason, replay_id});
}

void SqlStore::Release(std::int64_t replay_id) {
  Borrow()->Query("UPDATE replays SET lease_owner = NULL, lease_until = NULL WHERE id = $1 AND status = 0",
                  {replay_id});
}

std::vector<std::string> SqlStore::LeaseOwners() {
  // Leases that have run out are listed too, as lease_until is not looked at.
  const Table owners =
      Borrow()->Query("SELECT DISTINCT lease_owner FROM replays WHERE status = 0 AND lease_owner IS NOT NULL", {});
  std::vector<std::string> result;
  for (std::size_t i = 0; i < owners.Rows(); ++i) result.push_back(owners.Text(i, 0));
  return result;
}

void SqlStore::ReleaseLeasesOf(const std::string& owner) {
  Borrow()->Query("UPDATE replays SET lease_owner = NULL, lease_until = NULL WHERE status = 0 AND lease_owner = $1",
                  {owner});
}

std::optional<Outcome> SqlStore::OutcomeOf(std::int64_t replay_id) {
  const std::unique_ptr<Connection> db = Borrow();
  const Table replay = db->Query("SELECT status, http_status, reason FROM replays WHERE id = $1", {replay_id});
  if (replay.Rows() != 1) return std::nullopt;
  Outcome outcome;
  outcome.status = static_cast<Status>(replay.Int(0, 0));
  // A status of 0 means that none was recorded, as for a replay still waiting.
  outcome.http_status = replay.Null(0, 1) ? 0 : static_cast<int>(replay.Int(0, 1));
  outcome.reason = replay.Text(0, 2);
  if (outcome.status != Status::kVerified) return outcome;
  const Table runs = db->Query(kRunsOfReplay, {replay_id});
  // Column 5 counts the better runs: with two ahead the rank is 3. It is worked out at each call,
  // so it can change as runs arrive.
  for (std::size_t i = 0; i < runs.Rows(); ++i) outcome.runs.push_back(RunOf(runs, i, runs.Int(i, 5) + 1));
  return outcome;
}

std::vector<Run> SqlStore::Best(int limit, int offset) {
  const Table best =
      Borrow()->Query("SELECT id, name, souls, frames, date FROM runs ORDER BY souls DESC, date, id LIMIT $1 OFFSET $2",
                      {limit, offset});
  std::vector<Run> result;
  for (std::size_t i = 0; i < best.Rows(); ++i) {
    // The rank follows from the position: the first row at offset 50 is 51. This agrees with
    // kRunsOfReplay as long as both order by souls, date and id.
    result.push_back(RunOf(best, i, offset + static_cast<std::int64_t>(i) + 1));
  }
  return result;
}

std::int64_t SqlStore::RunCount() { return Borrow()->Query("SELECT COUNT(*) FROM runs", {}).Int(0, 0); }

std::optional<std::vector<std::uint8_t>> SqlStore::ReplayOfRun(std::int64_t run_id) {
  // One replay may hold several runs, and each of them leads to the same bytes.
  const Table replay =
      Borrow()->Query("SELECT p.bytes FROM runs r JOIN replays p ON p.id = r.replay_id WHERE r.id = $1", {run_id});
  if (replay.Rows() != 1) return std::nullopt;
  return replay.Bytes(0, 0);
}

}  // namespace board
