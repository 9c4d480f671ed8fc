#include "platform/common/board_client.h"

#include <nlohmann/json.hpp>

#include "platform/common/settings.h"

namespace platform {

std::string BoardUploadAddress(const std::string& board_address, const std::string& name) {
  std::string address = board_address;
  while (!address.empty() && address.back() == '/') address.pop_back();
  address += "/api/runs?name=";
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '_' || byte == '.' || byte == '~') {
      address += c;
    } else {
      address += '%';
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
  const nlohmann::json json = nlohmann::json::parse(reply.body, nullptr, false);
  const bool taken = reply.status == 200 || reply.status == 201;
  if (taken && json.is_object() && json.contains("runs") && json["runs"].is_array() && !json["runs"].empty()) {
    for (const nlohmann::json& run : json["runs"]) {
      if (!run.is_object() || !run.contains("id") || !run["id"].is_number_integer() || !run.contains("souls") ||
          !run["souls"].is_number_integer() || !run.contains("rank") || !run["rank"].is_number_integer()) {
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
  if (board_address.empty()) return {};
  return ReadBoardAnswer(PostToBoard(BoardUploadAddress(board_address, name), replay, kBoardSeconds));
}

BoardAnswer SendRunToBoard(const std::vector<std::uint8_t>& replay) {
  const Settings& settings = CurrentSettings();
  return SendRunToBoard(replay, settings.board_address,
                        settings.board_name.empty() ? kDefaultBoardName : settings.board_name);
}

}  // namespace platform
