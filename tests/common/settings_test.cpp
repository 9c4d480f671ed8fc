// The player's settings and best run as files: what each good or broken file gives the game and
// what the game says of it; a change written whole and read back; the command line's options
// holding for one run and never written; a record beaten only by a better run.
#include "platform/common/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/common/best_run.h"

namespace {

using platform::DefaultSettings;
using platform::ParseSettings;
using platform::Settings;

// One settings file and what must come of it. The expected settings are written as changes to the
// defaults, so a case names only what its file manages to set, and everything it leaves out is
// checked to have kept its default.
struct FileCase {
  const char* name;
  const char* text;
  std::function<void(Settings&)> expected;  // the defaults, changed so
  std::vector<std::string> said;            // each problem, as said ("FILE:LINE: ...")
};

// clang-format off
const FileCase kFileCases[] = {
    {"empty", "", [](Settings&) {}, {}},
    {"every setting",
     "[screen]\nfullscreen = true\nwindow_width = 1000\nwindow_height = 700\ninteger_scale = true\n"
     "[sound]\nvolume = 35\nmute = true\n[language]\nlang = \"pt_BR\"\n"
     "[keys]\nleft = [\"A\"]\nright = [\"D\"]\njump = [\"J\", \"Space\"]\ngo_on = [\"K\"]\nback = [\"Backspace\"]\n"
     "[pad]\njump = [\"x\", \"a\"]\ngo_on = [\"start\", \"y\"]\nback = [\"rightshoulder\"]\n",
     [](Settings& s) {
       s.fullscreen = true;
       s.window_width = 1000;
       s.window_height = 700;
       s.integer_scale = true;
       s.volume = 35;
       s.mute = true;
       s.language = "pt_BR";
       // The keys stand in the order of the text above: left, right, jump, going on, back. The pad
       // has no moving actions, so its list starts with jump.
       s.keys[0].keys = {"A"};
       s.keys[1].keys = {"D"};
       s.keys[2].keys = {"J", "Space"};
       s.keys[3].keys = {"K"};
       s.keys[4].keys = {"Backspace"};
       s.pad[0].buttons = {"x", "a"};
       s.pad[1].buttons = {"start", "y"};
       s.pad[2].buttons = {"rightshoulder"};
     },
     {}},
    {"an unknown key, the rest kept", "[sound]\nloudness = 3\nvolume = 20\n",
     [](Settings& s) { s.volume = 20; }, {"s.toml:2: sound.loudness is not a setting"}},
    {"an unknown section", "[graphics]\nshaders = true\n[sound]\nmute = true\n",
     [](Settings& s) { s.mute = true; }, {"s.toml:1: [graphics] is not a section of the settings"}},
    {"a volume out of range", "[sound]\nvolume = 150\nmute = true\n",
     [](Settings& s) { s.mute = true; }, {"s.toml:2: sound.volume is a whole number from 0 to 100"}},
    {"a word for a switch", "[screen]\nfullscreen = \"yes\"\n", [](Settings&) {},
     {"s.toml:2: screen.fullscreen is true or false"}},
    {"a fraction for a size", "[screen]\nwindow_width = 640.5\nwindow_height = 640\n",
     [](Settings& s) { s.window_height = 640; }, {"s.toml:2: screen.window_width is a whole number from 0 to 16384"}},
    {"a broken line, the others kept", "[sound]\nvolume = 20\nmute = yes please\n[screen]\nfullscreen = true\n",
     [](Settings& s) {
       s.volume = 20;
       s.fullscreen = true;
     },
     {"s.toml:3: "}},
    {"a language that is no language", "[language]\nlang = \"../../etc\"\n", [](Settings&) {},
     {"s.toml:2: language.lang is a language such as \"ja\", \"en\" or \"pt_BR\""}},
    {"a key that is not a list", "[keys]\njump = \"Space\"\n", [](Settings&) {},
     {"s.toml:2: keys.jump is a list of key names, such as [\"Space\", \"Z\"]"}},
    {"no key at all", "[keys]\nback = []\n", [](Settings&) {},
     {"s.toml:2: keys.back is a list of key names, such as [\"Space\", \"Z\"]"}},
    {"a board", "[board]\naddress = \"https://board.example:8642\"\nname = \"天使\"\n",
     [](Settings& s) {
       // The port in the address and the Japanese name are to come through unchanged.
       s.board_address = "https://board.example:8642";
       s.board_name = "天使";
     },
     {}},
    {"a board that is no address", "[board]\naddress = \"ftp://x\"\n[sound]\nmute = true\n",
     [](Settings& s) { s.mute = true; },
     {"s.toml:2: board.address is a board's address, such as \"https://board.example\""}},
    {"a section that is a value", "sound = 3\n", [](Settings&) {},
     {"s.toml:1: [sound] is a section"}},
    {"buttons in any case, one named twice", "[pad]\njump = [\"A\", \"DpUp\", \"a\"]\n",
     [](Settings& s) { s.pad[0].buttons = {"a", "dpup"}; }, {}},
    {"an unknown button, the others bound", "[pad]\njump = [\"z\", \"x\"]\n",
     [](Settings& s) { s.pad[0].buttons = {"x"}; },
     {"s.toml:2: pad.jump: no button is called \"z\" (names as in \"a\", \"x\", \"start\", \"leftshoulder\", \"dpup\")"}},
    {"no known button: the default holds", "[pad]\ngo_on = [\"select\"]\n[sound]\nmute = true\n",
     [](Settings& s) { s.mute = true; }, {"s.toml:2: pad.go_on: no button is called \"select\""}},
    {"a button said on its own line", "[pad]\nback = [\n  \"b\",\n  \"triangle\",\n]\n", [](Settings&) {},
     {"s.toml:4: pad.back: no button is called \"triangle\""}},
    {"Back opens the options", "[pad]\nback = [\"back\", \"y\"]\n", [](Settings& s) { s.pad[2].buttons = {"y"}; },
     {"s.toml:2: pad.back: \"back\" opens the options, it is not bound"}},
    {"the d-pad's left and right move", "[pad]\njump = [\"dpleft\", \"dpright\"]\n", [](Settings&) {},
     {"s.toml:2: pad.jump: \"dpleft\" moves left and right, it is not bound",
      "s.toml:2: pad.jump: \"dpright\" moves left and right, it is not bound"}},
    {"too many buttons",
     "[pad]\njump = [\"a\", \"b\", \"x\", \"y\", \"start\", \"guide\", \"leftstick\", \"rightstick\", "
     "\"leftshoulder\", \"rightshoulder\"]\n",
     [](Settings& s) { s.pad[0].buttons = {"a", "b", "x", "y", "start", "guide", "leftstick", "rightstick"}; },
     {"s.toml:2: pad.jump: more than 8 buttons; \"leftshoulder\" and the rest are left out"}},
    {"a button that is not a list", "[pad]\nback = \"b\"\n", [](Settings&) {},
     {"s.toml:2: pad.back is a list of button names, such as [\"a\", \"x\"]"}},
    {"no button at all", "[pad]\njump = []\n", [](Settings&) {},
     {"s.toml:2: pad.jump is a list of button names, such as [\"a\", \"x\"]"}},
    {"a number for a button", "[pad]\njump = [3, \"y\"]\n", [](Settings& s) { s.pad[0].buttons = {"y"}; },
     {"s.toml:2: pad.jump is a list of button names, such as [\"a\", \"x\"]"}},
    {"a pad action the game has not", "[pad]\npause = [\"start\"]\n", [](Settings&) {},
     {"s.toml:2: pad.pause is not a setting"}},
};
// clang-format on

TEST(SettingsFileTest, EachFileGivesItsSettingsAndSaysWhatItCannotUse) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    // The name given here is only put in front of the problems, as in "s.toml:2: ...". No file is
    // opened.
    const Settings got = ParseSettings(c.text, "s.toml", problems);
    Settings expected = DefaultSettings();
    c.expected(expected);
    EXPECT_TRUE(got == expected);
    // The comparison above can only say that something differs. These two print their values when
    // they fail.
    EXPECT_EQ(got.volume, expected.volume);
    EXPECT_EQ(got.fullscreen, expected.fullscreen);
    // Must hold before the loop, which reads the expected lines by the index of the problems
    // found. Both a problem too many and one too few end the case.
    ASSERT_EQ(problems.size(), c.said.size()) << (problems.empty() ? "" : problems.front());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // A line toml++ could not read is named by its line; the words are toml++'s.
      EXPECT_EQ(problems[i].rfind(c.said[i], 0), 0u) << problems[i];
    }
  }
}

// Takes settings through FormatSettings and back through ParseSettings without a file, so a
// failure here lies in the text and not in the writing of it.
TEST(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
  Settings settings = DefaultSettings();
  settings.fullscreen = true;
  settings.window_width = 1234;
  settings.window_height = 987;
  settings.volume = 70;
  settings.mute = true;
  settings.language = "en";
  settings.board_address = "http://127.0.0.1:8642";
  // An apostrophe, an ampersand and double quotes: the quotes would end a TOML string early if
  // they were written without escaping.
  settings.board_name = "O'Neil & \"co\"";
  // The last name holds a quote and a backslash, the two characters that need escaping in such a
  // string. The others have spaces inside.
  settings.keys[2].keys = {"Space", "Right Shift", "Keypad Enter", "\"quoted\\"};
  settings.pad[1].buttons = {"leftshoulder", "dpup"};
  std::vector<std::string> problems;
  EXPECT_TRUE(ParseSettings(platform::FormatSettings(settings), "s.toml", problems) == settings);
  // The list is read only when the check fails, and then it has a first entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(ParseSettings(platform::FormatSettings(DefaultSettings()), "s.toml", problems) == DefaultSettings());
}

TEST(SettingsFileTest, TheCommandLineHoldsOverTheKeptSettings) {
  Settings kept = DefaultSettings();
  kept.volume = 30;
  kept.fullscreen = true;
  platform::Options options;
  options.volume = 80;
  // The kept settings ask for the full screen, so this shows that an option can also switch a kept
  // setting off.
  options.window = platform::WindowMode::kWindow;
  options.language = "en";
  // Gives the joined settings back as a value of their own, which is what the checks below read.
  const Settings run = platform::WithOptions(kept, options);
  EXPECT_EQ(run.volume, 80);
  EXPECT_FALSE(run.fullscreen);
  EXPECT_EQ(run.language, "en");
  EXPECT_FALSE(run.mute) << "what the command line leaves alone is kept";
}

// A folder of the test's own for the files.
class SettingsFolderTest : public ::testing::Test {
 protected:
  // The process number keeps test programs running at the same time out of each other's folder,
  // and the spaces in the name try paths that have them. What an earlier process of the same
  // number left is removed first, as the tests count on an empty folder.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("volukira settings " + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Gives the owner full rights again before the removal, which needs them to list and empty the
    // folder.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder_);
    // The settings and the best run are held for the whole process, not by the fixture. Loading
    // from no folder lets go of this test's files, so the next test does not begin with its
    // values.
    platform::LoadSettings("", {});
    platform::LoadBestRun("");
  }
  // Gives the file's bytes as they are. A file that cannot be opened reads as an empty text.
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Runs the action and returns what it wrote to stderr. Only one capture can be open at a time in
  // GoogleTest, so an action must not call Said itself.
  std::string Said(const std::function<void()>& action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
  }
  std::filesystem::path folder_;
};

TEST_F(SettingsFolderTest, AChangeIsWrittenWholeAndReadBackOptionsAreNot) {
  platform::Options options;
  // Given as an option, so it must show in the current settings and yet not count as a change
  // worth saving.
  options.mute = true;  // for this run only
  EXPECT_EQ(Said([&] { platform::LoadSettings(folder_.string(), options); }), "");
  EXPECT_TRUE(platform::CurrentSettings().mute);
  // Called before anything has changed: had the option counted as a change, this would create the
  // file.
  platform::SaveChangedSettings();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "settings.toml")) << "nothing changed, nothing written";

  platform::ChangeSettings([](Settings& s) { s.volume = 60; });
  platform::SaveChangedSettings();
  // Counts the entries of the folder. The settings file must be the only one, so whatever the
  // writing used on its way there has to be gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "no temporary file left";

  // Loads again without options, so the values below can only come from the file.
  platform::LoadSettings(folder_.string(), {});
  EXPECT_EQ(platform::CurrentSettings().volume, 60);
  EXPECT_FALSE(platform::CurrentSettings().mute) << "--mute held for its run only";
}

TEST_F(SettingsFolderTest, ABrokenFileIsLeftAsItIsUntilASettingChanges) {
  const std::string broken = "[sound]\nvolume = 40\nmute = maybe\n";
  std::ofstream(folder_ / "settings.toml", std::ios::binary) << broken;
  const std::string said = Said([&] { platform::LoadSettings(folder_.string(), {}); });
  EXPECT_NE(said.find((folder_ / "settings.toml").string() + ":3: "), std::string::npos) << said;
  EXPECT_NE(said.find("the default holds"), std::string::npos) << said;
  EXPECT_EQ(platform::CurrentSettings().volume, 40);
  // Nothing has changed since loading, so the player's text stays as it was, to the byte. Writing
  // here would lose the line the player might still want to mend.
  platform::SaveChangedSettings();
  EXPECT_EQ(Read(folder_ / "settings.toml"), broken);
  // A real change makes the next save write the file anew. The broken line is gone from it, while
  // the volume of 40 read from the broken file is carried over.
  platform::ChangeSettings([](Settings& s) { s.mute = true; });
  platform::SaveChangedSettings();
  std::vector<std::string> problems;
  const Settings written = ParseSettings(Read(folder_ / "settings.toml"), "s", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(written.volume, 40);
  EXPECT_TRUE(written.mute);
}

TEST_F(SettingsFolderTest, AFolderWhereTheFileShouldBeGivesTheDefaultsAndOneLine) {
  // A folder under the file's own name can neither be read as a file nor replaced by one, so
  // loading and saving both fail in this one test.
  std::filesystem::create_directories(folder_ / "settings.toml");
  const std::string said = Said([&] { platform::LoadSettings(folder_.string(), {}); });
  EXPECT_NE(said.find("cannot read the settings"), std::string::npos) << said;
  EXPECT_TRUE(platform::CurrentSettings() == DefaultSettings());
  platform::ChangeSettings([](Settings& s) { s.volume = 10; });
  const std::string writing = Said([] { platform::SaveChangedSettings(); });
  EXPECT_NE(writing.find("cannot write the settings"), std::string::npos) << writing;
  // One newline is one line: the failed write is not reported again by a deeper step.
  EXPECT_EQ(std::count(writing.begin(), writing.end(), '\n'), 1);
}

// A folder the settings cannot be written in (here, one that cannot be made: a plain file stands
// in its way, which holds for root too) is said once, and the game goes on with the change.
TEST_F(SettingsFolderTest, AnUnwritableFolderIsSaidOnceAndTheGameGoesOn) {
  // With a plain file called "config", no folder can be made below it.
  std::ofstream(folder_ / "config") << "a file";
  platform::LoadSettings((folder_ / "config" / "volukira").string(), {});
  platform::ChangeSettings([](Settings& s) { s.volume = 10; });
  EXPECT_NE(Said([] { platform::SaveChangedSettings(); }).find("cannot write the settings"), std::string::npos);
  // A second change is needed, since without one the next save would be silent for having nothing
  // to write rather than for having complained already.
  platform::ChangeSettings([](Settings& s) { s.volume = 20; });
  EXPECT_EQ(Said([] { platform::SaveChangedSettings(); }), "") << "said once";
  // The failed saves take nothing back: the running game keeps the last value set.
  EXPECT_EQ(platform::CurrentSettings().volume, 20);
}

TEST_F(SettingsFolderTest, NoFolderReadsAndWritesNothing) {
  // An empty folder name means that no files are kept. Changes still hold in memory, saving does
  // nothing, and the path of the settings file is empty.
  platform::LoadSettings("", {});
  platform::ChangeSettings([](Settings& s) { s.volume = 10; });
  platform::SaveChangedSettings();
  EXPECT_EQ(platform::CurrentSettings().volume, 10);
  EXPECT_TRUE(platform::SettingsFile().empty());
}

TEST(BestRunFileTest, GoodAndBrokenRecords) {
  const struct {
    const char* text;
    // -1 stands for no record. It has to differ from 0, because a run that saved no soul is a
    // record that can be read.
    int souls;
    bool problem;
  } cases[] = {
      {"souls = 42\ndate = 2026-12-01\n", 42, false},
      {"souls = 0\ndate = 2026-01-31\n", 0, false},
      {"", -1, true},
      {"souls = -3\ndate = 2026-12-01\n", -1, true},
      {"souls = 42\n", -1, true},
      {"souls = \"many\"\ndate = 2026-12-01\n", -1, true},
      {"souls = 42\ndate = yesterday\n", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    // A record counts as a whole: 42 souls with a missing or unreadable date give -1, unlike the
    // settings, where one bad value leaves the others in use.
    const platform::BestRun best = platform::ParseBestRun(c.text, "best.toml", problems);
    EXPECT_EQ(best.souls, c.souls);
    EXPECT_EQ(!problems.empty(), c.problem);
  }
  std::vector<std::string> problems;
  // Writes a record and reads it back, so that the text FormatBestRun makes is one ParseBestRun
  // takes.
  const platform::BestRun read = platform::ParseBestRun(platform::FormatBestRun({57, "2026-12-14"}), "b", problems);
  EXPECT_EQ(read.souls, 57);
  EXPECT_EQ(read.date, "2026-12-14");
}

TEST_F(SettingsFolderTest, OnlyABetterRunIsKept) {
  platform::LoadBestRun(folder_.string());
  EXPECT_EQ(platform::KeptBestRun().souls, -1);
  // With nothing kept the souls are -1, so 30 is better. The offers after it must each be held
  // against the 30: the same again and 12 are turned down, and 31 is taken.
  EXPECT_TRUE(platform::OfferRun(30, "2026-12-01"));
  EXPECT_FALSE(platform::OfferRun(30, "2026-12-02")) << "a tie is no new best";
  EXPECT_FALSE(platform::OfferRun(12, "2026-12-03"));
  EXPECT_TRUE(platform::OfferRun(31, "2026-12-04"));
  // Reads the folder again without any call to save, which shows that OfferRun wrote the record
  // itself.
  platform::LoadBestRun(folder_.string());
  EXPECT_EQ(platform::KeptBestRun().souls, 31);
  EXPECT_EQ(platform::KeptBestRun().date, "2026-12-04");
}

TEST_F(SettingsFolderTest, ABrokenRecordIsSaidAndABetterRunWritesItAnew) {
  // Broken at its first line, which the complaint must name.
  std::ofstream(folder_ / "best.toml", std::ios::binary) << "souls = lots\n";
  const std::string said = Said([&] { platform::LoadBestRun(folder_.string()); });
  EXPECT_NE(said.find("best.toml:1: "), std::string::npos) << said;
  EXPECT_EQ(platform::KeptBestRun().souls, -1);
  // A record that could not be read leaves -1 behind, so even 5 souls beat it and replace the
  // broken file.
  EXPECT_TRUE(platform::OfferRun(5, "2026-12-14"));
  platform::LoadBestRun(folder_.string());
  EXPECT_EQ(platform::KeptBestRun().souls, 5);
}

// A player's file that cannot be used, of either kind: the defaults hold, one line names the file
// and why (a problem found many times is said once, with how many), and the window is told.
TEST_F(SettingsFolderTest, AFileThatCannotBeUsedGivesTheDefaultsOneLineAndANotice) {
  using platform::FileComplaint;
  std::string random_bytes;
  // The same bytes on every run, each from 0 to 250. The first is 13 and the second 151 (7932 %
  // 251), which is 0x97 and cannot begin a character in UTF-8, so the file is no text from its
  // second byte on.
  for (int i = 0; i < 4000; ++i) random_bytes += static_cast<char>((i * 7919 + 13) % 251);
  // Each case makes its bad file at the path it is given, so all of them serve both kinds of file.
  // The large one is 65537 bytes, one more than 64 KiB, and consists of "#" alone, which TOML
  // would read as a comment: its size is the only thing against it.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    FileComplaint complaint;
    // A part of the line expected. For random bytes it is only the "; " that ends the reason, as
    // the words differ between the two kinds; those for the settings are checked on their own
    // below.
    const char* why;
  } cases[] = {
      {"a folder", [](const auto& path) { std::filesystem::create_directories(path); }, FileComplaint::kNotAFile,
       ": it is a folder, not a file; "},
      {"too large", [](const auto& path) { std::ofstream(path) << std::string(64 * 1024 + 1, '#'); },
       FileComplaint::kTooLarge, ": it is larger than 64 KiB; "},
      {"random bytes", [&](const auto& path) { std::ofstream(path, std::ios::binary) << random_bytes; },
       FileComplaint::kDamaged, "; "},
  };
  for (const char* kind : {"settings.toml", "best.toml"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind) + ", " + c.name);
      std::filesystem::remove_all(folder_ / kind);
      c.make(folder_ / kind);
      // The count goes on through all the cases and is never set back, so each case measures from
      // where it began.
      const std::uint32_t notices_before = platform::FileNoticesMade();
      // Both files are loaded though only one is there. The absent one must add no line, or the
      // count of one below would not hold.
      const std::string said = Said([&] {
        platform::LoadSettings(folder_.string(), {});
        platform::LoadBestRun(folder_.string());
      });
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find((folder_ / kind).string()), std::string::npos) << said;
      EXPECT_NE(said.find(c.why), std::string::npos) << said;
      if (c.complaint == FileComplaint::kDamaged && std::string(kind) == "settings.toml") {
        EXPECT_NE(said.find("not a settings file: it is not text (UTF-8); the default holds"), std::string::npos)
            << said;
      }
      EXPECT_TRUE(platform::CurrentSettings() == DefaultSettings());
      EXPECT_EQ(platform::KeptBestRun().souls, -1);
      EXPECT_EQ(platform::FileNoticesMade(), notices_before + 1);
      // Asserted, because the last notice is read next and an empty list has none.
      ASSERT_FALSE(platform::FileNotices().empty());
      EXPECT_EQ(platform::FileNotices().back().name, kind);
      EXPECT_EQ(platform::FileNotices().back().complaint, c.complaint);
      // Clears the file away so that the next kind is tried with no bad file of this kind beside
      // it.
      std::filesystem::remove_all(folder_ / kind);
    }
  }
}

// A text of which no line can be read is said to be no settings file, in one line; lines
// found many times are said once each, with how many times.
TEST(SettingsFileTest, AFileOfNothingButBrokenLinesIsSaidInOneLine) {
  std::string text;
  // Not one of the 80 lines can be read, yet the message speaks of 50: the count stops there and
  // does not go through the whole file.
  for (int line = 0; line < 80; ++line) text += "=== not toml ===\n";
  std::vector<std::string> problems;
  EXPECT_TRUE(ParseSettings(text, "s.toml", problems) == DefaultSettings());
  EXPECT_EQ(problems, std::vector<std::string>{"s.toml: not a settings file: 50 of its lines cannot be read"});
  problems.clear();
  // The first two lines are good TOML, but the bytes 0xFF and 0xFE never occur in UTF-8. The
  // complaint is then about the whole text, without a line number.
  ParseSettings("[sound]\nvolume = 40\n\xff\xfe\n", "s.toml", problems);
  EXPECT_EQ(problems, std::vector<std::string>{"s.toml: not a settings file: it is not text (UTF-8)"});
}

// Lines found many times are said once each, in the order first found, with how many times.
TEST(DiagnosticsTest, RepeatedLinesAreSaidOnceWithACount) {
  // The count stands behind a line only when it was found more than once. "a" keeps its place in
  // front though two of its three finds come after "b".
  EXPECT_EQ(platform::EachOnce({"a", "b", "a", "a", "c"}), (std::vector<std::string>{"a (3 times)", "b", "c"}));
  EXPECT_EQ(platform::EachOnce({}), std::vector<std::string>{});
}

}  // namespace
