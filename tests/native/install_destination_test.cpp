// Where the files go: a picked folder that others may write to, a destination that is a
// junction, a link or a mount point, the folder held while the steps run, and another
// program's uninstaller in the way.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "support/test_support.h"
#include "native/setup_scenario.h"

namespace {

using namespace scenario;
using testing_support::U8;
using testing_support::W;

const char *kPrograms[] = {"Zirvex.exe", "PanelTwine.exe", "CloakBeacon.exe", "Tumbly.exe", "MicroChime.exe",
                           "QuietQuill.exe", "LockQZV.exe", "Frostbin.exe", "uninstall.exe"};
const char kFailed[] = "ERROR: Write failed.";
const char kFolderList[] = "D:P(A;OICI;0x1f01ff;;;SY)(A;OICI;0x1f01ff;;;BA)(A;OICI;0x1200a9;;;BU)";
const char kFileList[] = "D:P(A;;0x1f01ff;;;SY)(A;;0x1f01ff;;;BA)(A;;0x1200a9;;;BU)";
// What a folder made below a drive's root gets from it: Authenticated Users may change it.
const char kOpenList[] = "D:(A;OICI;0x1301bf;;;AU)(A;OICI;0x1f01ff;;;BA)(A;OICI;0x1f01ff;;;SY)";
const std::string kUninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn";

struct Result {
  std::vector<std::string> details;
  std::string status;
};

// An installation of everything into the folder the picker gives, with `during` run on every
// idle turn of the walk.
Result InstallInto(const std::string &picked, std::function<void()> during = nullptr) {
  winsim::ScriptPicker({winsim::PickerKind::Folder, picked});
  Choices choices;
  choices.browse = true;
  choices.before_turn = during;
  Walk walk = InstallAsChosen(choices);
  ExpectCleanEnd(walk.outcome);
  return {walk.details, walk.status};
}

std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void NewWorld() {
  testing_support::NewTestFolder();
  winsim::AddDrive('D', 1ull << 30);
}

// A folder the person picks that already exists: empty or holding only the pack's files, it
// is protected whole (owner Administrators, the protected list); holding anything else, it
// keeps its owner and list, and every file written there is protected itself.
TEST(InstallDestination, APickedFolderThatOthersMayWriteTo) {
  struct Case {
    const char *name;
    std::vector<std::string> inside;  // files there before, each given by others
    bool folder_protected;
  } cases[] = {
      {"empty", {}, true},
      {"only the pack's files", {"Zirvex.exe", "FROSTBIN.EXE"}, true},
      {"a file of the person's", {"notes.txt"}, false},
      {"a folder of the person's", {"Old\\keep.txt"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    CreateDirectoryW(L"D:\\Apps", nullptr);
    winsim::SetOwnerAndAccess("D:\\Apps", "AU", kOpenList);
    for (const std::string &file : c.inside) {
      winsim::WriteWholeFile("D:\\Apps\\" + file, Bytes("left by someone"));
      winsim::SetOwnerAndAccess("D:\\Apps\\" + file, "AU", "D:(A;;0x1301bf;;;AU)");
    }
    Result r = InstallInto("D:\\Apps");
    EXPECT_EQ("Installation completed successfully.", r.status);
    EXPECT_EQ(c.folder_protected ? "BA" : "AU", winsim::OwnerOf("D:\\Apps"));
    EXPECT_EQ(c.folder_protected ? kFolderList : kOpenList, winsim::FolderAccessList("D:\\Apps"));
    for (const char *program : kPrograms) {
      std::string path = std::string("D:\\Apps\\") + program;
      EXPECT_EQ("BA", winsim::OwnerOf(path)) << path;
      EXPECT_EQ(kFileList, winsim::FolderAccessList(path)) << path;
    }
    for (const std::string &file : c.inside) {
      if (file.find(".txt") == std::string::npos) continue;
      EXPECT_EQ("AU", winsim::OwnerOf("D:\\Apps\\" + file)) << "the person's own files keep theirs";
    }
  }
}

// The default folder that someone else made first (between the check and the installer's own
// CreateDirectoryW, or long before) is treated as picked: protected whole, as it is empty.
TEST(InstallDestination, ADefaultFolderMadeBySomeoneElseFirst) {
  NewWorld();
  winsim::SetShellFolder(CSIDL_PROGRAM_FILES, "D:\\Programs");
  CreateDirectoryW(L"D:\\Programs", nullptr);
  CreateDirectoryW(L"D:\\Programs\\Tevorlyn", nullptr);
  winsim::SetOwnerAndAccess("D:\\Programs\\Tevorlyn", "AU", kOpenList);
  winsim::ScriptPicker({winsim::PickerKind::Cancel, ""});
  Outcome outcome = RunSetup(Concat({ToDestination(), InstallAndClose()}));
  ExpectCleanEnd(outcome);
  EXPECT_EQ("BA", winsim::OwnerOf("D:\\Programs\\Tevorlyn"));
  EXPECT_EQ(kFolderList, winsim::FolderAccessList("D:\\Programs\\Tevorlyn"));
  EXPECT_EQ(kFileList, winsim::FolderAccessList("D:\\Programs\\Tevorlyn\\uninstall.exe"));
}

// A destination that is a junction or a symbolic link is refused: every write fails and
// nothing reaches the folder it points at. A volume mount point and a reparse point that
// redirects nothing are folders of their own and are installed into.
TEST(InstallDestination, AReparsePointAtTheDestination) {
  struct Case {
    const char *name;
    std::function<void()> make;
    bool installs;
  } cases[] = {
      {"junction", [] { winsim::MakeJunction("D:\\Apps", "C:\\Target"); }, false},
      {"symbolic link", [] { winsim::MakeSymbolicLink("D:\\Apps", "C:\\Target"); }, false},
      {"volume mount point", [] { winsim::MakeMountPoint("D:\\Apps", 'E'); }, true},
      {"cloud files folder", [] { winsim::MakeCloudFolder("D:\\Apps"); }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    winsim::AddDrive('E', 1ull << 30);
    CreateDirectoryW(L"C:\\Target", nullptr);
    c.make();
    Result r = InstallInto("D:\\Apps");
    if (c.installs) {
      EXPECT_EQ("Installation completed successfully.", r.status);
      EXPECT_TRUE(winsim::FileExists("D:\\Apps\\uninstall.exe"));
      EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
      continue;
    }
    EXPECT_EQ("Installation failed.", r.status);
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) {
      expected.push_back(std::string("D:\\Apps\\") + kPrograms[i]);
      expected.push_back(kFailed);
    }
    EXPECT_EQ(expected, r.details);
    for (const char *program : kPrograms)
      EXPECT_FALSE(winsim::FileExists(std::string("C:\\Target\\") + program)) << program;
    EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
  }
}

// Once the first file is written the destination is held: it can be neither renamed aside nor
// replaced by a junction until the last step has run; then it is let go.
TEST(InstallDestination, TheDestinationIsHeldWhileTheStepsRun) {
  NewWorld();
  CreateDirectoryW(L"C:\\Target", nullptr);
  CreateDirectoryW(L"D:\\Apps", nullptr);
  std::vector<DWORD> move_errors;
  Result r = InstallInto("D:\\Apps", [&] {
    if (!winsim::FileExists("D:\\Apps\\Zirvex.exe") || !move_errors.empty()) return;
    SetLastError(0);
    if (MoveFileExW(L"D:\\Apps", L"D:\\Aside", 0)) {
      move_errors.push_back(0);
      winsim::MakeJunction("D:\\Apps", "C:\\Target");
    } else {
      move_errors.push_back(GetLastError());
    }
  });
  EXPECT_EQ((std::vector<DWORD>{ERROR_SHARING_VIOLATION}), move_errors);
  EXPECT_EQ("Installation completed successfully.", r.status);
  EXPECT_FALSE(winsim::FileExists("C:\\Target\\uninstall.exe"));
  EXPECT_TRUE(MoveFileExW(L"D:\\Apps", L"D:\\Aside", 0)) << "let go after the last step";
}

// An uninstall.exe already in the picked folder is replaced only when its version resource
// names this product; another program's, or a file with no version resource, stays as it is,
// and the installation goes on as after any failed uninstaller write: no uninstall entry.
TEST(InstallDestination, AnotherProgramsUninstallerStays) {
  std::vector<uint8_t> other = testing_support::LoadFile(TEVORLYN_OTHER_UNINSTALLER);
  std::vector<uint8_t> image = testing_support::LoadFile(TEVORLYN_FIXTURE_IMAGE);
  // The uninstaller ends the fixture's image; its first 4 KiB hold its headers and its version
  // resource, as an older uninstaller of ours would.
  const size_t kUninstallerSize = 79872;
  std::vector<uint8_t> ours_older(image.end() - kUninstallerSize, image.end() - kUninstallerSize + 4096);
  std::vector<uint8_t> not_a_program = Bytes("MZ and nothing more");
  std::vector<uint8_t> unversioned = testing_support::LoadFile(TEVORLYN_UNVERSIONED_PROGRAM);
  struct Case {
    const char *name;
    const std::vector<uint8_t> &before;
    bool replaced;
  } cases[] = {
      {"another product's", other, false},
      {"not a program", not_a_program, false},
      {"a program with no version resource", unversioned, false},
      {"an older one of ours", ours_older, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    const std::vector<uint8_t> &before = c.before;
    winsim::WriteWholeFile("D:\\Apps\\uninstall.exe", before);
    winsim::WriteWholeFile("D:\\Apps\\notes.txt", Bytes("the other program's"));
    Result r = InstallInto("D:\\Apps");
    std::vector<uint8_t> after;
    ASSERT_TRUE(winsim::ReadWholeFile("D:\\Apps\\uninstall.exe", &after));
    ASSERT_LE(2u, r.details.size());
    EXPECT_EQ("D:\\Apps\\uninstall.exe", r.details[r.details.size() - (c.replaced ? 1 : 2)]);
    if (c.replaced) {
      EXPECT_EQ("Installation completed successfully.", r.status);
      EXPECT_EQ(kUninstallerSize, after.size());
      EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
    } else {
      EXPECT_EQ(kFailed, r.details.back());
      EXPECT_EQ("Installation failed.", r.status);
      EXPECT_TRUE(after == before) << "left as it was";
      EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
      EXPECT_TRUE(winsim::FileExists("D:\\Apps\\Frostbin.exe")) << "the programs are still installed";
    }
  }
}

}  // namespace

namespace {

// A call of the checks before the first write that fails makes that write fail; the next step
// checks again and the rest is installed.
TEST(InstallDestination, AFailedCheckFailsOnlyThatWrite) {
  struct Case {
    const char *name;
    std::function<void()> prepare;
    const char *op;
  } cases[] = {
      {"protecting an empty folder", [] { CreateDirectoryW(L"D:\\Apps", nullptr); }, "SetKernelObjectSecurity"},
      {"protecting a file in a folder of the person's",
       [] { winsim::WriteWholeFile("D:\\Apps\\notes.txt", Bytes("mine")); }, "SetKernelObjectSecurity"},
      {"reading a mount point", [] { winsim::MakeMountPoint("D:\\Apps", 'E'); }, "DeviceIoControl"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    winsim::AddDrive('E', 1ull << 30);
    c.prepare();
    winsim::FailCall(c.op, 1, ERROR_ACCESS_DENIED);
    Result r = InstallInto("D:\\Apps");
    ASSERT_LE(3u, r.details.size());
    EXPECT_EQ("D:\\Apps\\Zirvex.exe", r.details[0]);
    EXPECT_EQ(kFailed, r.details[1]);
    EXPECT_EQ("D:\\Apps\\PanelTwine.exe", r.details[2]) << "no link for the failed program";
    EXPECT_EQ("Installation failed.", r.status);
    EXPECT_TRUE(winsim::FileExists("D:\\Apps\\uninstall.exe"));
  }
}

}  // namespace
