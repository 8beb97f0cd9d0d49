// Kills during play: the host, with the automatic player at work, is killed
// with SIGKILL at random moments, again and again on one data folder. After
// every kill the store must open cleanly, and every level the host reported
// as won (its line is printed once the win is recorded) must be passed in it;
// the next run goes on from there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "kvt/base/Log.h"
#include "kvt/io/Settings.h"

namespace fs = std::filesystem;

namespace {

// How many kills: KVT_KILLS overrides (a longer look from a shell loop).
int killCount() {
  const char* v = std::getenv("KVT_KILLS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 50;
}

// Starts the host playing with its output in `log`, for at most `seconds`
// of simulated time; returns its pid.
pid_t startHost(const fs::path& data, const fs::path& log, unsigned seed, const char* seconds) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
  }
  const std::string exe = std::string(KVT_BINARY_DIR) + "/host/kelvatrope";
  const std::string seedText = std::to_string(seed);
  ::execl(exe.c_str(), exe.c_str(), "play", "--bot", "--no-pictures", "--no-promo-server", "--data", data.c_str(),
          "--out", (data.parent_path() / "out").c_str(), "--seconds", seconds, "--seed", seedText.c_str(),
          static_cast<char*>(nullptr));
  ::_exit(127);
}

std::string readFile(const fs::path& p) {
  std::string s;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

// Opens the store in a child process (the settings store is a singleton of
// one process) and checks that it opens without a repair and that every
// level of `won` is passed. Exit 0: all well; 1: the store was damaged;
// 2: a reported win is missing.
int checkStore(const fs::path& store, const std::set<int>& won) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool repaired = false;
    kvt::setLogSink([&repaired](const std::string& line) {
      if (line.find("moved") != std::string::npos || line.find("corrupt") != std::string::npos) repaired = true;
    });
    kvt::Settings& s = kvt::Settings::getInstance();
    if (!s.open(store.string()) || repaired) ::_exit(1);
    for (int level : won)
      if (!s.getBoolForKey("guanka" + std::to_string(level) + "_open", false)) ::_exit(2);
    s.close();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

}  // namespace

TEST(BotKill, EveryReportedWinSurvivesAKillAtAnyMoment) {
  const fs::path root = fs::temp_directory_path() / ("kvt_bot_kill_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  const fs::path log = root / "host.log";
  const fs::path store = root / "data" / "settings.db";
  std::mt19937 rng(20261227);
  // Moments from the start-up to a few levels in: some kills land before the
  // store is open, most while levels are played and recorded.
  std::uniform_int_distribution<int> waitMs(20, 1500);
  const std::regex wonLine(R"(bot: level (\d+) won)");
  std::set<int> won;
  int reportedWins = 0;  // a level replayed after a kill (the tutorial's save point) counts again
  const int kills = killCount();
  for (int i = 0; i < kills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i + 1));
    // Every tenth run is killed right after it reports a win: the moment the
    // win has just been written. It waits for that line however slow the
    // machine is; the host's own simulated-time bound (a few levels' worth
    // of play from wherever the store stands) ends a run that never wins.
    const bool toAWin = i % 10 == 9;
    const pid_t pid = startHost(root / "data", log, static_cast<unsigned>(i + 1), toAWin ? "1800" : "100000");
    ASSERT_GT(pid, 0);
    int status = 0;
    bool exited = false;
    if (toAWin) {
      while (!std::regex_search(readFile(log), wonLine)) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
          exited = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
    }
    if (!exited) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    const std::string out = readFile(log);
    // A line printed just before the host ended on its own still counts.
    ASSERT_TRUE(!exited || std::regex_search(out, wonLine)) << "the host ended without winning a level\n" << out;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), wonLine); it != std::sregex_iterator(); ++it) {
      won.insert(std::stoi((*it)[1]));
      ++reportedWins;
    }
    if (!fs::exists(store)) continue;  // killed before the store was made
    ASSERT_EQ(checkStore(store, won), 0) << "1: damaged store, 2: a reported win is missing\n" << out;
  }
  // The kills did not stop the player from winning: every tenth run waited for a win.
  EXPECT_GE(reportedWins, kills / 10);
  fs::remove_all(root);
}
