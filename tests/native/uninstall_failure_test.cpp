// The uninstaller where something cannot go: each item that stays is named in one warning at
// the end and the rest still goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "native/uninstall_fixture.h"

namespace {

using namespace uninstall_fixture;

const std::string kNotScheduled = " (its removal at restart could not be scheduled)";
const std::string kNotMovedBack = " (the uninstaller: it could not be moved back to its own name)";
const std::string kKeptNote =
    "The uninstaller and the entry in the list of installed programs were kept, so that you can remove the rest "
    "later.";
const std::string kTree = "C:\\Program Files\\Tevorlyn";
const std::string kVendorKey = "HKLM\\Software\\Tevorlyn";

// The warning: the items that stayed, and the note when the record of the installation was kept.
std::string Lines(const std::vector<std::string> &lines, bool kept_record) {
  std::string text = kFailedIntro;
  for (const std::string &line : lines) text += "\n" + line;
  if (kept_record) text += "\n\n" + kKeptNote;
  return text;
}

// While anything of ours stays, the uninstaller, "AppPath" and the uninstall entry stay too, so
// the person can run it again; what fails after the uninstaller has gone stays alone.
TEST(UninstallFailure, WhatStaysIsListedAndTheRestGoes) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
    std::vector<std::string> lines;    // of the warning, after its first line
    bool kept_record;                  // the uninstaller, "AppPath" and the uninstall entry stay
    std::vector<std::string> kept;     // files of ours that stay
    std::vector<std::string> keys;     // keys of ours that stay
    std::vector<std::string> scheduled;
  } cases[] = {
      {"two links that can be neither deleted nor moved",
       [] {
         for (const char *name : {"LockQZV.lnk", "Zirvex.lnk"}) {
           winsim::FailPath("DeleteFileW", kMenu + name, ERROR_ACCESS_DENIED);
           winsim::FailPath("MoveFileExW", kMenu + name, ERROR_ACCESS_DENIED);
         }
       },
       {kMenu + "Zirvex.lnk", kMenu + "LockQZV.lnk"},
       true,
       {kMenu + "LockQZV.lnk", kMenu + "Zirvex.lnk", kProgram},
       {kVendorKey, kUninstallKey},
       {}},
      {"the Start Menu folder cannot be removed",
       [] { winsim::FailPath("RemoveDirectoryW", kMenu, ERROR_ACCESS_DENIED); },
       {kMenu},
       true,
       {kProgram},
       {kVendorKey, kUninstallKey},
       {}},
      {"the Start Menu's location is unknown",
       [] { winsim::FailCall("SHGetFolderPathW", 1, 0x80004005); },
       {"Start Menu folder Tevorlyn"},
       true,
       {kMenu + "CloakBeacon.lnk", kMenu + "Frostbin.lnk", kMenu + "LockQZV.lnk", kMenu + "MicroChime.lnk",
        kMenu + "PanelTwine.lnk", kMenu + "QuietQuill.lnk", kMenu + "Tumbly.lnk", kMenu + "Zirvex.lnk", kProgram},
       {kVendorKey, kUninstallKey},
       {}},
      {"a verb's command subkey cannot be deleted",
       [] { winsim::FailCall("RegDeleteKeyW", 1, ERROR_ACCESS_DENIED); },
       {"HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\shell\\MicroChime"},
       true,
       {kProgram},
       {"HKLM\\Software\\Classes\\Directory\\shell\\MicroChime\\command", kVendorKey, kUninstallKey},
       {}},
      {"the uninstaller cannot be moved aside",
       [] { winsim::FailPath("MoveFileExW", kProgram, ERROR_ACCESS_DENIED); },
       {kProgram + kNotScheduled},
       true,
       {kProgram},
       {kVendorKey, kUninstallKey},
       {}},
      // Scheduled only once the record is gone; when that fails, the uninstaller comes back
      // under its own name and is listed.
      {"the uninstaller's removal cannot be scheduled: it is moved back",
       [] { winsim::FailCall("MoveFileExW", 2, ERROR_ACCESS_DENIED); },
       {kProgram + kNotScheduled},
       false,
       {kProgram},
       {},
       {}},
      {"the uninstaller's removal cannot be scheduled, nor can it be moved back",
       [] {
         winsim::FailCall("MoveFileExW", 2, ERROR_ACCESS_DENIED);
         winsim::FailCall("MoveFileExW", 3, ERROR_ACCESS_DENIED);
       },
       {kAside + kNotMovedBack},
       false,
       {kAside},
       {},
       {}},
      // The uninstaller has moved itself aside by then: it comes back, so that the entry that
      // stays leads to it, and nothing is scheduled under the name aside, which a later run may
      // give to another file.
      {"the uninstall key cannot be deleted",
       [] { winsim::FailPath("RegDeleteKeyW", "Tevorlyn", ERROR_ACCESS_DENIED); },
       {"HKEY_LOCAL_MACHINE\\" + kUninstallKey.substr(5)},
       true,
       {kProgram},
       {kVendorKey, kUninstallKey},
       {}},
      {"AppPath cannot be deleted",
       [] { winsim::FailPath("RegDeleteValueW", "AppPath", ERROR_ACCESS_DENIED); },
       {"HKEY_LOCAL_MACHINE\\Software\\Tevorlyn, value AppPath", kProgram},
       false,
       {kProgram},
       {kVendorKey},
       {}},
      // The one way the entry that stays cannot lead to the uninstaller: it says where it is.
      {"the uninstall key cannot be deleted, and the uninstaller cannot be moved back",
       [] {
         winsim::FailPath("RegDeleteKeyW", "Tevorlyn", ERROR_ACCESS_DENIED);
         winsim::FailCall("MoveFileExW", 2, ERROR_ACCESS_DENIED);
       },
       {"HKEY_LOCAL_MACHINE\\" + kUninstallKey.substr(5), kAside + kNotMovedBack},
       true,
       {kAside},
       {kVendorKey, kUninstallKey},
       {}},
      {"the folder's removal cannot be scheduled",
       [] { winsim::FailPath("MoveFileExW", kTree, ERROR_ACCESS_DENIED); },
       {kTree + kNotScheduled},
       false,
       {kAside},
       {},
       {kAside}},
      {"the folder cannot be listed",
       [] { winsim::FailCall("FindFirstFileW", 1, ERROR_ACCESS_DENIED); },
       {kTree + kNotScheduled},
       false,
       {kAside},
       {},
       {kAside}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    c.arrange();
    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(Lines(c.lines, c.kept_record), boxes[1].text);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONWARNING), boxes[1].type);

    // Ours that stays is exactly what was named; everything else of ours is gone.
    std::vector<std::string> left = FilesBelow(kFolder);
    std::vector<std::string> links = FilesBelow(kMenu);
    left.insert(left.end(), links.begin(), links.end());
    std::vector<std::string> kept = c.kept;
    std::sort(kept.begin(), kept.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(kept, left);
    std::vector<std::string> scheduled;
    for (const winsim::PendingRename &rename : winsim::PendingRenames()) scheduled.push_back(rename.from);
    EXPECT_EQ(c.scheduled, scheduled);
    const char *ours[] = {"HKLM\\Software\\Classes\\Directory\\shell\\MicroChime\\command",
                          "HKLM\\Software\\Classes\\SystemFileAssociations\\audio\\shell\\MicroChime",
                          "HKLM\\Software\\Classes\\.qtxt", "HKLM\\Software\\Classes\\QuietQuill.Document",
                          "HKLM\\Software\\Classes\\.fro", "HKLM\\Software\\Classes\\Frostbin.File",
                          "HKLM\\Software\\Tevorlyn", kUninstallKey.c_str()};
    for (const char *key : ours) {
      bool expected = std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end();
      EXPECT_EQ(expected, winsim::RegistryKeyExists(key)) << key;
    }
    // An uninstall entry that stays leads to an uninstaller that exists and still finds its
    // installation, however often it is run again; unless the uninstaller could not be moved
    // back, which the warning says.
    bool stranded = std::find(c.lines.begin(), c.lines.end(), kAside + kNotMovedBack) != c.lines.end();
    if (winsim::RegistryKeyExists(kUninstallKey) && !stranded) {
      std::string command = SzValue(kUninstallKey, "UninstallString");
      EXPECT_TRUE(winsim::FileExists(command.substr(command.front() == '"', command.size() - 2 * (command.front() == '"'))))
          << command;
      EXPECT_NE("(missing)", SzValue(kVendorKey, "AppPath"));
    }
  }
}

TEST(UninstallFailure, AfterAFailureInstallingAgainIsComplete) {
  FreshMachine();
  Install();
  const std::string installed = RegistrySoftware();
  const std::vector<std::string> files = FilesBelow(kFolder);
  winsim::FailCall("RegDeleteKeyW", 1, ERROR_ACCESS_DENIED);
  winsim::FailPath("DeleteFileW", kFolder + "Frostbin.exe", ERROR_ACCESS_DENIED);
  winsim::FailPath("MoveFileExW", kFolder + "Frostbin.exe", ERROR_ACCESS_DENIED);
  std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ((UINT)(MB_OK | MB_ICONWARNING), boxes[1].type);
  Install();
  EXPECT_EQ(installed, RegistrySoftware());
  EXPECT_EQ(files, FilesBelow(kFolder));
}

}  // namespace
