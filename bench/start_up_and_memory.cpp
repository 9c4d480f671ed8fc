// The game against a minimal SDL program, measured from outside on the display it is given
// (`make bench` runs it under Xvfb): the time from exec to the first presented frame, the peak
// resident memory, and over the warm frames of a scripted stretch of play the CPU used (idle and
// with one core busy), late frames and the heap allocations on every thread; then, standing
// still (the game on its title and paused, the minimal program waiting for events), the CPU used
// and the wake-ups a second. Both programs show the field at the same size: the size the game's
// window opens at on this display, the minimal program scaling its 640 x 640 picture to it. Runs
// alternate between the two programs; the figures are medians.
//   volukira_start_up_bench GAME MINIMAL PROBE DATA_FOLDER [ROUNDS]
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/field_scaling.h"
#include "platform/common/replay_file.h"

extern char** environ;

namespace {

namespace pump_state = platform::pump_state;
constexpr int kPlayFrames = 420;  // 120 to warm up, then 300 counted

struct Run {
  double start_up_ms = 0;
  double peak_mb = 0;
  double cpu_percent = 0;       // over the whole life of the process, start and loading included
  double play_cpu_percent = 0;  // over the warm frames of play only, as the probe measured it
  std::string allocations;      // the probe's summary
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Runs the program with the probe and `variables` added to the environment; fills what the
// run tells.
Run RunProgram(std::vector<std::string> words, const std::string& probe, const std::vector<std::string>& variables) {
  std::vector<std::string> environment{"LD_PRELOAD=" + probe};
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  environment.insert(environment.end(), variables.begin(), variables.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const long long started = NowNs();
  pid_t child = 0;
  Run run;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  // A watched replay waits at its end for the player: the run is closed, as the player would, a few
  // seconds after its frames have had time to play.
  int status = 0;
  rusage usage{};
  const long long close_at = started + static_cast<long long>((kPlayFrames / 60.0 + 3.0) * 1e9);
  bool closed = false;
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (!closed && NowNs() > close_at) {
      kill(child, SIGTERM);
      closed = true;
    }
    usleep(10000);
  }
  const double seconds = static_cast<double>(NowNs() - started) / 1e9;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.cpu_percent = 100.0 * cpu / seconds;
  for (const std::string& variable : variables) {
    const std::string name = variable.substr(0, variable.find('='));
    const std::string file = variable.substr(variable.find('=') + 1);
    if (name == "PROBE_FIRST_PRESENT") run.start_up_ms = static_cast<double>(std::stoll(Slurp(file)) - started) / 1e6;
    if (name == "PROBE_ALLOCATIONS") run.allocations = Slurp(file);
  }
  const std::size_t cpu_word = run.allocations.find(" cpu ");
  if (cpu_word != std::string::npos) run.play_cpu_percent = std::stod(run.allocations.substr(cpu_word + 5));
  return run;
}

// A session for the game to play: Return on the title and on the instructions, then frames of
// play with the angel jumping and sweeping from side to side.
void WriteScriptedPlay(const std::string& path) {
  platform::Replay play;
  play.game_version = "bench";
  play.seed = 1;
  play.runs = {{pump_state::kReturn, 2}, {0, 100}};
  // Longer than the time the run is given: the game is closed in play, before the replay ends and
  // its window waits for the player (which is not play).
  for (int sweep = 0; sweep < (kPlayFrames + 600 - 100) / 40; ++sweep) {
    play.runs.push_back({pump_state::kSpace, 10});
    play.runs.push_back({sweep % 2 ? pump_state::kLeft : pump_state::kRight, 30});
  }
  play.runs.push_back({pump_state::kClosed, 1});
  for (const platform::PumpRun& run : play.runs) play.pump_count += run.length;
  play.checkpoints = {{0, 0, 0, 0}};
  const std::vector<std::uint8_t> bytes = platform::EncodeReplay(play);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps one core busy while it lives.
struct BusyCore {
  BusyCore() {
    pid = fork();
    if (pid == 0) {
      for (volatile unsigned long spin = 0;; ++spin) {
      }
    }
  }
  ~BusyCore() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid;
};

// The size the game's window opens at on this display, with its default settings.
int GameWindowSize() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_GetDisplayUsableBounds(0, &usable);
    SDL_Quit();
  }
  const platform::OpeningSize size =
      platform::OpeningSizeOf({usable.w, usable.h}, platform::kAssumedDecorations, {640, 640}, 0, std::nullopt);
  return size.width;
}

// What a process has used so far: CPU time in seconds, and the times its threads gave the
// processor up or had it taken (context switches: each a wake-up, or a turn lost).
struct Usage {
  double cpu = 0;
  long long switches = 0;
};

Usage UsageOf(pid_t pid) {
  Usage usage;
  const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t after_name = stat.rfind(')');
  if (after_name != std::string::npos) {
    // Fields after the name: state is the 3rd of the line, utime the 14th and stime the 15th.
    std::vector<std::string> fields;
    std::size_t at = after_name + 2;
    while (at < stat.size() && fields.size() < 13) {
      const std::size_t space = stat.find(' ', at);
      fields.push_back(stat.substr(at, space - at));
      at = space == std::string::npos ? stat.size() : space + 1;
    }
    if (fields.size() == 13) {
      usage.cpu = static_cast<double>(std::stoll(fields[11]) + std::stoll(fields[12])) /
                  static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  }
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* folder = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(folder)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream status(tasks + "/" + entry->d_name + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
          usage.switches += std::stoll(line.substr(line.find(':') + 1));
        }
      }
    }
    closedir(folder);
  }
  return usage;
}

struct Stillness {
  double cpu_percent = 0;
  double wake_ups = 0;  // a second
};

// How much the process uses over `seconds` from now.
Stillness MeasureStill(pid_t pid, double seconds) {
  const Usage before = UsageOf(pid);
  usleep(static_cast<useconds_t>(seconds * 1e6));
  const Usage after = UsageOf(pid);
  return {100.0 * (after.cpu - before.cpu) / seconds, static_cast<double>(after.switches - before.switches) / seconds};
}

pid_t Start(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = 0;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

constexpr double kSettle = 2.0;   // seconds for a program to reach where it stands still
constexpr double kMeasure = 3.0;  // seconds measured there

void Report(const char* what, double game, double minimal, const char* unit) {
  std::printf("%-34s game %9.1f %-3s  minimal %8.1f %-3s  ratio %6.2f\n", what, game, unit, minimal, unit,
              minimal > 0 ? game / minimal : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s GAME MINIMAL PROBE DATA_FOLDER [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string game = argv[1];
  const std::string minimal = argv[2];
  const std::string probe = argv[3];
  const std::string data = argv[4];
  const int rounds = argc > 5 ? std::atoi(argv[5]) : 5;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("volukira-start-up-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string play = (folder / "play.vkr").string();
  const std::string first_present = "PROBE_FIRST_PRESENT=" + (folder / "first").string();
  const std::string allocations = "PROBE_ALLOCATIONS=" + (folder / "allocations").string();
  WriteScriptedPlay(play);
  // The default settings, whatever the account has kept, and none written.
  const std::vector<std::string> game_start{game, "--data", data, "--no-settings"};
  const std::vector<std::string> game_play{game, "--data", data, "--no-settings", "--replay", play};
  const int size = GameWindowSize();
  const std::vector<std::string> minimal_start{minimal, "300", std::to_string(size)};
  const std::vector<std::string> minimal_play{minimal, std::to_string(kPlayFrames), std::to_string(size)};

  std::vector<double> start_game, start_minimal, peak_game, peak_minimal, cpu_game, cpu_minimal;
  std::vector<double> busy_game, busy_minimal, life_game, life_minimal;
  std::string allocations_game, allocations_minimal;
  for (int round = 0; round < rounds; ++round) {
    start_minimal.push_back(RunProgram(minimal_start, probe, {first_present}).start_up_ms);
    start_game.push_back(RunProgram(game_start, probe, {first_present}).start_up_ms);
  }
  for (int round = 0; round < std::max(1, rounds / 2); ++round) {
    const Run m = RunProgram(minimal_play, probe, {allocations});
    const Run g = RunProgram(game_play, probe, {allocations});
    peak_minimal.push_back(m.peak_mb);
    peak_game.push_back(g.peak_mb);
    cpu_minimal.push_back(m.play_cpu_percent);
    cpu_game.push_back(g.play_cpu_percent);
    life_minimal.push_back(m.cpu_percent);
    life_game.push_back(g.cpu_percent);
    allocations_minimal = m.allocations;
    allocations_game = g.allocations;
  }
  std::string busy_allocations_game, busy_allocations_minimal;
  for (int round = 0; round < std::max(1, rounds / 2); ++round) {
    const BusyCore busy;
    const Run m = RunProgram(minimal_play, probe, {allocations});
    const Run g = RunProgram(game_play, probe, {allocations});
    busy_minimal.push_back(m.play_cpu_percent);
    busy_game.push_back(g.play_cpu_percent);
    busy_allocations_minimal = m.allocations;
    busy_allocations_game = g.allocations;
  }
  // Standing still: the game on its title, then paused there with P (sent to the focused window
  // by xdotool), against the minimal program waiting for events.
  std::vector<double> title_cpu, title_wakes, paused_cpu, paused_wakes, still_cpu, still_wakes;
  for (int round = 0; round < std::max(1, rounds / 2); ++round) {
    const pid_t still = Start({minimal, "0", std::to_string(size), "still"});
    usleep(static_cast<useconds_t>(kSettle * 1e6));
    const Stillness m = MeasureStill(still, kMeasure);
    Stop(still);
    still_cpu.push_back(m.cpu_percent);
    still_wakes.push_back(m.wake_ups);
    const pid_t game_still = Start(game_start);
    usleep(static_cast<useconds_t>(kSettle * 1e6));
    const Stillness title = MeasureStill(game_still, kMeasure);
    if (std::system("xdotool search --sync --onlyvisible --name '^VOLUKIRA!$' windowfocus --sync key p") != 0) {
      std::fprintf(stderr, "could not press P in the game's window\n");
    }
    usleep(static_cast<useconds_t>(kSettle / 2 * 1e6));
    const Stillness paused = MeasureStill(game_still, kMeasure);
    Stop(game_still);
    title_cpu.push_back(title.cpu_percent);
    title_wakes.push_back(title.wake_ups);
    paused_cpu.push_back(paused.cpu_percent);
    paused_wakes.push_back(paused.wake_ups);
  }
  std::filesystem::remove_all(folder);

  std::printf("both programs show the field at %d x %d\n", size, size);
  Report("exec to first present (median)", Median(start_game), Median(start_minimal), "ms");
  Report("peak resident memory (median)", Median(peak_game), Median(peak_minimal), "MB");
  Report("CPU while playing (median)", Median(cpu_game), Median(cpu_minimal), "%");
  Report("CPU with one core busy (median)", Median(busy_game), Median(busy_minimal), "%");
  Report("CPU over the whole run (median)", Median(life_game), Median(life_minimal), "%");
  Report("CPU on the title (median)", Median(title_cpu), Median(still_cpu), "%");
  Report("CPU paused (median)", Median(paused_cpu), Median(still_cpu), "%");
  Report("wake-ups a second on the title", Median(title_wakes), Median(still_wakes), "/s");
  Report("wake-ups a second paused", Median(paused_wakes), Median(still_wakes), "/s");
  std::printf("warm frames of play, game:    %s\n", allocations_game.c_str());
  std::printf("warm frames of play, minimal: %s\n", allocations_minimal.c_str());
  std::printf("one core busy, game:          %s\n", busy_allocations_game.c_str());
  std::printf("one core busy, minimal:       %s\n", busy_allocations_minimal.c_str());
  std::printf(
      "(allocating: frames with a heap allocation outside the present and SDL's reading of events;\n"
      " most: the most in one frame; inside_io: allocations within presents and event reading;\n"
      " late: frames shown over 25 ms after the one before; cpu: %% of one core over the counted frames;\n"
      " standing still, the minimal program waits for events: its figures are those of both rows;\n"
      " wake-ups: context switches of all the process's threads, the sound's among them)\n");
  return 0;
}
