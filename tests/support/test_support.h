// Helpers shared by the tests that run natively against winsim and under wine64 against the
// real platform: fresh folders, registry keys and dialogs, string conversion, reading files and
// their times back.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A fresh, empty folder for one test, as a Windows path ending in a backslash. Natively this
// also resets winsim to a clean world.
std::string NewTestFolder();

// A fresh, empty registry key for one test below HKEY_CURRENT_USER, which every user may write,
// opened with every right; it is removed with everything below it when the test ends. Natively
// this also resets winsim to a clean world.
class TestKey {
 public:
  TestKey();
  ~TestKey();
  TestKey(const TestKey &) = delete;
  TestKey &operator=(const TestKey &) = delete;
  HKEY get() const { return key_; }
  const std::string &path() const { return path_; }  // below HKEY_CURRENT_USER

 private:
  HKEY key_ = nullptr;
  std::string path_;
};

// Hidden top-level dialogs for the window and message queue tests, each with one visible push
// button (id 1) as its child, made from one template in memory; all are destroyed and the
// thread's queue emptied when the test ends. Natively this also resets winsim to a clean world.
class TestDialogs {
 public:
  TestDialogs();
  ~TestDialogs();
  TestDialogs(const TestDialogs &) = delete;
  TestDialogs &operator=(const TestDialogs &) = delete;
  HWND Make(DLGPROC proc);

 private:
  std::vector<HWND> made_;
};

std::vector<WCHAR> W(const std::string &utf8);  // terminated UTF-16
std::string U8(LPCWSTR text);

// Through the platform's own calls, so the same checks run on winsim and on Windows.
bool ReadBytes(const std::string &path, std::vector<uint8_t> *bytes);
bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);
bool Exists(const std::string &path);
struct FileTimes {
  uint64_t creation, last_access, last_write;
};
bool Times(const std::string &path, FileTimes *times);
uint64_t Now();

std::vector<uint8_t> LoadFile(const char *host_path);  // a fixture from the build tree

// True under Wine. A few of its answers differ from Windows for reasons of its own host (Unix
// files have no creation time); tests check Wine's answer there, with the reason beside it.
bool UnderWine();
// The major version of that Wine (8 for "8.0", 10 for "10.0"), or 0 outside Wine. A known
// difference that one Wine shows and a later one no longer does is checked per version.
int WineMajor();

}  // namespace testing_support
