// A run sent to a board with WinHTTP, Windows' own HTTP.
#include "platform/os/board_client.h"

// windows.h (through text_of_windows.h) before winhttp.h, which needs its types.
#include "platform/os/windows/text_of_windows.h"
// clang-format off
#include <winhttp.h>
// clang-format on

namespace platform {
namespace {

// A handle closed when it goes.
struct Handle {
  // In PostToBoard the session, connection and request are declared in that order, so they close
  // in reverse: the request first, the session last.
  HINTERNET handle = nullptr;
  ~Handle() {
    if (handle) WinHttpCloseHandle(handle);
  }
};

// Call this straight after the failed call: GetLastError holds one value per thread, and a later
// Windows call, even one closing a handle, may overwrite it.
std::string LastError(const char* what) {
  return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

HttpReply PostToBoard(const std::string& url, const std::vector<std::uint8_t>& body, int timeout_seconds) {
  HttpReply reply;
  std::wstring wide_url = Wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 beside a null pointer asks WinHttpCrackUrl to point into wide_url instead of
  // copying. The parts are therefore not null-terminated, are read by their lengths, and need
  // wide_url alive and unchanged.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide_url.c_str(), 0, 0, &parts)) {
    reply.error = "not an address: " + url;
    return reply;
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  Handle session{WinHttpOpen(L"VOLUKIRA!", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0)};
  if (!session.handle) {
    reply.error = LastError("WinHttpOpen");
    return reply;
  }
  const int timeout = timeout_seconds * 1000;
  // Resolving, connecting, sending and receiving each get the full time, so the whole exchange can
  // outlast timeout_seconds.
  WinHttpSetTimeouts(session.handle, timeout, timeout, timeout, timeout);
  Handle connection{WinHttpConnect(session.handle, host.c_str(), parts.nPort, 0)};
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  // A failed connection leaves the request null too, so the one check below covers both calls.
  Handle request{connection.handle ? WinHttpOpenRequest(connection.handle, L"POST", path.c_str(), nullptr,
                                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure)
                                   : nullptr};
  if (!request.handle) {
    reply.error = LastError("WinHttpOpenRequest");
    return reply;
  }
  const wchar_t* headers = L"Content-Type: application/octet-stream\r\n";
  // The length -1 lets WinHTTP measure the null-terminated header itself. The response must be
  // received before its status or body can be asked for.
  if (!WinHttpSendRequest(request.handle, headers, static_cast<DWORD>(-1L), const_cast<std::uint8_t*>(body.data()),
                          static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0) ||
      !WinHttpReceiveResponse(request.handle, nullptr)) {
    reply.error = LastError("sending the run");
    return reply;
  }
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    reply.error = LastError("reading the answer");
    return reply;
  }
  for (;;) {
    char buffer[4096];
    DWORD got = 0;
    if (!WinHttpReadData(request.handle, buffer, sizeof buffer, &got)) {
      reply.error = LastError("reading the answer");
      return reply;
    }
    // A successful read of zero bytes marks the end of the body.
    if (got == 0) break;
    reply.body.append(buffer, got);
  }
  // Set only once the whole body is in. A refusal such as 404 still counts as reached, with its
  // number in status.
  reply.reached = true;
  reply.status = static_cast<int>(status);
  return reply;
}

}  // namespace platform
