// A run sent to a board with the page's fetch: the game waits for the answer (Asyncify), as it
// waits for a frame.
#include "platform/os/board_client.h"

#include <emscripten.h>

namespace platform {
namespace {

// Fetches; the status (0 when the board could not be reached), the answer's text (or why it
// could not be had) kept for TakeBoardText.
EM_ASYNC_JS(int, FetchFromBoard, (const char* url, const std::uint8_t* body, int size, int timeout_ms), {
  var status = 0;
  var text = "";
  var controller = new AbortController();
  var timer = setTimeout(
      function() { controller.abort(); }, timeout_ms);
  try {
    var response = await fetch(UTF8ToString(url), {
      method : "POST",
      headers : {"Content-Type" : "application/octet-stream"},
      body : HEAPU8.slice(body, body + size),
      signal : controller.signal
    });
    text = await response.text();
    status = response.status;
  } catch (error) {
    text = String((error && error.message) || error);
  }
  clearTimeout(timer);
  Module.boardText = text;
  return status;
});

// The text kept, its length first (with its end), then written into `into`.
EM_JS(int, BoardTextSize, (), { return lengthBytesUTF8(Module.boardText || "") + 1; });
EM_JS(void, TakeBoardText, (char* into, int size), {
  stringToUTF8(Module.boardText || "", into, size);
  Module.boardText = "";
});

}  // namespace

HttpReply PostToBoard(const std::string& url, const std::vector<std::uint8_t>& body, int timeout_seconds) {
  HttpReply reply;
  reply.status = FetchFromBoard(url.c_str(), body.data(), static_cast<int>(body.size()), timeout_seconds * 1000);
  reply.reached = reply.status != 0;
  std::string text(static_cast<std::size_t>(BoardTextSize()), '\0');
  TakeBoardText(text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  (reply.reached ? reply.body : reply.error) = text;
  return reply;
}

}  // namespace platform
