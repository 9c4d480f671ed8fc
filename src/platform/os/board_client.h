#pragma once
// Sending a run to a best-runs board over HTTP, the way each system does it: libcurl on Linux,
// WinHTTP on Windows, the page's fetch in the browser.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What a board answered to a request: nothing (`reached` false, `error` saying why), or its
// status and body.
struct HttpReply {
  bool reached = false;
  int status = 0;
  std::string body;
  std::string error;
};

// POSTs `body` (a replay) to `url`, waiting at most `timeout_seconds` for the whole answer.
HttpReply PostToBoard(const std::string& url, const std::vector<std::uint8_t>& body, int timeout_seconds);

}  // namespace platform
