/*
 * Builds the board's HTML page as one string, in English or Japanese. PageLanguage settles the
 * language first; its result belongs in PageView::language, by which RenderPage picks one of two
 * tables of words. The runs are written in the order and with the ranks they arrive with, and the
 * links to other pages are worked out from the offset, the page size and the total. Names go
 * through EscapeHtml, while the words and the style sheet are inserted as they are.
 */
#include "board/page.h"

#include <algorithm>
#include <cctype>

#include "board/board.h"
#include "board/names.h"

namespace board {
namespace {

// Both tables below fill these fields by position, so a field added or moved here must be added or
// moved in each of them. The texts go into the page unescaped and must already be valid HTML.
struct Words {
  const char* title;
  const char* intro;
  const char* rank;
  const char* name;
  const char* souls;
  const char* date;
  const char* replay;
  const char* watch;
  const char* download;
  const char* none;
  const char* newer;
  const char* older;
  const char* other_language;
  const char* other_code;
};

constexpr Words kEnglish = {
    "VOLUKIRA! — best runs",
    "Every run here was played again by the board with the game's own code before it counted.",
    "#",
    "Name",
    "Souls",
    "Date",
    "Replay",
    "Watch",
    "Download",
    "No run has been sent yet.",
    "← Better",
    "More →",
    "日本語",
    "ja",
};

constexpr Words kJapanese = {
    "VOLUKIRA! — ベストラン",
    "ここにあるランはすべて、ボードがゲーム自身のコードで再生し直してから記録されました。",
    "順位",
    "名前",
    "魂",
    "日付",
    "リプレイ",
    "見る",
    "ダウンロード",
    "まだランは送られていません。",
    "← 上位",
    "次へ →",
    "English",
    "en",
};

constexpr char kStyle[] = R"(
:root { color-scheme: dark; --sky: #1b2a4a; --cloud: #e8eef8; --gold: #f3c75f; }
* { box-sizing: border-box; }
body { margin: 0; font-family: system-ui, "Noto Sans CJK JP", "IPAGothic", sans-serif; background: var(--sky);
  color: var(--cloud); line-height: 1.5; }
main { max-width: 46rem; margin: 0 auto; padding: 1rem; }
header { display: flex; justify-content: space-between; align-items: baseline; gap: 1rem; flex-wrap: wrap; }
h1 { font-size: 1.6rem; margin: 0.5rem 0; color: var(--gold); }
p.intro { margin: 0 0 1rem; opacity: 0.85; }
a { color: var(--gold); }
table { width: 100%; border-collapse: collapse; }
th, td { padding: 0.45rem 0.4rem; text-align: left; border-bottom: 1px solid #33466e; }
th { font-weight: 600; opacity: 0.8; }
td.rank, td.souls, th.souls { text-align: right; font-variant-numeric: tabular-nums; }
td.souls { font-weight: 700; font-size: 1.1rem; }
td.name { overflow-wrap: anywhere; }
tr:nth-child(-n+3) td.rank { color: var(--gold); font-weight: 700; }
td.replay a { margin-right: 0.6rem; white-space: nowrap; }
nav { display: flex; justify-content: space-between; margin-top: 1rem; }
@media (max-width: 32rem) {
  main { padding: 0.6rem; }
  h1 { font-size: 1.3rem; }
  th.date, td.date { display: none; }
  td.replay a { display: block; margin: 0; }
}
)";

std::string Attribute(const std::string& text) { return EscapeHtml(text); }

}  // namespace

// An explicit choice wins if it is exactly "ja" or "en"; anything else falls through to the
// browser's list, and to English when that has neither.
std::string PageLanguage(const std::string& asked, const std::string& accept_language) {
  if (asked == "ja" || asked == "en") return asked;
  // The first of the browser's languages the page has.
  std::string lower = accept_language;
  // Taking unsigned char matters: tolower is undefined for the negative values a plain char may
  // hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t start = 0;
  while (start < lower.size()) {
    std::size_t end = lower.find(',', start);
    if (end == std::string::npos) end = lower.size();
    std::string tag = lower.substr(start, end - start);
    // The weight after ';' is dropped, so order alone decides: "fr, ja-JP;q=0.8, en;q=0.9" gives
    // "ja".
    tag = tag.substr(0, tag.find(';'));
    // For a tag of spaces the search returns npos, and erase then empties it, so it matches
    // neither language.
    tag.erase(0, tag.find_first_not_of(' '));
    if (tag.rfind("ja", 0) == 0) return "ja";
    if (tag.rfind("en", 0) == 0) return "en";
    start = end + 1;
  }
  return "en";
}

std::string RenderPage(const PageView& view) {
  // Any language but "ja" gets the English words, yet view.language itself is written into the
  // lang attribute and the page links unescaped. It must therefore be one of PageLanguage's two
  // values.
  const Words& w = view.language == "ja" ? kJapanese : kEnglish;
  std::string html;
  html += "<!DOCTYPE html>\n<html lang=\"" + view.language + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += std::string("<title>") + w.title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
  // This link carries no offset, so changing the language leads back to the first page.
  html += std::string("<header><h1>") + w.title + "</h1><a href=\"?lang=" + w.other_code + "\" hreflang=\"" +
          w.other_code + "\">" + w.other_language + "</a></header>\n";
  html += std::string("<p class=\"intro\">") + w.intro + "</p>\n";
  if (view.runs.empty()) {
    html += std::string("<p class=\"none\">") + w.none + "</p>\n";
  } else {
    html += std::string("<table>\n<thead><tr><th class=\"rank\">") + w.rank + "</th><th>" + w.name +
            "</th><th class=\"souls\">" + w.souls + "</th><th class=\"date\">" + w.date + "</th><th>" + w.replay +
            "</th></tr></thead>\n<tbody>\n";
    for (const Run& run : view.runs) {
      const std::string id = std::to_string(run.id);
      const std::string replay = "/api/runs/" + id + "/replay";
      // The date is cut to ten characters, the length of YYYY-MM-DD, which drops the time of day.
      html += "<tr><td class=\"rank\">" + std::to_string(run.rank) + "</td><td class=\"name\">" + EscapeHtml(run.name) +
              "</td><td class=\"souls\">" + std::to_string(run.souls) + "</td><td class=\"date\">" +
              IsoDate(run.date_ms).substr(0, 10) + "</td><td class=\"replay\">";
      if (view.playable) {
        html += "<a href=\"/play/index.html?replay=" + Attribute(replay) + "\">" + w.watch + "</a>";
      }
      html += "<a href=\"" + Attribute(replay) + "\" download=\"volukira-run-" + id + ".vkr\">" + w.download +
              "</a></td></tr>\n";
    }
    html += "</tbody>\n</table>\n";
  }
  // Written as &amp; because it lands inside an href; the browser reads it as a plain &. It keeps
  // the chosen language from page to page.
  const std::string lang = "&amp;lang=" + view.language;
  html += "<nav>";
  // An offset smaller than a page, say 30 with 50 per page, goes back to 0 and not to -20. The
  // empty span holds the left place, so that the other link stays at the right under
  // space-between.
  html += view.offset > 0 ? "<a href=\"?offset=" + std::to_string(std::max(0, view.offset - view.per_page)) + lang +
                                "\">" + w.newer + "</a>"
                          : "<span></span>";
  // With 120 runs, offset 50 and 50 rows shown, 100 < 120 gives a link to offset 100; there the 20
  // rows left make 120 and the link is gone.
  if (view.offset + static_cast<std::int64_t>(view.runs.size()) < view.total) {
    html += "<a href=\"?offset=" + std::to_string(view.offset + view.per_page) + lang + "\">" + w.older + "</a>";
  }
  html += "</nav>\n</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace board
