#pragma once
// The board's work, apart from HTTP: replays taken in, verified by the workers of any process
// sharing the database, answered with their runs' ranks.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/store.h"
#include "board/verifier.h"

namespace board {

struct Limits {
  std::size_t most_upload_bytes = 1 << 20;  // a replay of a few runs is a few KiB
  int runs_per_minute = 30;                 // replays sent from one address in a minute
  int workers = 2;                          // verifications at once in this process
  VerifierLimits verifier;
};

// An answer: its HTTP status and its JSON body.
struct Answer {
  int status = 200;
  std::string json;
};

// At most `most` events a minute for each key (an address), over a sliding minute.
class RateLimiter {
 public:
  explicit RateLimiter(int most) : most_(most) {}
  bool Allow(const std::string& key, std::chrono::steady_clock::time_point now);

 private:
  const int most_;
  std::mutex mutex_;
  std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> recent_;
  std::chrono::steady_clock::time_point last_sweep_{};
};

class Board {
 public:
  Board(std::unique_ptr<Store> store, Verifier verifier, Limits limits);
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // Starts the workers that verify whatever waits in the database.
  void Start();
  void Stop();

  // POST /api/runs?name=NAME: the body is the replay; `address` is the sender's.
  Answer Upload(const std::string& name, const std::string& body, const std::string& address);
  // GET /api/runs?limit=N&offset=M
  Answer List(int limit, int offset);

  Store& Runs() { return *store_; }
  const Limits& GetLimits() const { return limits_; }
  static Answer Refusal(int status, const std::string& reason);

 private:
  // Verifies one replay claimed, and stores what it proved.
  void VerifyClaimed(const Claim& claim);
  // Leases held by processes of this machine that have gone are given back.
  void ReleaseLeasesOfTheGone();
  void WorkerLoop();
  std::int64_t LeaseUntil(std::int64_t now_ms) const;

  std::unique_ptr<Store> store_;
  Verifier verifier_;
  Limits limits_;
  RateLimiter rate_;
  std::string owner_;  // this process, as its leases name it: host/pid/start

  // One of the verifications this process runs at once, given back when it goes.
  class Slot {
   public:
    explicit Slot(Board& board) : board_(board) {}
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    // Takes a slot free now or within `wait`; whether it did.
    bool Take(std::chrono::milliseconds wait);

   private:
    Board& board_;
    bool held_ = false;
  };

  // The verifications this process runs at once.
  std::mutex slots_mutex_;
  std::condition_variable slot_freed_;
  int slots_free_;

  std::atomic<bool> stopping_{false};
  std::mutex wake_mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> workers_;
};

// A request's body as its headers announce it, before a byte of it is read: a replay comes whole,
// with its length given once, as a number no larger than the board takes. The answer refusing it
// (411 without a length or with a transfer coding, 400 for a length that is not one or is given
// twice, 413 too large), or nothing when it may come.
std::optional<Answer> RefusalOfBody(const std::vector<std::string>& content_lengths, bool transfer_coded,
                                    std::size_t most_bytes);

std::int64_t NowMs();
// A date as the API gives it: 2026-12-14T19:36:48Z.
std::string IsoDate(std::int64_t ms);
// SHA-256 of the bytes, in hexadecimal.
std::string Sha256(const std::string& bytes);

}  // namespace board
