// The command line: every option, its mistakes and exit statuses; where the game's files are
// looked for.
#include "platform/common/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/data_folder.h"

namespace {

using platform::CommandLine;
using platform::Options;
using platform::ParseCommandLine;
using platform::SessionMode;
using platform::WindowMode;

// Builds an argv like the one main receives: the program's name first and a null pointer at the
// end that the count leaves out. The words are taken by value, since the pointers lead into them.
CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "volukira");
  std::vector<char*> argv;
  // Pointers are taken only after the insertion above, which can move the strings.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

template <typename Value>
std::string Given(const std::optional<Value>& value) {
  // An option not given prints as "-", which keeps it apart from one given as 0 or false:
  // "--volume 0" prints "0".
  return value ? std::to_string(*value) : "-";
}

// Puts the options into one string, so a single comparison also catches an option that changed a
// field it should not touch, and a failure shows both sides whole. A new field of Options has to
// be added here, or the table will not notice it.
std::string Describe(const Options& o) {
  return "data '" + o.data_folder + "' verbose " + std::to_string(o.verbose) + " session " +
         std::to_string(static_cast<int>(o.session)) + " '" + o.session_file + "' window " +
         std::to_string(static_cast<int>(o.window)) + " scale " + std::to_string(o.scale) + " integer " +
         Given(o.integer_scale) + " mute " + Given(o.mute) + " volume " + Given(o.volume) + " lang '" + o.language +
         "' no settings " + std::to_string(o.no_settings) + " json " + std::to_string(o.json);
}

struct OptionCase {
  std::vector<std::string> words;
  int exit_status;   // -1: the game starts
  // Compared with the start of the output only, so a case may leave out the end of the message.
  const char* said;  // on standard error, or for --help/--version on standard output
  // Applied to a default Options to give the expected result, so a case names just what differs.
  // It is not used in cases that exit.
  std::function<void(Options&)> expected = [](Options&) {};  // the defaults, changed so
};

// A row with -1 must start the game with exactly the options it describes; 0 and 2 must end it
// with the text given. Numeric ranges are tried at both ends and just outside them: 1 and 8 pass
// for the scale, 0 and 9 do not.
const OptionCase kOptionCases[] = {
    {{}, -1, ""},
    {{"--help"}, 0, "Usage: volukira [OPTION]..."},
    {{"-h"}, 0, "Usage: volukira [OPTION]..."},
    {{"--verbose", "--help", "--bogus"}, 0, "Usage:"},
    {{"--version"}, 0, "VOLUKIRA! " VOLUKIRA_VERSION "\n"},
    {{"--data", "/opt/game"}, -1, "", [](Options& o) { o.data_folder = "/opt/game"; }},
    {{"--data=/opt/game"}, -1, "", [](Options& o) { o.data_folder = "/opt/game"; }},
    {{"--verbose"}, -1, "", [](Options& o) { o.verbose = true; }},
    {{"--record", "run.vkr"},
     -1,
     "",
     [](Options& o) {
       // The mode and its file are set together by one option.
       o.session = SessionMode::kRecord;
       o.session_file = "run.vkr";
     }},
    {{"--replay=run.vkr", "--verbose"},
     -1,
     "",
     [](Options& o) {
       o.session = SessionMode::kReplay;
       o.session_file = "run.vkr";
       o.verbose = true;
     }},
    {{"--verify", "run.vkr", "--data", "d"},
     -1,
     "",
     [](Options& o) {
       o.session = SessionMode::kVerify;
       o.session_file = "run.vkr";
       o.data_folder = "d";
     }},
    {{"--verify", "a", "--verify", "b"},
     -1,
     "",
     [](Options& o) {
       // The same option twice is no clash: the second file replaces the first. Two different
       // modes, such as --verify with --record, are refused.
       o.session = SessionMode::kVerify;
       o.session_file = "b";
     }},
    {{"--json", "--verify", "run.vkr"},
     -1,
     "",
     [](Options& o) {
       // Here --json stands before --verify and is still accepted, so whether they go together can
       // be judged only once all the options are read.
       o.session = SessionMode::kVerify;
       o.session_file = "run.vkr";
       o.json = true;
     }},
    {{"--json", "--replay", "run.vkr"}, 2, "volukira: --json goes with --verify (see volukira --help)\n"},
    {{"--json"}, 2, "volukira: --json goes with --verify"},
    {{"--json=1", "--verify", "a"}, 2, "volukira: option '--json' takes no value"},
    {{"--fullscreen"}, -1, "", [](Options& o) { o.window = WindowMode::kFullscreen; }},
    {{"--window", "--window"}, -1, "", [](Options& o) { o.window = WindowMode::kWindow; }},
    {{"--scale", "1"}, -1, "", [](Options& o) { o.scale = 1; }},
    {{"--scale=8", "--integer-scale"},
     -1,
     "",
     [](Options& o) {
       o.scale = 8;
       o.integer_scale = true;
     }},
    {{"--mute", "--volume", "0"},
     -1,
     "",
     [](Options& o) {
       // Muting and the volume are separate settings: giving both keeps both, and a volume of 0
       // counts as given.
       o.mute = true;
       o.volume = 0;
     }},
    {{"--volume=100"}, -1, "", [](Options& o) { o.volume = 100; }},
    {{"--no-settings"}, -1, "", [](Options& o) { o.no_settings = true; }},
    {{"--no-settings=yes"}, 2, "volukira: option '--no-settings' takes no value"},
    {{"--volume", "35"}, -1, "", [](Options& o) { o.volume = 35; }},
    {{"--lang", "en"}, -1, "", [](Options& o) { o.language = "en"; }},
    {{"--lang=ja", "--fullscreen", "--replay", "r.vkr"},
     -1,
     "",
     [](Options& o) {
       o.language = "ja";
       o.window = WindowMode::kFullscreen;
       // The comma joins two assignments in one statement; both fields are set.
       o.session = SessionMode::kReplay, o.session_file = "r.vkr";
     }},
    {{"--bogus"}, 2, "volukira: unknown option '--bogus' (see volukira --help)\n"},
    {{"-x"}, 2, "volukira: unknown option '-x' (see volukira --help)\n"},
    {{"--ver"}, 2, "volukira: ambiguous option '--ver' (see volukira --help)\n"},
    {{"--v"}, 2, "volukira: ambiguous option '--v' (see volukira --help)\n"},
    {{"--data"}, 2, "volukira: option '--data' needs a value (see volukira --help)\n"},
    {{"--record"}, 2, "volukira: option '--record' needs a value"},
    {{"--scale"}, 2, "volukira: option '--scale' needs a value"},
    {{"--data="}, 2, "volukira: --data needs a value that is not empty"},
    {{"--verify="}, 2, "volukira: --verify needs a value that is not empty"},
    {{"--verbose=yes"}, 2, "volukira: option '--verbose' takes no value"},
    {{"--mute=1"}, 2, "volukira: option '--mute' takes no value"},
    {{"--record", "a", "--replay", "b"}, 2, "volukira: --record and --replay cannot be used together"},
    {{"--verify", "a", "--record", "b"}, 2, "volukira: --verify and --record cannot be used together"},
    {{"--fullscreen", "--window"}, 2, "volukira: --fullscreen and --window cannot be used together"},
    {{"--scale", "0"}, 2, "volukira: --scale takes a whole number from 1 to 8, not '0'"},
    {{"--scale", "9"}, 2, "volukira: --scale takes a whole number from 1 to 8, not '9'"},
    {{"--scale", "2x"}, 2, "volukira: --scale takes a whole number from 1 to 8, not '2x'"},
    {{"--scale="}, 2, "volukira: --scale takes a whole number from 1 to 8, not ''"},
    {{"--volume", "101"}, 2, "volukira: --volume takes a whole number from 0 to 100, not '101'"},
    {{"--volume", "-5"}, 2, "volukira: --volume takes a whole number from 0 to 100, not '-5'"},
    {{"--volume", "50%"}, 2, "volukira: --volume takes a whole number from 0 to 100, not '50%'"},
    {{"--lang", "pt_BR"}, -1, "", [](Options& o) { o.language = "pt_BR"; }},
    {{"--lang", "english"}, 2, "volukira: --lang takes a language such as ja, en or pt_BR, not 'english'"},
    {{"--lang", "../en"}, 2, "volukira: --lang takes a language such as ja, en or pt_BR, not '../en'"},
    {{"play"}, 2, "volukira: unexpected argument 'play' (see volukira --help)\n"},
    {{"--verb"}, -1, "", [](Options& o) { o.verbose = true; }},  // the start of one option's name alone
    {{"--no"}, -1, "", [](Options& o) { o.no_settings = true; }},
    {{"--data", "--verbose"}, -1, "", [](Options& o) { o.data_folder = "--verbose"; }},  // the next word, whatever
    {{"play", "--bogus"}, 2, "volukira: unknown option '--bogus'"},                      // every option is read first
    {{"play", "--mute"}, 2, "volukira: unexpected argument 'play'"},
    {{"--mute", "--", "--verbose"}, 2, "volukira: unexpected argument '--verbose'"},
    {{"-"}, 2, "volukira: unexpected argument '-'"},
    {{"--bogus=1"}, 2, "volukira: unknown option '--bogus=1'"},
    {{"--=1"}, 2, "volukira: unknown option '--=1'"},
};

// A case that starts the game must print nothing and match its options. A case that ends must give
// its status and print on one stream only: standard output for status 0, standard error for a
// mistake.
TEST(CommandLineTest, EveryOptionItsMistakesAndExitStatuses) {
  for (const OptionCase& c : kOptionCases) {
    std::string words;
    for (const std::string& word : c.words) words += word + " ";
    SCOPED_TRACE("volukira " + words);
    const CommandLine line = Parse(c.words);
    if (c.exit_status < 0) {
      EXPECT_FALSE(line.exit_now.has_value());
      EXPECT_EQ(line.to_stdout + line.to_stderr, "");
      // Starts from the defaults, so a field the case does not mention must have kept its default
      // value.
      Options expected;
      c.expected(expected);
      EXPECT_EQ(Describe(line.options), Describe(expected));
      continue;
    }
    // Stops here if there is no status, since the next line reads it.
    ASSERT_TRUE(line.exit_now.has_value());
    EXPECT_EQ(*line.exit_now, c.exit_status);
    const std::string& said = c.exit_status == 0 ? line.to_stdout : line.to_stderr;
    const std::string& silent = c.exit_status == 0 ? line.to_stderr : line.to_stdout;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_EQ(silent, "");
    if (c.exit_status != 0) {
      // The first line break must be the last character, which makes the message exactly one line.
      EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
      // Checked for every mistake, also for those whose expected text above stops before the hint.
      EXPECT_NE(said.find("--help"), std::string::npos) << said;
    }
  }
}

// The list is kept by hand and includes the names of the values, as in "--scale N". A new option
// has to be added here for its help text to be checked.
TEST(CommandLineTest, HelpNamesEveryOption) {
  const std::string help = Parse({"--help"}).to_stdout;
  for (const char* name : {"--data DIR", "--verbose", "--record FILE", "--replay FILE", "--verify FILE", "--help",
                           "--version", "--fullscreen", "--window", "--scale N", "--integer-scale", "--mute",
                           "--volume N", "--lang LANG", "--no-settings", "--json", "Ctrl+Q"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

// A temporary tree in which some places hold the game's files.
class DataFolderTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs that run at the same time out of each other's
  // files.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("volukira data test " + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    // The data folder is kept for the whole process, so it is cleared here; otherwise the next
    // test would start with this one's, and the check made before any folder is set would fail.
    platform::SetDataFolder("");
    std::filesystem::remove_all(root_);
  }
  std::string Place(const std::string& name, bool with_files) {
    const std::filesystem::path place = root_ / name;
    // Makes the missing parents too, so the place itself exists in both cases and differs only in
    // having file/ inside.
    std::filesystem::create_directories(with_files ? place / "file" : place);
    // The stream is a temporary, so the picture is written and closed by the end of this
    // statement.
    if (with_files) std::ofstream(place / "file" / "title.jpg") << "x";
    return place.string();
  }
  std::filesystem::path root_;
};

TEST_F(DataFolderTest, TheFirstPlaceHoldingTheFilesIsChosen) {
  const std::string empty = Place("empty", false);
  const std::string second = Place("second", true);
  const std::string third = Place("third", true);
  EXPECT_EQ(platform::FirstHoldingGameFiles({empty, second, third}), second);
  // The same two places in the other order give the other answer: the position in the list
  // decides, not the name.
  EXPECT_EQ(platform::FirstHoldingGameFiles({third, second}), third);
  // A place that does not exist is passed over like an empty one, and finding none gives no value.
  EXPECT_EQ(platform::FirstHoldingGameFiles({empty, (root_ / "missing").string()}), std::nullopt);
  EXPECT_EQ(platform::FirstHoldingGameFiles({}), std::nullopt);
  // A file named "file" is not a folder of files.
  std::filesystem::create_directories(root_ / "plain");
  std::ofstream(root_ / "plain" / "file") << "x";
  // The place holds an entry of the right name, so checking merely that "file" exists would
  // wrongly accept it.
  EXPECT_FALSE(platform::HoldsGameFiles((root_ / "plain").string()));
  // Nor is a folder named file/ without the game's pictures in it.
  std::filesystem::create_directories(root_ / "home" / "file");
  EXPECT_FALSE(platform::HoldsGameFiles((root_ / "home").string()));
}

TEST_F(DataFolderTest, RelativeNamesOpenInsideTheDataFolderAbsoluteOnesAsTheyAre) {
  // Until a folder is set, a relative name comes back unchanged and so opens from the current
  // directory.
  EXPECT_STREQ(platform::DataPath("file/cl.bmp"), "file/cl.bmp") << "no data folder yet";
  platform::SetDataFolder("/usr/share/volukira");
  EXPECT_STREQ(platform::DataPath("file/cl.bmp"), "/usr/share/volukira/file/cl.bmp");
  // The data folder is still set here, yet an absolute path does not get it put in front.
  EXPECT_STREQ(platform::DataPath("/tmp/x.bmp"), "/tmp/x.bmp");
}

}  // namespace
