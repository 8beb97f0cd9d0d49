#pragma once
// Kills a game operation at each of its store writes in turn. For n = 1, 2,
// ...: the store is put back as it was, a child process runs `act` and is
// ended at its n-th write or sync (as a SIGKILL at that moment would), and
// `saved()` then reads the store as the next start would. Stops when `act`
// runs to its end; returns what was read after each kill, the last entry
// being the operation's own result. The game's state in this process is
// left as it was before: only the children act.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kvt/io/Settings.h"
#include "support/FaultVfs.h"

namespace kvt_test {

template <class Act, class Saved>
auto killAtEveryWrite(Act act, Saved saved) -> std::vector<decltype(saved())> {
  namespace fs = std::filesystem;
  std::vector<decltype(saved())> results;
  kvt::Settings& s = kvt::Settings::getInstance();
  const std::string path = s.getPath();
  EXPECT_FALSE(path.empty()) << "no store is open";
  if (path.empty()) return results;
  FaultVfs::install();
  s.close();  // the log is checkpointed: the store is one file
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (int at = 1; at <= 500; ++at) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    const pid_t pid = fork();
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      break;
    }
    if (pid == 0) {
      if (!kvt::Settings::getInstance().open(path)) _exit(10);
      FaultVfs::killAt(at);
      act();
      FaultVfs::off();
      kvt::Settings::getInstance().close();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0 && code != FaultVfs::kKilled) {
      ADD_FAILURE() << "the child ended with " << code << " at write " << at;
      break;
    }
    s.open(path);
    results.push_back(saved());
    s.close();
    if (code == 0) break;
  }
  s.open(path);
  return results;
}

}  // namespace kvt_test
