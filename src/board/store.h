#pragma once
// Where the board keeps its replays and runs: a SQLite file on one machine, or a PostgreSQL
// database that several board processes share. Every replay sent waits in the database until a
// worker of any process has verified it; a worker holds it under a lease while it does, so a
// process that dies leaves it to another (or to itself, restarted).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board {

enum class Status { kWaiting = 0, kVerified = 1, kRefused = 2 };

// A whole run a verified replay holds, as the game counted it.
struct RunResult {
  int souls = 0;
  int frames = 0;
};

// A run on the board.
struct Run {
  std::int64_t id = 0;
  std::string name;
  int souls = 0;
  int frames = 0;
  std::int64_t date_ms = 0;  // when its replay was received, in milliseconds since 1970 (UTC)
  std::int64_t rank = 0;     // 1: the best
};

// Where a replay sent stands.
struct Outcome {
  Status status = Status::kWaiting;
  int http_status = 0;  // a refusal's
  std::string reason;   // a refusal's
  std::vector<Run> runs;
};

// A replay taken to verify.
struct Claim {
  std::int64_t id = 0;
  std::vector<std::uint8_t> bytes;
};

class Store {
 public:
  virtual ~Store() = default;

  // Keeps a replay to verify, unless the same bytes (by their hash) are kept already. Its id,
  // and whether it is new.
  virtual std::pair<std::int64_t, bool> Submit(const std::string& hash, const std::string& name,
                                               const std::vector<std::uint8_t>& bytes, std::int64_t now_ms) = 0;
  // Takes a waiting replay (that one, if given) whose lease is free or past, under a lease
  // until `lease_until_ms` held by `owner`.
  virtual std::optional<Claim> ClaimWaiting(std::optional<std::int64_t> id, const std::string& owner,
                                            std::int64_t now_ms, std::int64_t lease_until_ms) = 0;
  // A verified replay's whole runs, stored with it in one transaction; nothing if another
  // worker did it first.
  virtual void Accept(std::int64_t replay_id, const std::vector<RunResult>& runs) = 0;
  virtual void Refuse(std::int64_t replay_id, int http_status, const std::string& reason) = 0;
  // Gives a replay back to the queue (a worker that could not verify it, by no fault of its own).
  virtual void Release(std::int64_t replay_id) = 0;
  // The owners holding leases now.
  virtual std::vector<std::string> LeaseOwners() = 0;
  virtual void ReleaseLeasesOf(const std::string& owner) = 0;

  virtual std::optional<Outcome> OutcomeOf(std::int64_t replay_id) = 0;
  // The best runs, best first, ties by the earlier date.
  virtual std::vector<Run> Best(int limit, int offset) = 0;
  virtual std::int64_t RunCount() = 0;
  virtual std::optional<std::vector<std::uint8_t>> ReplayOfRun(std::int64_t run_id) = 0;
};

// Opens (creating its tables where needed) `sqlite:PATH` or `postgresql://…` (or `postgres://…`).
// Throws std::runtime_error saying why it cannot.
std::unique_ptr<Store> OpenStore(const std::string& address, int connections = 8);

}  // namespace board
