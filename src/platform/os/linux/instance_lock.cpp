// A socket in Linux's abstract namespace, named after the window title, is held while the
// game runs: a second copy cannot bind the same name. It writes no file and vanishes with
// the process, however that ends. The first copy listens on it: a second copy connects and
// says "raise", and the first, once its message pump has read the word, answers "raised". A thread
// of the first copy's listens for the knock, so that the pump need not look for it while the game
// sleeps waiting for a key.
#include "platform/os/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/base/diagnostics.h"

namespace platform {
namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";
constexpr std::size_t kRaiseLength = sizeof kRaise - 1;
constexpr std::size_t kRaisedLength = sizeof kRaised - 1;
// How long a second copy waits for the answer. The first answers from its message pump, which
// runs from its title screen on: this covers a first copy still starting.
constexpr int kAnswerMilliseconds = 2000;
constexpr char kNoAnswer[] = "no answer within 2 seconds";
// How long the first copy gives a connection to say its word before it drops it.
constexpr long kPatienceMilliseconds = 1000;
// How long the pump waits for the word of a second copy that has just connected (it sends it at
// once).
constexpr int kWordMilliseconds = 50;

int instance_lock = -1;

// A second copy's connection, accepted, whose word is not all read yet.
int asking = -1;
char heard[kRaiseLength];
std::size_t heard_length = 0;
long asking_since = 0;

long MillisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000L + now.tv_nsec / 1000000L;
}

// The abstract address named `name`, and its length.
socklen_t AddressOf(const std::string& name, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);  // sun_path[0] == 0: abstract
  // The name is exactly the bytes used: the rest of sun_path would be part of it otherwise.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// The thread that hears a second copy knock, and how it is stopped: a byte down the pipe. Never
// destroyed: a program ending without releasing the lock ends the thread with it.
std::thread& listener = *new std::thread;
int stop_listening[2] = {-1, -1};
std::mutex knock_mutex;
std::condition_variable knock_heard_out;
bool knock_unanswered = false;
bool listener_stopping = false;

void Listen(void (*knock)()) {
  for (;;) {
    pollfd watched[2] = {{stop_listening[0], POLLIN, 0}, {instance_lock, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[0].revents != 0) return;
    std::unique_lock<std::mutex> lock(knock_mutex);
    knock_unanswered = true;
    knock();
    // The pump takes the connection; a knock it misses is told again.
    knock_heard_out.wait_for(lock, std::chrono::seconds(1), [] { return !knock_unanswered || listener_stopping; });
    if (listener_stopping) return;
  }
}

void StopListening() {
  if (listener.joinable()) {
    {
      std::lock_guard<std::mutex> lock(knock_mutex);
      listener_stopping = true;
    }
    knock_heard_out.notify_all();
    const char stop = 0;
    if (write(stop_listening[1], &stop, 1) < 0) {
      // the pipe is there and empty: a byte always goes
    }
    listener.join();
  }
  for (int& end : stop_listening) {
    if (end >= 0) close(end);
    end = -1;
  }
  listener_stopping = false;
  knock_unanswered = false;
}

void DropAsking() {
  if (asking >= 0) close(asking);
  asking = -1;
  heard_length = 0;
}

// Reads the first copy's answer until it is whole or the deadline passes; null when it is
// "raised", else why not.
const char* AnswerOf(int first_copy, long deadline) {
  char answer[kRaisedLength];
  std::size_t length = 0;
  while (length < kRaisedLength) {
    const long left = deadline - MillisecondsNow();
    pollfd readable{first_copy, POLLIN, 0};
    const int ready = left > 0 ? poll(&readable, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return std::strerror(errno);
    if (ready == 0) return kNoAnswer;
    const ssize_t got = recv(first_copy, answer + length, kRaisedLength - length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    if (got == 0) return "it ended the connection without an answer";
    length += static_cast<std::size_t>(got);
  }
  return std::memcmp(answer, kRaised, kRaisedLength) == 0 ? nullptr : "it answered something else";
}

}  // namespace

InstanceLock TakeInstanceLock(const std::string& name) {
  sockaddr_un address;
  const socklen_t used = AddressOf(name, address);
  const int lock = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (lock >= 0 && bind(lock, reinterpret_cast<const sockaddr*>(&address), used) == 0) {
    instance_lock = lock;
    // Not listening, the lock holds all the same; a second copy then says this copy does not answer.
    if (listen(lock, 8) != 0) {
      Diagnose("a second copy of \"%s\" cannot reach this one: %s", name.c_str(), std::strerror(errno));
    }
    return InstanceLock::kTaken;
  }
  const int error = errno;
  if (lock >= 0) close(lock);
  if (error == EADDRINUSE) return InstanceLock::kHeldElsewhere;
  Diagnose("cannot tell whether \"%s\" is already running: %s", name.c_str(), std::strerror(error));
  return InstanceLock::kCannotBeTaken;
}

void ReleaseInstanceLock() {
  StopListening();
  DropAsking();
  if (instance_lock >= 0) close(instance_lock);
  instance_lock = -1;
}

bool AskFirstCopyToRaise(const std::string& name) {
  const long deadline = MillisecondsNow() + kAnswerMilliseconds;
  sockaddr_un address;
  const socklen_t used = AddressOf(name, address);
  const int first_copy = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const char* why_not = nullptr;
  if (first_copy < 0) {
    why_not = std::strerror(errno);
  } else {
    // A connection waits while the first copy's queue of them is full: not past the deadline.
    const timeval patience{kAnswerMilliseconds / 1000, 0};
    setsockopt(first_copy, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    if (connect(first_copy, reinterpret_cast<const sockaddr*>(&address), used) != 0) {
      why_not = errno == EAGAIN || errno == EINPROGRESS ? kNoAnswer : std::strerror(errno);
    } else if (send(first_copy, kRaise, kRaiseLength, MSG_NOSIGNAL) != static_cast<ssize_t>(kRaiseLength)) {
      why_not = std::strerror(errno);
    } else {
      why_not = AnswerOf(first_copy, deadline);
    }
    close(first_copy);
  }
  if (!why_not) return true;
  Diagnose("\"%s\" is already running but does not answer: %s", name.c_str(), why_not);
  return false;
}

bool RaiseAsked() {
  if (instance_lock < 0) return false;
  if (asking < 0) {
    asking = accept4(instance_lock, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (asking < 0) return false;
    heard_length = 0;
    asking_since = MillisecondsNow();
    if (listener.joinable()) {
      {
        std::lock_guard<std::mutex> lock(knock_mutex);
        knock_unanswered = false;
      }
      knock_heard_out.notify_all();
      // No one polls again for the rest of the word: it is waited for here, a moment at most.
      pollfd readable{asking, POLLIN, 0};
      poll(&readable, 1, kWordMilliseconds);
    }
  }
  const ssize_t got = recv(asking, heard + heard_length, kRaiseLength - heard_length, 0);
  const bool more_may_come = got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
  if (got > 0) heard_length += static_cast<std::size_t>(got);
  const bool right_so_far = std::memcmp(heard, kRaise, heard_length) == 0;
  if (right_so_far && heard_length == kRaiseLength) {
    send(asking, kRaised, kRaisedLength, MSG_NOSIGNAL | MSG_DONTWAIT);
    DropAsking();
    return true;
  }
  if (!right_so_far || !more_may_come || MillisecondsNow() - asking_since > kPatienceMilliseconds) DropAsking();
  return false;
}

void HearKnocks(void (*knock)()) {
  if (instance_lock < 0 || listener.joinable()) return;
  if (pipe2(stop_listening, O_CLOEXEC) != 0) {
    Diagnose("a second copy's knock is looked for at every message: %s", std::strerror(errno));
    return;
  }
  listener = std::thread(Listen, knock);
}

}  // namespace platform
