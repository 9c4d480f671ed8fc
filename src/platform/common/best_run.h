#pragma once
// The best run: the most souls a player has led to heaven in one run, with its date, kept
// between runs of the game in a small TOML file. Only a run played live counts: never one
// watched or verified from a replay.
#include <string>
#include <vector>

namespace platform {

struct BestRun {
  int souls = -1;    // -1: no run has ended yet
  std::string date;  // YYYY-MM-DD, the day it was played
};

// The best run a file's text holds; `problems` gets a line for what could not be used.
BestRun ParseBestRun(const std::string& text, const std::string& file, std::vector<std::string>& problems);
std::string FormatBestRun(const BestRun& best);

// Reads the record in `folder` (empty: nothing is read or written).
void LoadBestRun(const std::string& folder);
const BestRun& KeptBestRun();
// A run played live ended with `souls` on `date`: kept, and written whole, when it beats the
// best. Whether it did.
bool OfferRun(int souls, const std::string& date);
// Today, as the record writes it.
std::string Today();

}  // namespace platform
