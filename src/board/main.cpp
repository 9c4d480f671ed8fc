// volukira-board: the best runs of VOLUKIRA!, sent as replays and played again by the game's own
// code before they count.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "board/board.h"
#include "board/linux/system.h"
#include "board/options.h"
#include "board/page.h"
#include "board/store.h"

namespace {

constexpr int kMostListed = 100;
constexpr int kPerPage = 50;
constexpr time_t kReadSeconds = 10;

std::string DataHome() {
  // A relative XDG_DATA_HOME is passed over and HOME tried instead; HOME=/home/me gives
  // /home/me/.local/share/volukira.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/volukira";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/volukira";
  return ".";
}

// The game's program: named, else beside this one, else on PATH.
std::string FindGame(const std::string& named) {
  // Made absolute so that it no longer depends on the working folder; whether it can be run is
  // tested in main.
  if (!named.empty()) return std::filesystem::absolute(named).string();
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = self.parent_path() / "volukira";
    if (board::system::IsExecutable(beside.string())) return beside.string();
  }
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    // The test is <= so that the text after the last colon is handled as well. In "/bin::/opt" the
    // empty middle entry is skipped by end > start.
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      const std::string candidate = all.substr(start, end - start) + "/volukira";
      if (end > start && board::system::IsExecutable(candidate)) return candidate;
      start = end + 1;
    }
  }
  return "";
}

// This process's folder for the replays it verifies; those of processes gone are removed.
std::string MakeSpool() {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("volukira-board-", 0) != 0) continue;
    // The prefix is 15 characters long, so "volukira-board-4121" gives 4121. A name without a
    // number gives 0 and its folder is left alone.
    const long pid = std::atol(name.c_str() + 15);
    if (pid > 0 && board::system::ProcessGone(static_cast<int>(pid))) std::filesystem::remove_all(entry, error);
  }
  const std::filesystem::path spool = temp / ("volukira-board-" + std::to_string(board::system::ProcessId()));
  std::filesystem::create_directories(spool);
  board::system::KeepToItsOwner(spool.string());
  return spool.string();
}

// Gives the fallback when the key is absent and -1 when its value is bad, so `least` must not be
// negative or the two could not be told apart.
int QueryNumber(const httplib::Request& request, const char* key, int fallback, int least, int most) {
  if (!request.has_param(key)) return fallback;
  const std::string text = request.get_param_value(key);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number: "10x" stops at the x and is bad. One too large for a long
  // comes back as the largest long and fails the test against `most`.
  if (text.empty() || *end != '\0' || value < least || value > most) return -1;
  return static_cast<int>(value);
}

void Send(httplib::Response& response, const board::Answer& answer) {
  response.status = answer.status;
  response.set_content(answer.json, "application/json; charset=utf-8");
}

// The sender: the connection's, or behind a proxy the address it gives last.
std::string Sender(const httplib::Request& request, bool forwarded_for) {
  if (forwarded_for && request.has_header("X-Forwarded-For")) {
    std::string list = request.get_header_value("X-Forwarded-For");
    std::string last = list.substr(list.rfind(',') == std::string::npos ? 0 : list.rfind(',') + 1);
    // An entry of spaces alone is erased whole, and the connection's address is used.
    last.erase(0, last.find_first_not_of(' '));
    if (!last.empty()) return last;
  }
  return request.remote_addr;
}

}  // namespace

int main(int argc, char** argv) {
  const board::ParsedOptions parsed = board::ParseBoardOptions(argc, argv);
  if (!parsed.options) {
    // With status 0 the text is what was asked for and goes to standard output; otherwise it is a
    // complaint.
    std::fputs(parsed.said.c_str(), parsed.exit_status == 0 ? stdout : stderr);
    return parsed.exit_status;
  }
  const board::BoardOptions& options = *parsed.options;
  board::system::IgnoreClosedConnections();

  std::string database = options.db;
  if (database.empty()) {
    std::error_code error;
    std::filesystem::create_directories(DataHome(), error);
    database = "sqlite:" + DataHome() + "/board.sqlite";
  }
  const std::string game = FindGame(options.game);
  if (game.empty() || !board::system::IsExecutable(game)) {
    std::fprintf(stderr,
                 "volukira-board: cannot find the game's program (volukira) to verify with: name it with --game\n");
    return 1;
  }

  std::unique_ptr<board::Store> store;
  try {
    // The number covers each request thread and each worker, which all use the store, and two
    // more: 8 threads and 2 workers give 12.
    store = board::OpenStore(database, options.threads + options.limits.workers + 2);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "volukira-board: %s\n", error.what());
    return 1;
  }
  // Declared before the server, whose handlers refer to it, so it is destroyed after it. No worker
  // runs until Start, so the early returns below have none to wait for. The variable has the
  // namespace's name, but before `::` only the namespace is found.
  board::Board board(std::move(store), board::Verifier(game, options.data_folder, MakeSpool(), options.limits.verifier),
                     options.limits);

  httplib::Server server;
  const int threads = options.threads;
  // The server owns and deletes the pool made here.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server.set_payload_max_length(options.limits.most_upload_bytes);
  server.set_read_timeout(kReadSeconds);
  server.set_write_timeout(kReadSeconds);
  // Browsers compile WebAssembly while it streams in only when it comes with this type.
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("vkr", "application/octet-stream");
  const bool playable = !options.web_folder.empty();
  if (playable && !server.set_mount_point("/play", options.web_folder)) {
    std::fprintf(stderr, "volukira-board: cannot serve the browser build from %s\n", options.web_folder.c_str());
    return 1;
  }

  // The browser build sends runs from wherever it is served: the API answers any page (it holds
  // nothing private, and takes no cookie).
  server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  // Answers the preflight a browser sends before a cross-origin POST whose content type is not one
  // of the simple ones. The answer may be kept for 86400 seconds, a day.
  server.Options(R"(/api/runs(/\d{1,18}/replay)?)", [](const httplib::Request&, httplib::Response& response) {
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "86400");
  });
  // A body is refused from its headers where they say it cannot be a replay taken here, before a
  // byte of it is read: the board answers at once rather than reading a body it would refuse.
  const std::size_t most_upload_bytes = options.limits.most_upload_bytes;
  server.set_pre_routing_handler([most_upload_bytes](const httplib::Request& request, httplib::Response& response) {
    if (request.method != "POST") return httplib::Server::HandlerResponse::Unhandled;
    std::vector<std::string> lengths;
    // Each Content-Length is passed on separately; reading just the first would hide a repeated
    // one, which RefusalOfBody answers with 400.
    for (std::size_t i = 0; i < request.get_header_value_count("Content-Length"); ++i) {
      lengths.push_back(request.get_header_value("Content-Length", i));
    }
    const std::optional<board::Answer> refusal =
        board::RefusalOfBody(lengths, request.has_header("Transfer-Encoding"), most_upload_bytes);
    if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
    Send(response, *refusal);
    return httplib::Server::HandlerResponse::Handled;
  });
  // Upload returns only once the replay is settled or its deadline has passed, so each upload
  // holds a request thread all that time. The captured references stay valid because main remains
  // in listen_after_bind while requests run.
  server.Post("/api/runs", [&](const httplib::Request& request, httplib::Response& response) {
    Send(response, board.Upload(request.get_param_value("name"), request.body, Sender(request, options.forwarded_for)));
  });
  server.Get("/api/runs", [&](const httplib::Request& request, httplib::Response& response) {
    const int limit = QueryNumber(request, "limit", kPerPage, 1, kMostListed);
    const int offset = QueryNumber(request, "offset", 0, 0, 1 << 30);
    if (limit < 0 || offset < 0) {
      Send(response, board::Board::Refusal(400, "limit is 1 to 100 and offset a whole number from 0"));
      return;
    }
    Send(response, board.List(limit, offset));
  });
  // The pattern lets through 18 digits at most, which fit in a long long, so std::stoll cannot
  // throw.
  server.Get(R"(/api/runs/(\d{1,18})/replay)", [&](const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::vector<std::uint8_t>> bytes = board.Runs().ReplayOfRun(std::stoll(request.matches[1]));
    if (!bytes) {
      Send(response, board::Board::Refusal(404, "no such run"));
      return;
    }
    response.set_header("Content-Disposition",
                        "attachment; filename=\"volukira-run-" + std::string(request.matches[1]) + ".vkr\"");
    response.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
  });
  server.Get("/", [&](const httplib::Request& request, httplib::Response& response) {
    board::PageView view;
    view.language = board::PageLanguage(request.get_param_value("lang"), request.get_header_value("Accept-Language"));
    // A bad offset shows the first page instead of an error: std::max turns the -1 into 0.
    view.offset = std::max(0, QueryNumber(request, "offset", 0, 0, 1 << 30));
    view.per_page = kPerPage;
    view.runs = board.Runs().Best(kPerPage, view.offset);
    view.total = board.Runs().RunCount();
    view.playable = playable;
    response.set_header("Content-Language", view.language);
    // The same address gives different languages, so caches must keep a page for each
    // Accept-Language.
    response.set_header("Vary", "Accept-Language");
    response.set_content(board::RenderPage(view), "text/html; charset=utf-8");
  });
  // Every error answered in JSON with its reason, but a page's.
  server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    // Refusals sent by the handlers above come through here too, and already carry their own
    // reason.
    if (!response.body.empty()) return;
    std::string reason = "the request cannot be answered (HTTP " + std::to_string(response.status) + ")";
    if (response.status == 413) reason = "the replay is too large";
    if (response.status == 404) reason = "nothing here: " + request.path;
    if (response.status == 400) reason = "the request is not one the board understands";
    response.set_content(board::Board::Refusal(response.status, reason).json, "application/json; charset=utf-8");
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr thrown) {
    std::string what = "unknown";
    try {
      // An exception_ptr can only be looked into by throwing it again. What Upload throws when the
      // verifier fails arrives here and becomes a 500.
      std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
    }
    std::fprintf(stderr, "volukira-board: %s\n", what.c_str());
    response.status = 500;
    response.set_content(board::Board::Refusal(500, "the board failed: " + what).json,
                         "application/json; charset=utf-8");
  });

  int port = options.port;
  if (port == 0) {
    // Port 0 lets the system choose a free port, which the line printed below then shows.
    port = server.bind_to_any_port(options.host);
  } else if (!server.bind_to_port(options.host, port)) {
    port = -1;
  }
  if (port < 0) {
    // The port asked for is printed, since `port` now holds only the failure.
    std::fprintf(stderr, "volukira-board: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  // SIGTERM and SIGINT stop it: the requests being answered are answered first.
  board::system::StopOnSignal([&server] { server.stop(); });

  // After StopOnSignal, so that the workers inherit the blocked signals, as do the server's
  // threads started later; and after the bind, so nothing is verified when the port is taken.
  board.Start();
  // An IPv6 address needs brackets in a URL, or its colons would run into the port's: ::1 is
  // printed as [::1].
  const bool v6 = options.host.find(':') != std::string::npos;
  std::printf("volukira-board: listening on http://%s%s%s:%d/ (%s, verifying with %s)\n", v6 ? "[" : "",
              options.host.c_str(), v6 ? "]" : "", port, database.substr(0, database.find(':')).c_str(), game.c_str());
  // Written to a pipe or file, the line would otherwise stay in the buffer while the server runs.
  std::fflush(stdout);
  server.listen_after_bind();
  // Reached once server.stop() has ended the listening, so no request is still using the board
  // when its workers are joined.
  board.Stop();
  return 0;
}
