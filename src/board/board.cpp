/*
 * Takes in uploaded replays, has them verified and answers with the ranks of their runs. An upload
 * passes the rate, name, size and decoding checks, goes to the store with its SHA-256, then loops
 * until its outcome is settled, verifying it itself when it wins the claim. Worker threads take
 * the same claim-then-verify path over whatever else waits, and both need one of the process's
 * slots first. Processes meet only in the store, where a claim is a lease with an owner and an
 * end.
 */
#include "board/board.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "board/linux/system.h"
#include "board/names.h"
#include "platform/common/replay_file.h"

namespace board {
namespace {

constexpr auto kMinute = std::chrono::minutes(1);
constexpr auto kWorkerNap = std::chrono::milliseconds(500);
constexpr auto kWaitForOthers = std::chrono::milliseconds(50);
// With naps of 500 ms, an idle worker looks for the leases of gone processes about every 5
// seconds; verifying in between makes it longer.
constexpr int kSweepEveryNaps = 10;

}  // namespace

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Milliseconds are cut off by the division: 1999 gives 1970-01-01T00:00:01Z.
std::string IsoDate(std::int64_t ms) {
  const std::tm utc = system::UtcTime(ms / 1000);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// Each key keeps the times of its allowed events of the last minute, oldest first. A refused event
// is not recorded, so a sender who keeps trying is let in again once its oldest allowed event is a
// minute old.
bool RateLimiter::Allow(const std::string& key, std::chrono::steady_clock::time_point now) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Without this sweep the map would keep an entry for every address ever seen; a key goes when
  // its newest event is over a minute old.
  if (now - last_sweep_ > kMinute) {
    for (auto it = recent_.begin(); it != recent_.end();) {
      it = it->second.empty() || now - it->second.back() > kMinute ? recent_.erase(it) : std::next(it);
    }
    last_sweep_ = now;
  }
  std::deque<std::chrono::steady_clock::time_point>& times = recent_[key];
  while (!times.empty() && now - times.front() >= kMinute) times.pop_front();
  if (static_cast<int>(times.size()) >= most_) return false;
  times.push_back(now);
  return true;
}

std::optional<Answer> RefusalOfBody(const std::vector<std::string>& content_lengths, bool transfer_coded,
                                    std::size_t most_bytes) {
  if (transfer_coded || content_lengths.empty()) {
    return Board::Refusal(411, "a replay is sent whole, with its Content-Length");
  }
  if (content_lengths.size() > 1) return Board::Refusal(400, "Content-Length is given more than once");
  const std::string& length = content_lengths.front();
  // Eighteen digits fit in 64 bits, so std::stoull below cannot throw; the digits-only test keeps
  // out the signs and leading spaces it would accept.
  constexpr std::size_t kMostDigits = 18;
  if (length.empty() || length.size() > kMostDigits || length.find_first_not_of("0123456789") != std::string::npos) {
    return Board::Refusal(400, "Content-Length is not a length");
  }
  if (std::stoull(length) > most_bytes) {
    return Board::Refusal(413, "a replay is at most " + std::to_string(most_bytes) + " bytes");
  }
  return std::nullopt;
}

// The count is raised under the mutex so that a waiter cannot miss it between its test and its
// sleep. One slot serves one waiter, hence notify_one.
Board::Slot::~Slot() {
  if (!held_) return;
  std::lock_guard<std::mutex> hold(board_.slots_mutex_);
  ++board_.slots_free_;
  board_.slot_freed_.notify_one();
}

// Called once for each Slot: a second call would overwrite held_ and lose a slot. The predicate is
// true with the mutex held, so the count cannot fall below zero; a wait of zero only tests.
bool Board::Slot::Take(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> hold(board_.slots_mutex_);
  held_ = board_.slot_freed_.wait_for(hold, wait, [this] { return board_.slots_free_ > 0; });
  if (held_) --board_.slots_free_;
  return held_;
}

Board::Board(std::unique_ptr<Store> store, Verifier verifier, Limits limits)
    : store_(std::move(store)),
      verifier_(std::move(verifier)),
      limits_(limits),
      rate_(limits.runs_per_minute),
      owner_(system::HostName() + "/" + std::to_string(system::ProcessId()) + "/" +
             system::ProcessStart(system::ProcessId())),
      slots_free_(limits.workers) {}

// The workers use the members through `this`, so they are joined before any member is destroyed.
// After an earlier Stop there is nothing left to join.
Board::~Board() { Stop(); }

void Board::Start() {
  ReleaseLeasesOfTheGone();
  for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

// A verifying worker finishes its replay first, so the joins may last as long as a verification.
void Board::Stop() {
  stopping_ = true;
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

// The lease outlasts the verifier's wall time by 30 seconds, which leaves time to store the
// outcome: 60 seconds of wall time give a lease of 90000 ms.
std::int64_t Board::LeaseUntil(std::int64_t now_ms) const {
  return now_ms + (static_cast<std::int64_t>(limits_.verifier.wall_seconds) + 30) * 1000;
}

Answer Board::Refusal(int status, const std::string& reason) {
  return {status, nlohmann::json{{"reason", reason}}.dump()};
}

// An owner such as box/4121/88213 is split at its slashes. Leases of other hosts are skipped,
// since a pid says nothing about another machine; here the owner has gone when no process 4121
// exists or its start is not 88213.
void Board::ReleaseLeasesOfTheGone() {
  const std::string host = system::HostName();
  for (const std::string& owner : store_->LeaseOwners()) {
    const std::size_t first = owner.find('/');
    const std::size_t second = owner.find('/', first + 1);
    if (first == std::string::npos || second == std::string::npos || owner.substr(0, first) != host) continue;
    const int pid = std::atoi(owner.substr(first + 1, second - first - 1).c_str());
    if (pid > 0 && system::ProcessStart(pid) == owner.substr(second + 1)) continue;  // still there
    std::fprintf(stderr, "volukira-board: %s has gone; what it was verifying waits again\n", owner.c_str());
    store_->ReleaseLeasesOf(owner);
  }
}

void Board::VerifyClaimed(const Claim& claim) {
  const Verdict verdict = verifier_.Verify(claim.bytes);
  switch (verdict.kind) {
    case Verdict::kSame:
      if (verdict.runs.empty()) {
        store_->Refuse(claim.id, 400, "the replay holds no whole run");
      } else {
        store_->Accept(claim.id, verdict.runs);
      }
      break;
    case Verdict::kDiffers:
      store_->Refuse(claim.id, 422, "the replay does not play the same with the game's code: " + verdict.reason);
      break;
    case Verdict::kUnusable: store_->Refuse(claim.id, 400, "the replay is damaged: " + verdict.reason); break;
    case Verdict::kPastLimits: store_->Refuse(claim.id, 422, verdict.reason); break;
    // A failure of the verifier proves nothing about the replay, so the claim is released for
    // another try. The throw ends the worker's pass or the upload, which would otherwise claim the
    // same replay again at once.
    case Verdict::kFailed:
      std::fprintf(stderr, "volukira-board: cannot verify: %s\n", verdict.reason.c_str());
      store_->Release(claim.id);
      throw std::runtime_error("the board cannot verify runs now");
  }
}

void Board::WorkerLoop() {
  int naps = 0;
  while (!stopping_) {
    try {
      if (++naps % kSweepEveryNaps == 0) ReleaseLeasesOfTheGone();
      for (;;) {
        // Taken before the claim, so that no replay is leased while waiting for a slot, and given
        // back after each replay.
        Slot slot(*this);
        if (stopping_ || !slot.Take(std::chrono::milliseconds(0))) break;
        const std::int64_t now = NowMs();
        const std::optional<Claim> claim = store_->ClaimWaiting(std::nullopt, owner_, now, LeaseUntil(now));
        if (!claim) break;
        VerifyClaimed(*claim);
      }
    } catch (const std::exception& error) {
      // An exception leaving the thread would end the whole process; caught here, it costs one nap
      // before the next try.
      std::fprintf(stderr, "volukira-board: a worker: %s\n", error.what());
    }
    std::unique_lock<std::mutex> hold(wake_mutex_);
    wake_.wait_for(hold, kWorkerNap, [this] { return stopping_.load(); });
  }
}

Answer Board::Upload(const std::string& name, const std::string& body, const std::string& address) {
  // Counted before the other checks, so uploads refused below use up the sender's minute too.
  if (!rate_.Allow(address, std::chrono::steady_clock::now())) {
    return Refusal(
        429, "too many runs sent from this address: at most " + std::to_string(limits_.runs_per_minute) + " a minute");
  }
  const std::optional<std::string> clean = CleanName(name);
  if (!clean) {
    return Refusal(400, "a name is 1 to 16 letters, digits, spaces or common punctuation marks");
  }
  if (body.size() > limits_.most_upload_bytes) {
    return Refusal(413, "a replay is at most " + std::to_string(limits_.most_upload_bytes) + " bytes");
  }
  const std::vector<std::uint8_t> bytes(body.begin(), body.end());
  std::string error;
  if (!platform::DecodeReplay(bytes, error)) return Refusal(400, "the replay is damaged: " + error);

  const auto [id, fresh] = store_->Submit(Sha256(body), *clean, bytes, NowMs());
  // Verified here, unless a worker (of this process or another) has it already: then its
  // outcome is waited for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.verifier.wall_seconds * 2 + 30);
  std::optional<Outcome> outcome;
  // Read afresh each turn, as another thread or process may settle it; after a verification here,
  // this is also how its result is picked up.
  while ((outcome = store_->OutcomeOf(id)) && outcome->status == Status::kWaiting) {
    // With a wall time of 60 seconds the deadline is 150 seconds away. It is tested only between
    // steps, so a verification begun before it is finished.
    if (std::chrono::steady_clock::now() > deadline) {
      return Refusal(503, "the replay is kept and waits for verification: send it again in a minute");
    }
    Slot slot(*this);
    if (!slot.Take(kWaitForOthers)) continue;
    const std::int64_t now = NowMs();
    if (std::optional<Claim> claim = store_->ClaimWaiting(id, owner_, now, LeaseUntil(now))) {
      VerifyClaimed(*claim);
    } else {
      // Nothing to claim means another holds the lease or has just settled it; the pause keeps the
      // loop from querying the store without rest.
      std::this_thread::sleep_for(kWaitForOthers);
    }
  }
  if (!outcome) throw std::runtime_error("a replay kept has gone");
  // A stored refusal is repeated with its own status, so a bad replay sent again is not verified
  // again.
  if (outcome->status == Status::kRefused) return Refusal(outcome->http_status, outcome->reason);
  nlohmann::json runs = nlohmann::json::array();
  for (const Run& run : outcome->runs) {
    runs.push_back({{"id", run.id}, {"souls", run.souls}, {"rank", run.rank}});
  }
  // A replay sent again is not kept twice: its runs, as they stand.
  return {fresh ? 201 : 200, nlohmann::json{{"runs", runs}}.dump()};
}

Answer Board::List(int limit, int offset) {
  nlohmann::json runs = nlohmann::json::array();
  for (const Run& run : store_->Best(limit, offset)) {
    runs.push_back({{"id", run.id},
                    {"name", run.name},
                    {"souls", run.souls},
                    {"frames", run.frames},
                    {"date", IsoDate(run.date_ms)},
                    {"rank", run.rank}});
  }
  return {200, runs.dump()};
}

}  // namespace board
