// Start-up presets of the destination and the picker's start folder from "AppPath", and the
// key paths BuildRegistryPath makes.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "install/install.h"
#include "scenario/setup_scenario.h"

namespace {

using namespace scenario;
using testing_support::U8;

// The key whose "AppPath" value the installer reads at start-up; each case writes its value here
// before starting.
const char kKey[] = "HKLM\\Software\\Tevorlyn";

// What the installer has chosen by the time its first page shows: the destination, the picker's
// start folder and the shortcut folder.
struct Folders {
  std::string install, browse, shortcuts;
};

// Starts the real installer, records its three folders at the first step, checks that the
// destination edit already shows the install folder, then cancels on the License page so that the
// run ends cleanly.
Folders StartAndLook() {
  Folders seen;
  Outcome outcome = RunSetup({Do([&] {
                                seen.install = U8(State().install_dir);
                                seen.browse = U8(State().browse_path);
                                seen.shortcuts = U8(State().shortcut_dir);
                                EXPECT_EQ(seen.install, ItemText(PAGE_DESTINATION, IDC_DESTINATION_EDIT));
                              }),
                              Click(PAGE_LICENSE, IDC_CANCEL)});
  ExpectCleanEnd(outcome);
  return seen;
}

TEST(AppPath, PresetsTheDestination) {
  struct Case {
    const char *name;
    // Only REG_SZ is the default; cases that name another type pass it last.
    std::string stored;  // empty: no value
    bool folder_exists, file_instead;
    const char *install, *browse;
    DWORD type = REG_SZ;
  } cases[] = {
      {"no value", "", false, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"existing folder with backslash", "D:\\Apps\\", true, false, "D:\\Apps\\", "D:\\Apps\\"},
      {"existing folder without backslash", "D:\\Apps", true, false, "D:\\Apps\\", "D:\\Apps"},
      {"a file", "D:\\Apps", false, true, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"a folder that is gone", "D:\\Gone\\", false, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"too long to read", "D:\\" + std::string(233, 'L'), true, false, "C:\\Program Files\\Tevorlyn\\",
       "C:\\Program Files\\"},
      {"longest that is read", "D:\\" + std::string(232, 'L'), true, false, nullptr, nullptr},
      // The value's type is not examined: its bytes are the folder's text.
      {"an expandable string", "D:\\Apps\\", true, false, nullptr, nullptr, REG_EXPAND_SZ},
      {"binary text without a terminator", "D:\\Apps", true, false, nullptr, nullptr, REG_BINARY},
      {"a number", "D:", true, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\", REG_DWORD},
      {"existing folder on a share", "\\\\server\\share\\Apps\\", true, false, nullptr, nullptr},
      {"existing share root", "\\\\server\\share", true, false, nullptr, nullptr},
      // Forms that name a folder only relative to where the installer was started: ignored even
      // when such a folder exists there.
      {"relative", "Apps\\", true, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"drive-relative", "D:Apps\\", true, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"root-relative", "\\Apps\\", true, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"bare drive", "D:", true, false, "C:\\Program Files\\Tevorlyn\\", "C:\\Program Files\\"},
      {"share without a share name", "\\\\server\\", false, false, "C:\\Program Files\\Tevorlyn\\",
       "C:\\Program Files\\"},
  };
  // Each case starts from a fresh world with a drive D and the share \\server\share, so drive and
  // share paths can exist as folders.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    winsim::AddDrive('D', 1ull << 30);
    winsim::AddShare("server", "share", 1ull << 30);
    if (!c.stored.empty()) {
      std::vector<uint8_t> bytes = winsim::SzBytes(c.stored);
      // Drops the two bytes of the UTF-16 terminator, so the stored text ends without one.
      if (c.type == REG_BINARY) bytes.resize(bytes.size() - 2);
      if (c.type == REG_DWORD) bytes = winsim::DwordBytes(0x3a0044);  // "D:" as two UTF-16 units
      winsim::SetRegistryValue(kKey, "AppPath", c.type, bytes);
    }
    // The folder or the one-byte file is made at the stored path itself, so "a file" puts a file
    // where the folder would be.
    if (c.folder_exists) CreateDirectoryW(testing_support::W(c.stored).data(), nullptr);
    if (c.file_instead) winsim::WriteWholeFile(c.stored, {1});
    Folders seen = StartAndLook();
    // A null expectation means the stored text is taken: the destination gains a trailing
    // backslash when it lacks one ("D:\\Apps" gives "D:\\Apps\\"), while the picker starts at the
    // text unchanged.
    std::string install = c.install ? c.install : c.stored.back() == '\\' ? c.stored : c.stored + "\\";
    std::string browse = c.browse ? c.browse : c.stored;
    EXPECT_EQ(install, seen.install);
    EXPECT_EQ(browse, seen.browse);
    // The shortcut folder is the same in every case, whatever AppPath holds.
    EXPECT_EQ("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tevorlyn\\", seen.shortcuts);
  }
}

TEST(BuildRegistryPath, Table) {
  // "Software\\" is 9 units, so with 246 names the path is 255 units and 256 with its terminator,
  // the most that fits; 247 units of name, or a second name "x" (257 units), go past it.
  const std::string longest_path = "Software\\" + std::string(246, 'k');
  std::vector<WCHAR> longest = testing_support::W(std::string(246, 'k'));
  std::vector<WCHAR> too_long = testing_support::W(std::string(247, 'k'));
  // One state serves every case: each call writes its result over the same scratch area.
  SetupState state;
  ZeroMemory(&state, sizeof state);
  InitSetupState(&state);
  struct Case {
    LPCWSTR names[6];
    const char *path;
  } cases[] = {
      {{nullptr}, "Software"},
      {{L"Tevorlyn"}, "Software\\Tevorlyn"},
      {{L"Classes", nullptr, L"Directory"}, "Software\\Classes"},  // stops at the first null
      {{L"Classes", L""}, "Software\\Classes\\"},
      {{L"Classes", L"SystemFileAssociations", L"audio", L"shell", L"MicroChime", L"command"},
       "Software\\Classes\\SystemFileAssociations\\audio\\shell\\MicroChime\\command"},
      // 255 units fit with the terminator; one more gives no path rather than a shorter key.
      {{longest.data()}, longest_path.c_str()},
      {{longest.data(), L"x"}, nullptr},
      {{too_long.data()}, nullptr},
  };
  for (const Case &c : cases) {
    LPWSTR path = BuildRegistryPath(&state, c.names[0], c.names[1], c.names[2], c.names[3], c.names[4], c.names[5]);
    // A null expected path means the call must give no path at all.
    if (!c.path) {
      EXPECT_EQ(nullptr, path);
      continue;
    }
    // A path that fits is returned in the state's own scratch area, not in a new buffer.
    EXPECT_EQ(state.scratch.wide, path);
    EXPECT_EQ(c.path, U8(path));
  }
}

}  // namespace
