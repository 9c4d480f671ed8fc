#pragma once
// The board's page: the best runs, each with its replay to download and, where the browser build
// is served beside the board, to watch. In English or Japanese; readable on a phone.
#include <cstdint>
#include <string>
#include <vector>

#include "board/store.h"

namespace board {

struct PageView {
  std::string language = "en";  // en or ja
  std::vector<Run> runs;
  int offset = 0;
  int per_page = 50;
  std::int64_t total = 0;
  bool playable = false;  // the browser build is served at /play/
};

// The language a page is given in: asked for (?lang=), else the browser's first it has.
std::string PageLanguage(const std::string& asked, const std::string& accept_language);

std::string RenderPage(const PageView& view);

}  // namespace board
