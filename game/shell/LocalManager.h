#pragma once
// The saved game state: every settings key of the game's progress. readLocal
// loads them all into their managers once at start, before any screen
// exists; each writer rewrites its whole group at the moment its manager
// changes it. Every set goes straight to the store (kvt::Settings): nothing
// is saved on exit and nothing is flushed.
//
// Keys built from a record are prefix + id in decimal + suffix
// ("guanka12_open"); the upgrade keys use the row's name in place of the id
// ("shengjituopan_num").
//
// Saved values the game would use to index a table are brought back into
// range as they are loaded, with a log line: a language outside 0..13 reads
// as 0; chapter counts are clamped to 1..5, upgrade levels to 1..the row's
// maximum, a skin's owned level to 1..3 and its level in use to 1..owned;
// a task set that is not one task per group is dropped, so start-up draws a
// new one.
//
// The consent and rating flags ("yinsi_agree", "isAuthority",
// "has_pingfen") are read and written by their own views, not here.
#include <string>

class LocalManager {
 public:
  static LocalManager* getInstance();
  virtual ~LocalManager() = default;

  // Builds the key of one record: prefix + id + suffix.
  static std::string key(const char* prefix, int id, const char* suffix);

  virtual void readLocal();

  virtual void writeLocal_Language();
  virtual void writeLocal_Sound();
  virtual void writeLocal_Collect();
  virtual void writeLocal_Trophy();
  virtual void writeLocal_Daily();
  virtual void writeLocal_ChengJiu();
  virtual void writeLocal_GuanKa();
  virtual void writeLocal_ShengJi();
  virtual void writeLocal_XinXi();
  virtual void writeLocal_ZhangJie();
  virtual void writeLocal_RenWu();
  virtual void writeLocal_PiFu();
  virtual void writeLocal_XinShou();
  virtual void writeLocal_XinShou2();

 private:
  LocalManager() = default;
};
