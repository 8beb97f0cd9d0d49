#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/Settings.h"
#include "support/FaultVfs.h"

using namespace kvt;
using kvt_test::FaultVfs;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller opens it again. Truncation keeps no tail of a longer old file.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes again, so a failing case can be repeated. It reseeds the
// process-wide generator, which also restarts any other rand() sequence.
std::string randomBytes(size_t n, unsigned seed) {
  std::srand(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(std::rand() & 0xff);
  return s;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kvt-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/settings.db";
    FileUtils::resetForTests();
    FileUtils::getInstance().setWritablePath(dir_ + "/data");
    // The singleton may still hold a store from earlier in the process; a call in the test would
    // then reach that one instead of this folder.
    Settings::getInstance().close();
  }
  void TearDown() override {
    // Closed before the folder is deleted, so no store is open on files that are about to vanish.
    Settings::getInstance().close();
    FileUtils::resetForTests();
    fs::remove_all(dir_);
  }
  std::string dir_;
  // Lies outside the writable folder dir_/data, so an explicit open(path_) and a lazy open use
  // different files.
  std::string path_;
};

// Every set runs before the first get, so all keys live side by side in one store, and the same
// check runs before and after a reopen.
TEST_F(SettingsTest, GetWithDefaultAndSurviveReopen) {
  // One call to a setter; for a bool, a value other than 0 means true.
  struct Set {
    bool isBool;
    int32_t value;
  };
  // The sets are applied in order, then one getter is asked. fallback and expected are ints for
  // both getters and are compared with 0 when askBool is set.
  struct Case {
    std::string key;
    std::vector<Set> sets;
    bool askBool;
    int32_t fallback;
    int32_t expected;
  };
  // A key holds one value whichever setter wrote it: last_set_wins_over_type stores the int 42,
  // then false, and the int getter gives 0, neither 42 nor the fallback 9. int_as_bool stores 7
  // and reads as true. The key with a quote would break a statement built by pasting text, and the
  // empty string is a key like the others.
  const std::vector<Case> cases = {
      {"absent_bool", {}, true, 0, 0},
      {"absent_bool_default_true", {}, true, 1, 1},
      {"absent_int", {}, false, -7, -7},
      {"bool_true", {{true, 1}}, true, 0, 1},
      {"bool_false_beats_default", {{true, 0}}, true, 1, 0},
      {"int_max", {{false, INT32_MAX}}, false, 0, INT32_MAX},
      {"int_min", {{false, INT32_MIN}}, false, 0, INT32_MIN},
      {"int_zero_beats_default", {{false, 0}}, false, 5, 0},
      {"int_as_bool", {{false, 7}}, true, 0, 1},
      {"zero_int_as_bool", {{false, 0}}, true, 1, 0},
      {"bool_as_int", {{true, 1}}, false, 9, 1},
      {"last_set_wins_over_type", {{false, 42}, {true, 0}}, false, 9, 0},
      {"overwritten", {{false, 1}, {false, 2}, {false, 3}, {false, 3}}, false, 0, 3},
      {"a'); DROP TABLE kv; --", {{false, 5}}, false, 0, 5},
      {"", {{false, 11}}, false, 0, 11},
  };
  Settings& s = Settings::getInstance();
  ASSERT_TRUE(s.open(path_));
  for (const Case& c : cases) {
    for (const Set& set : c.sets) {
      if (set.isBool) s.setBoolForKey(c.key, set.value != 0);
      else s.setIntegerForKey(c.key, set.value);
    }
  }
  const auto check = [&](const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + " key '" + c.key + "'");
      if (c.askBool) EXPECT_EQ(s.getBoolForKey(c.key, c.fallback != 0), c.expected != 0);
      else EXPECT_EQ(s.getIntegerForKey(c.key, c.fallback), c.expected);
    }
  };
  check("before reopen");
  // Without this close the second check could be answered by the store that is already open.
  s.close();
  LogCapture cap;
  ASSERT_TRUE(s.open(path_));
  check("after reopen");
  // Reopening a sound store is silent; the damage tests rely on a log line meaning trouble.
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(SettingsTest, OpensLazilyInTheWritableFolder) {
  Settings& s = Settings::getInstance();
  // No open() comes first: the setter itself opens the default store, and the path is known
  // afterwards.
  s.setBoolForKey("yinsi_agree", true);
  const std::string expected = dir_ + "/data/settings.db";
  EXPECT_EQ(s.getPath(), expected);
  EXPECT_TRUE(fs::exists(expected));
  s.close();
  // The getter alone reopens the store too. Its fallback is false, so true can only come from the
  // file.
  EXPECT_TRUE(s.getBoolForKey("yinsi_agree", false));
}

TEST_F(SettingsTest, AStoreThatCannotBeCreatedRunsFromMemory) {
  Settings& s = Settings::getInstance();
  LogCapture cap;
  // A false result does not make the object unusable: the sets and gets below still work, but from
  // memory.
  EXPECT_FALSE(s.open(dir_ + "/no/such/dir/settings.db"));
  EXPECT_TRUE(cap.contains(dir_ + "/no/such/dir/settings.db"));
  s.setIntegerForKey("coins", 30);
  EXPECT_EQ(s.getIntegerForKey("coins", 0), 30);
  // The missing parent folders are not created on the way.
  EXPECT_FALSE(fs::exists(dir_ + "/no"));
}

// A child writes increasing values, each its own set, and is killed at a
// random moment; the store must open cleanly with one of the last two values.
TEST_F(SettingsTest, SurvivesAKillAtAnyMoment) {
  // Shared between parent and child. attempting is stored before a set and written after it, so
  // the two bracket whatever the kill interrupts.
  struct Progress {
    std::atomic<bool> ready;          // the child has opened the store
    std::atomic<int32_t> attempting;  // the value the child is about to set
    std::atomic<int32_t> written;     // the last value whose set returned
  };
  // A shared mapping survives the fork as the same memory, so the parent can read the child's
  // progress after killing it. With a private one the parent would see only its own zeros.
  void* mem = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* progress = new (mem) Progress{};
  Settings& s = Settings::getInstance();
  std::srand(1729);
  int32_t stored = 0;  // what the store held after the previous round
  int roundsWithWrites = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    progress->ready = false;
    // The child increments before its first set, so 0 is never attempted and can stand for no set
    // begun.
    progress->attempting = 0;
    progress->written = 0;
    // Drawn in the parent before the fork, from 0 to 11999 microseconds, so the seed fixes the
    // sequence of waits across rounds.
    const int waitUs = std::rand() % 12000;
    // Settings is closed at this point in every round, by SetUp or by the previous round. An
    // SQLite connection must not be carried across a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The loop below never ends, so if the parent dies first the kernel has to kill the child.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      Settings& child = Settings::getInstance();
      child.open(path_);
      int32_t v = child.getIntegerForKey("counter", 0);
      progress->ready = true;
      for (;;) {
        ++v;
        progress->attempting = v;
        child.setIntegerForKey("counter", v);
        progress->written = v;
      }
    }
    // Most rounds count from the open, so a loaded machine still kills
    // mid-write; every fifth counts from the fork and may hit the open or the
    // store's creation.
    if (round % 5 != 0) {
      // Generous: on a loaded machine the child may take long to open.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!progress->ready && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    // Reaping waits until the child is really gone, so its file locks are released and its
    // progress no longer changes.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that ended by itself, such as by a crash of another kind or an exit, must not pass
    // for a killed one unnoticed.
    ASSERT_TRUE(WIFSIGNALED(status));

    const int32_t attempting = progress->attempting;
    const int32_t written = progress->written;
    LogCapture cap;
    ASSERT_TRUE(s.open(path_));
    const int32_t now = s.getIntegerForKey("counter", 0);
    s.close();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
    // The kill came before the first set, so the store must hold exactly what the last round left.
    if (attempting == 0) {
      EXPECT_EQ(now, stored);
    } else {
      ++roundsWithWrites;
      // If the child is killed while setting 8 after 7 returned, attempting is 8 and written 7, so
      // 8 or 7 is accepted. If 8 is its first set of the round, written is still 0 and the older
      // value comes from stored, which is 7.
      const int32_t before = written == attempting ? written : (written == 0 ? stored : written);
      EXPECT_TRUE(now == attempting || now == before)
          << "store holds " << now << ", child was writing " << attempting << " after " << before;
    }
    // The next child counts on from here, whichever of the two values survived.
    stored = now;
  }
  // 40 of the 50 rounds wait for the child to be ready, so 30 leaves room for kills that land
  // before the first set. Too few would mean the test hardly ever interrupts a write.
  EXPECT_GE(roundsWithWrites, 30);
  // No kill may leave a store that the next open takes for damaged.
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  munmap(mem, sizeof(Progress));
}

// Builds a store with many keys so its table spans several pages.
void makeOwnStore(const std::string& path) {
  Settings& s = Settings::getInstance();
  s.open(path);
  for (int i = 0; i < 400; ++i) s.setIntegerForKey("key_" + std::to_string(i), i);
  // The damage test looks for this key later: 5 would mean the old store was still in use, and the
  // fallback -1 means a fresh one.
  s.setIntegerForKey("coins", 5);
  // Closed so that callers can read and change the file's bytes directly.
  s.close();
}

// A sound SQLite database that even holds a coins row, but in another table, so only its schema
// can give it away.
void makeForeignStore(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, value INTEGER); INSERT INTO prefs VALUES('coins', 5);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Runs statements on a store behind Settings' back; the schema itself may be
// rewritten.
void alterStore(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // An ASSERT in a helper leaves the helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  // sqlite3_exec allocates the message, so it is released with SQLite's own function, which
  // accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
}

// A store SQLite opens but refuses to write: a write version above 2 in the
// header makes it read-only.
void makeReadOnlyStore(const std::string& path) {
  makeOwnStore(path);
  std::string bytes = readBytes(path);
  // An SQLite header is 100 bytes long, so a larger file is sure to have the byte at offset 18.
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;
  writeBytes(path, bytes);
}

// Our own empty store whose table no longer takes bools: it passes the
// integrity check and then refuses every insert of one.
void makeAlteredCheckStore(const std::string& path) {
  Settings& s = Settings::getInstance();
  s.open(path);
  s.close();
  // The replace needs the exact constraint text that Settings creates. If that wording changes, it
  // alters nothing, no error is raised and the store stays sound, so keep the two in step.
  alterStore(path,
             "PRAGMA writable_schema = ON;"
             "UPDATE sqlite_schema SET sql = replace(sql, 'type IN (0, 1)', 'type IN (1, 1)') WHERE name = 'kv';"
             "PRAGMA writable_schema = OFF;");
}

// Our table keyed by a collation SQLite does not know: every statement on it
// fails with a plain error, not with a damaged-file one.
void makeUnknownCollationStore(const std::string& path) {
  makeOwnStore(path);
  alterStore(path,
             "PRAGMA writable_schema = ON;"
             "UPDATE sqlite_schema SET sql = replace(sql, 'key TEXT PRIMARY KEY', 'key TEXT COLLATE nosuch PRIMARY KEY') "
             "WHERE name = 'kv';"
             "PRAGMA writable_schema = OFF;");
}

// Our table plus a trigger that throws every save away.
void makeStoreWithATrigger(const std::string& path) {
  Settings& s = Settings::getInstance();
  s.open(path);
  s.close();
  // The insert itself succeeds and its row is then deleted, so no error code shows the loss.
  alterStore(path, "CREATE TRIGGER forget AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
}

// One kind of store for the damage test. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
  // False means the store is opened in place, with no log line and no .corrupt file.
  bool movedAside;
};

// Found by GoogleTest through the argument's namespace; without it a parameter would be printed as
// raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class SettingsDamageTest : public SettingsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsDamageTest, DamagedStoreIsMovedAsideAndTheGameStartsOnDefaults) {
  const Damage& d = GetParam();
  d.make(path_);
  // Copied before the open, because afterwards the name belongs to the fresh store.
  const std::string original = readBytes(path_);
  const std::string originalLog = fs::exists(path_ + "-wal") ? readBytes(path_ + "-wal") : "";

  Settings& s = Settings::getInstance();
  LogCapture cap;
  ASSERT_TRUE(s.open(path_));
  const std::string aside = path_ + ".corrupt-1";
  if (d.movedAside) {
    ASSERT_EQ(cap.lines().size(), 1u);
    // The aside name begins with path_ as well, so the trailing space makes sure the store's own
    // name is in the line too.
    EXPECT_TRUE(cap.contains(path_ + " ") && cap.contains(aside));
    EXPECT_TRUE(readBytes(aside) == original) << "the moved-aside store differs from the original";
    // A write-ahead log belongs to its database: left behind, it would sit beside the fresh store,
    // so it has to move along unchanged.
    if (!originalLog.empty()) {
      EXPECT_TRUE(readBytes(aside + "-wal") == originalLog) << "its log differs from the original";
    }
    EXPECT_EQ(s.getIntegerForKey("coins", -1), -1);
  } else {
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_FALSE(fs::exists(aside));
  }
  // The fresh store works and keeps its values, of both types.
  s.setIntegerForKey("coins", 9);
  s.setBoolForKey("yinsi_agree", true);
  EXPECT_TRUE(cap.lines().size() == (d.movedAside ? 1u : 0u)) << cap.lines().back();
  s.close();
  cap.clear();
  // The second open must accept what the first one created, silently and without moving it aside
  // again.
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.getIntegerForKey("coins", -1), 9);
  EXPECT_TRUE(s.getBoolForKey("yinsi_agree", false));
  EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsDamageTest,
    ::testing::Values(
        Damage{"RandomBytes", [](const std::string& p) { writeBytes(p, randomBytes(8192, 1)); }, true},
        Damage{"RandomBytesWithALogBeside",
               [](const std::string& p) {
                 writeBytes(p, randomBytes(8192, 2));
                 writeBytes(p + "-wal", randomBytes(5000, 3));
               },
               true},
        Damage{"LogBesideAnEmptyFile",
               [](const std::string& p) {
                 writeBytes(p, "");
                 writeBytes(p + "-wal", randomBytes(5000, 5));
               },
               true},
        Damage{"ForeignSchema", makeForeignStore, true},
        Damage{"DamagedPage",
               [](const std::string& p) {
                 makeOwnStore(p);
                 std::string bytes = readBytes(p);
                 ASSERT_GT(bytes.size(), 3 * 4096u) << "the store should span several pages";
                 bytes.replace(4096, 4096, randomBytes(4096, 4));
                 writeBytes(p, bytes);
               },
               true},
        Damage{"Truncated",
               [](const std::string& p) {
                 makeOwnStore(p);
                 std::string bytes = readBytes(p);
                 writeBytes(p, bytes.substr(0, bytes.size() / 2));
               },
               true},
        Damage{"ReadOnlyWriteVersion", makeReadOnlyStore, true},
        Damage{"AlteredCheckConstraint", makeAlteredCheckStore, true},
        Damage{"ExtraTrigger", makeStoreWithATrigger, true},
        Damage{"UnknownCollation", makeUnknownCollationStore, true},
        Damage{"EmptyFile", [](const std::string& p) { writeBytes(p, ""); }, false}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

// A read-only store in a folder that cannot be written either: it can be
// neither used nor moved aside, and the run still gets its values.
TEST_F(SettingsTest, AStoreThatCanBeNeitherWrittenNorMovedStillGivesItsValues) {
  makeOwnStore(path_);
  std::string bytes = readBytes(path_);
  bytes[18] = 3;  // written only by a newer SQLite: read-only
  bytes[19] = 1;  // read without a write-ahead log, whose index could not be made here
  writeBytes(path_, bytes);
  // Without write permission on the folder, no file in it can be renamed or created, while other
  // users can still enter and read it.
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  // Giving up root cannot be undone in this process, so a child does it. It reports through its
  // exit code, since a failed expectation there would not reach the parent.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Root writes anywhere; the folder binds only an ordinary user.
    if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(10);
    Settings& s = Settings::getInstance();
    LogCapture cap;
    // open() must report false here although the stored values can be read.
    if (s.open(path_)) _exit(11);
    // key_399 is the last of the numbered keys, so finding it together with coins shows that more
    // than one early row was loaded.
    if (s.getIntegerForKey("coins", -1) != 5 || s.getIntegerForKey("key_399", -1) != 399) _exit(12);
    if (cap.lines().size() != 1 || !cap.contains("could not be moved aside") || !cap.contains("its values")) _exit(13);
    // The file cannot take this, so the new value has to live in memory for the rest of the run.
    s.setIntegerForKey("coins", 6);
    if (s.getIntegerForKey("coins", -1) != 6) _exit(14);
    // _exit skips the destructors and exit handlers inherited from the parent, so the child does
    // not remove the test's folder or run further tests.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ::chmod(dir_.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no ordinary user, 11: opened, 12: values, 13: log line, 14: memory";
  EXPECT_TRUE(readBytes(path_) == bytes) << "the store is left as it was";
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(SettingsTest, ASecondDamageDoesNotReplaceTheFirstMovedAsideFile) {
  Settings& s = Settings::getInstance();
  // The two contents differ in seed and length, so files that were swapped or overwritten would be
  // noticed.
  const std::string first = randomBytes(6000, 10);
  const std::string second = randomBytes(7000, 11);
  writeBytes(path_, first);
  s.open(path_);
  s.setIntegerForKey("coins", 3);
  // Closed first, so the second damage replaces the file of a store that is not in use.
  s.close();
  writeBytes(path_, second);
  LogCapture cap;
  s.open(path_);
  // The number 1 is taken, so the next one is used and both damaged files are kept.
  EXPECT_TRUE(cap.contains(path_ + ".corrupt-2"));
  EXPECT_TRUE(readBytes(path_ + ".corrupt-1") == first);
  EXPECT_TRUE(readBytes(path_ + ".corrupt-2") == second);
  EXPECT_EQ(s.getIntegerForKey("coins", -1), -1);
}

// --- faults that say nothing about the store -----------------------------------

// A store left by a run that was killed: its log and index are beside it.
void makeStoreKilledWhileOpen(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    makeOwnStore(path);
    Settings::getInstance().open(path);
    Settings::getInstance().setIntegerForKey("late", 7);  // in the log only
    _exit(0);  // no close: "-wal" and "-shm" stay
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

struct Fault {
  const char* name;
  std::function<void(const std::string& path)> make;  // the store before the faulty start
  std::function<void()> start;                         // the fault during that start
  int late;  // "late" as the next start reads it
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class SettingsFaultTest : public SettingsTest, public ::testing::WithParamInterface<Fault> {};

// A start on a full disk keeps the store where it is, runs on what it can
// read, and the next start has every value.
TEST_P(SettingsFaultTest, AFullDiskAtStartKeepsTheStoreForTheNextStart) {
  const Fault& f = GetParam();
  f.make(path_);
  ASSERT_FALSE(fs::exists(path_ + ".corrupt-1"));
  FaultVfs::install();
  Settings& s = Settings::getInstance();
  {
    LogCapture cap;
    f.start();
    s.open(path_);
    // What it can read: every key made before the fault.
    EXPECT_EQ(s.getIntegerForKey("coins", -1), 5);
    EXPECT_EQ(s.getIntegerForKey("key_399", -1), 399);
    for (int i = 0; i < 100; ++i) s.setIntegerForKey("coins", 100 + i);
    EXPECT_EQ(cap.lines().size(), 1u) << "one line for the open, or one for the key";
    s.close();
    FaultVfs::off();
  }
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  LogCapture cap;
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.getIntegerForKey("coins", -1), 5);
  EXPECT_EQ(s.getIntegerForKey("key_0", -1), 0);
  EXPECT_EQ(s.getIntegerForKey("key_399", -1), 399);
  EXPECT_EQ(s.getIntegerForKey("late", -1), f.late) << "the log beside the store is kept";
  EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsFaultTest,
    ::testing::Values(
        // Closed cleanly: the store alone, its log checkpointed into it.
        Fault{"NoRoomForAnyNewFile", makeOwnStore, [] { FaultVfs::fullDisk(false); }, -1},
        Fault{"NoRoomForAByte", makeOwnStore, [] { FaultVfs::fullDisk(true); }, -1},
        Fault{"NoRoomWithLogAndIndexBeside", makeStoreKilledWhileOpen, [] { FaultVfs::fullDisk(false); }, 7},
        Fault{"EveryWriteFails", makeOwnStore, [] { FaultVfs::failFrom(1); }, -1}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

// A start with no file descriptor to spare (ulimit -n) keeps the store as it
// is; the next start has every value.
TEST_F(SettingsTest, NoFileDescriptorLeftKeepsTheStoreForTheNextStart) {
  makeOwnStore(path_);
  const std::string original = readBytes(path_);
  // Every descriptor below the limit is taken: the lowest free one is where
  // the first open would land.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  for (int spare = 0; spare <= 3; ++spare) {
    SCOPED_TRACE(std::to_string(spare) + " descriptors to spare");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const rlim_t limit = static_cast<rlim_t>(lowestFree + spare);
      const rlimit lim{limit, limit};
      if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) _exit(10);
      Settings& s = Settings::getInstance();
      s.open(path_);
      // Whatever it could read, it gives: its values or defaults, never a mix.
      const int32_t coins = s.getIntegerForKey("coins", -1);
      if (coins != 5 && coins != -1) _exit(11);
      if ((s.getIntegerForKey("key_399", -1) == 399) != (coins == 5)) _exit(12);
      s.close();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: coins, 12: a mix";
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    Settings& s = Settings::getInstance();
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.getIntegerForKey("coins", -1), 5);
    EXPECT_EQ(s.getIntegerForKey("key_399", -1), 399);
    s.close();
    EXPECT_TRUE(readBytes(path_) == original) << "the store was changed";
  }
}

// A full disk while playing: each key's failure is said once, until it saves.
TEST_F(SettingsTest, AFailingSaveIsLoggedOncePerKeyUntilItSucceeds) {
  makeOwnStore(path_);
  FaultVfs::install();
  Settings& s = Settings::getInstance();
  ASSERT_TRUE(s.open(path_));
  LogCapture cap;
  FaultVfs::failFrom(1);
  for (int i = 0; i < 50; ++i) {
    s.setIntegerForKey("coins", 10 + i);
    s.setIntegerForKey("key_7", 1000 + i);
  }
  EXPECT_EQ(cap.lines().size(), 2u);
  EXPECT_TRUE(cap.contains("'coins'") && cap.contains("'key_7'"));
  FaultVfs::off();
  s.setIntegerForKey("coins", 77);  // saves both waiting keys too
  EXPECT_EQ(cap.lines().size(), 2u);
  FaultVfs::failFrom(1);
  s.setIntegerForKey("coins", 78);
  EXPECT_EQ(cap.lines().size(), 3u) << "a key that saved in between is said again";
  FaultVfs::off();
  s.close();  // commits what waits
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.getIntegerForKey("coins", -1), 78);
  EXPECT_EQ(s.getIntegerForKey("key_7", -1), 1049);
}

// --- batches ----------------------------------------------------------------------

// The values of `keys` as the file holds them, read behind Settings' back.
std::vector<int> storedValues(const std::string& path, const std::vector<std::string>& keys) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<int> out;
  for (const std::string& k : keys) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, k.c_str(), -1, SQLITE_TRANSIENT);
    out.push_back(sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

// A purchase: the level bought, the coins paid, the count of purchases; a
// kill at any write or sync of its commit leaves all three or none.
TEST_F(SettingsTest, ABatchIsSavedWholeOrNotAtAKillAtEveryWrite) {
  makeOwnStore(path_);
  Settings& s = Settings::getInstance();
  ASSERT_TRUE(s.open(path_));
  s.setIntegerForKey("level", 1);
  s.setIntegerForKey("bought", 0);
  s.close();
  const std::string db = readBytes(path_);
  FaultVfs::install();
  int kills = 0;
  for (int at = 1; at < 100; ++at) {
    SCOPED_TRACE("killed at write or sync " + std::to_string(at));
    writeBytes(path_, db);
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Settings& child = Settings::getInstance();
      if (!child.open(path_)) _exit(10);
      FaultVfs::killAt(at);
      {
        Settings::Batch purchase;
        child.setIntegerForKey("level", 2);
        child.setIntegerForKey("coins", 5 - 3);
        {
          Settings::Batch counted;  // joins the purchase
          child.setIntegerForKey("bought", 1);
        }
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    ASSERT_TRUE(code == 0 || code == FaultVfs::kKilled) << code;
    ASSERT_TRUE(s.open(path_));
    const std::vector<int> now{s.getIntegerForKey("level", -1), s.getIntegerForKey("coins", -1),
                               s.getIntegerForKey("bought", -1)};
    s.close();
    EXPECT_TRUE(now == (std::vector<int>{1, 5, 0}) || now == (std::vector<int>{2, 2, 1}))
        << "level " << now[0] << ", coins " << now[1] << ", bought " << now[2];
    if (code == 0) {
      EXPECT_EQ(now, (std::vector<int>{2, 2, 1}));
      break;
    }
    ++kills;
  }
  EXPECT_GE(kills, 2) << "the commit should write its log and sync it";
}

TEST_F(SettingsTest, NestedBatchesCommitOnceWhenTheOutermostEnds) {
  Settings& s = Settings::getInstance();
  ASSERT_TRUE(s.open(path_));
  {
    Settings::Batch outer;
    s.setIntegerForKey("a", 1);
    {
      Settings::Batch inner;
      s.setIntegerForKey("b", 2);
    }
    EXPECT_EQ(storedValues(path_, {"a", "b"}), (std::vector<int>{-1, -1}));
    EXPECT_EQ(s.getIntegerForKey("b", 0), 2) << "read back from memory at once";
  }
  EXPECT_EQ(storedValues(path_, {"a", "b"}), (std::vector<int>{1, 2}));
}

// A batch whose commit fails leaves the store as it was; its values wait in
// memory and go in whole with the next commit that succeeds.
TEST_F(SettingsTest, AFailedBatchIsSavedWholeByTheNextCommit) {
  makeOwnStore(path_);
  FaultVfs::install();
  Settings& s = Settings::getInstance();
  for (const bool laterCommit : {false, true}) {
    SCOPED_TRACE(laterCommit ? "a later set succeeds" : "the run ends");
    ASSERT_TRUE(s.open(path_));
    s.setIntegerForKey("level", 1);
    s.setIntegerForKey("coins", 5);
    LogCapture cap;
    for (int at = 1; at <= 3; ++at) {
      FaultVfs::failFrom(at);
      {
        Settings::Batch purchase;
        s.setIntegerForKey("level", 2);
        s.setIntegerForKey("coins", 2);
      }
      FaultVfs::off();
      EXPECT_EQ(storedValues(path_, {"level", "coins"}), (std::vector<int>{1, 5})) << "failing from " << at;
      EXPECT_EQ(s.getIntegerForKey("level", -1), 2);
    }
    EXPECT_EQ(cap.lines().size(), 2u);
    if (laterCommit) {
      s.setBoolForKey("sound_flag", false);
      EXPECT_EQ(storedValues(path_, {"level", "coins"}), (std::vector<int>{2, 2}));
    } else {
      FaultVfs::failFrom(1);
      s.close();
      FaultVfs::off();
      EXPECT_EQ(storedValues(path_, {"level", "coins"}), (std::vector<int>{1, 5}));
    }
    s.close();
  }
}

}  // namespace
