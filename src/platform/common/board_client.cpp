/*
 * A replay goes out as one POST and the reply is reduced to a BoardAnswer, whose kind decides
 * which of its other fields mean anything. The short SendRunToBoard fills in address and name from
 * the settings and calls the longer one, which builds the upload address, posts, and has
 * ReadBoardAnswer sort the reply. AnswerShown and AnswerSaid then turn the answer into a line for
 * the window or for the log. Failures travel as kinds of answer, with a reason in words.
 */
#include "platform/common/board_client.h"

#include <nlohmann/json.hpp>

#include "platform/common/language.h"
#include "platform/common/options_menu.h"
#include "platform/common/settings.h"

namespace platform {
namespace {

// The lines are written in Japanese as the game's are, and looked up in the player's language
// (listed for the catalogues under this name).
constexpr const char* OverlayText(const char* text) { return text; }

// A reason shown in a line over the field: its first characters, as many as the line has room for.
std::string Shortened(const std::string& reason) {
  constexpr std::size_t kMostCharacters = 36;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < reason.size(); ++at) {
    const auto byte = static_cast<unsigned char>(reason[at]);
    // UTF-8 bytes of the form 10xxxxxx continue a character, so only first bytes are counted. The
    // cut falls just before the 37th character and never splits one; a reason of exactly 36 is
    // left whole.
    if ((byte & 0xC0) == 0x80) continue;  // within a character
    if (++characters > kMostCharacters) return reason.substr(0, at) + "…";
  }
  return reason;
}

}  // namespace

std::string BoardUploadAddress(const std::string& board_address, const std::string& name) {
  std::string address = board_address;
  while (!address.empty() && address.back() == '/') address.pop_back();
  address += "/api/runs?name=";
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    // Unsigned, because a plain char may be negative and would then give a wrong index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '_' || byte == '.' || byte == '~') {
      address += c;
    } else {
      address += '%';
      // High half first, then low: a space (0x20) becomes %20, and é, two bytes in UTF-8, becomes
      // %C3%A9.
      address += kHex[byte >> 4];
      address += kHex[byte & 15];
    }
  }
  return address;
}

BoardAnswer ReadBoardAnswer(const HttpReply& reply) {
  BoardAnswer answer;
  answer.status = reply.status;
  if (!reply.reached) {
    answer.kind = BoardAnswer::Kind::kUnreachable;
    answer.reason = reply.error.empty() ? "the board did not answer" : reply.error;
    return answer;
  }
  // With exceptions off, a body that is not JSON gives a discarded value; it is no object, so it
  // falls through both checks below to the last answer.
  const nlohmann::json json = nlohmann::json::parse(reply.body, nullptr, false);
  const bool taken = reply.status == 200 || reply.status == 201;
  if (taken && json.is_object() && json.contains("runs") && json["runs"].is_array() && !json["runs"].empty()) {
    for (const nlohmann::json& run : json["runs"]) {
      if (!run.is_object() || !run.contains("id") || !run["id"].is_number_integer() || !run.contains("souls") ||
          !run["souls"].is_number_integer() || !run.contains("rank") || !run["rank"].is_number_integer()) {
        // One malformed entry discards the whole list, so a reply is never half believed; the
        // empty list then leads to kUnreachable.
        answer.runs.clear();
        break;
      }
      answer.runs.push_back({run["id"].get<std::int64_t>(), run["souls"].get<int>(), run["rank"].get<std::int64_t>()});
    }
    if (!answer.runs.empty()) {
      answer.kind = BoardAnswer::Kind::kRanked;
      return answer;
    }
  }
  // A refusal needs both an error status and a reason in text. A 502 with an HTML page from a
  // proxy has no such reason and is told as "the answer (HTTP 502) is not a board's".
  if (!taken && reply.status >= 400 && json.is_object() && json.contains("reason") && json["reason"].is_string()) {
    answer.kind = BoardAnswer::Kind::kRefused;
    answer.reason = json["reason"].get<std::string>();
    return answer;
  }
  answer.kind = BoardAnswer::Kind::kUnreachable;
  answer.reason = "the answer (HTTP " + std::to_string(reply.status) + ") is not a board's";
  return answer;
}

BoardAnswer SendRunToBoard(const std::vector<std::uint8_t>& replay, const std::string& board_address,
                           const std::string& name) {
  // The default answer is kNoBoard, so nothing is posted without an address.
  if (board_address.empty()) return {};
  return ReadBoardAnswer(PostToBoard(BoardUploadAddress(board_address, name), replay, kBoardSeconds));
}

BoardAnswer SendRunToBoard(const std::vector<std::uint8_t>& replay) {
  const Settings& settings = CurrentSettings();
  return SendRunToBoard(replay, settings.board_address,
                        settings.board_name.empty() ? kDefaultBoardName : settings.board_name);
}

bool BoardChosen() { return !CurrentSettings().board_address.empty(); }

std::string AnswerShown(const BoardAnswer& answer) {
  switch (answer.kind) {
    case BoardAnswer::Kind::kNoBoard: return "";
    case BoardAnswer::Kind::kRanked:
      // The last run is read without a check for an empty list: ReadBoardAnswer gives kRanked only
      // with at least one run, and an answer built elsewhere must keep to that.
      return FillIn(Translated(OverlayText("送りました：ボードの{rank}位")),
                    {{"rank", std::to_string(answer.runs.back().rank)}});
    case BoardAnswer::Kind::kRefused:
      return FillIn(Translated(OverlayText("ボードが受け付けませんでした：{reason}")), {{"reason", Shortened(answer.reason)}});
    case BoardAnswer::Kind::kUnreachable:
      return FillIn(Translated(OverlayText("ボードにつながりませんでした：{reason}")),
                    {{"reason", Shortened(answer.reason)}});
  }
  return "";
}

// Nothing is translated or shortened here, so the log holds the full reason where the window may
// show only its start.
std::string AnswerSaid(const BoardAnswer& answer) {
  switch (answer.kind) {
    case BoardAnswer::Kind::kNoBoard: return "no board";
    case BoardAnswer::Kind::kRanked: {
      const BoardRun& run = answer.runs.back();
      return "ranked " + std::to_string(run.rank) + " (run " + std::to_string(run.id) + ", " +
             std::to_string(run.souls) + " souls)";
    }
    case BoardAnswer::Kind::kRefused: return "refused (HTTP " + std::to_string(answer.status) + "): " + answer.reason;
    case BoardAnswer::Kind::kUnreachable: return "unreachable: " + answer.reason;
  }
  return "";
}

}  // namespace platform
