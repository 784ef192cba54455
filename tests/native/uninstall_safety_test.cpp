// The uninstaller on a machine it does not control: files that are read-only or in use, a copy
// started from somewhere else, an installation in a drive's or share's root, a registry link
// planted among our keys, a system that cannot restrict the DLL search, and no unbounded copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "native/uninstall_fixture.h"
#include "support/test_support.h"
#include "uninstall/uninstall.h"
#include "tools/registry-text/registry_dump.h"

namespace {

using namespace uninstall_fixture;

const std::string kTree = "C:\\Program Files\\Tevorlyn";
const std::string kRestartIntro = "These files are in use. They will be removed when you restart your computer:";

// A file that cannot simply be deleted still goes: read-only ones lose the attribute, ones in
// use go at the restart (moved aside first where they can be), and the report says which.
TEST(UninstallSafety, ReadOnlyAndInUseFilesGo) {
  const std::string tumbly = kFolder + "Tumbly.exe";
  const std::string aside1 = kFolder + "tevorlyn-removed-1.tmp";
  const std::string aside2 = kFolder + "tevorlyn-removed-2.tmp";
  const std::string menu_aside = kMenu + "tevorlyn-removed-1.tmp";
  const std::string menu_tree = kMenu.substr(0, kMenu.size() - 1);
  struct Case {
    const char *name;
    std::function<void()> arrange;
    std::vector<std::string> at_restart;  // lines of the restart list; none: no list
    std::vector<std::string> left;        // files of ours until the restart
    std::vector<std::string> scheduled;
  } cases[] = {
      {"a read-only program",
       [&] { SetFileAttributesW(winsim::Wide(kFolder + "Zirvex.exe").data(), FILE_ATTRIBUTE_READONLY); },
       {},
       {kAside},
       {kAside, kTree}},
      {"a read-only link",
       [&] { SetFileAttributesW(winsim::Wide(kMenu + "Zirvex.lnk").data(), FILE_ATTRIBUTE_READONLY); },
       {},
       {kAside},
       {kAside, kTree}},
      {"a running program: moved aside, then scheduled",
       [&] { winsim::FailPath("DeleteFileW", tumbly, ERROR_ACCESS_DENIED); },
       {tumbly},
       {aside1, aside2},
       {aside1, aside2, kTree}},
      {"a link in use: the Start Menu folder follows it at the restart",
       [&] { winsim::FailPath("DeleteFileW", kMenu + "Frostbin.lnk", ERROR_SHARING_VIOLATION); },
       {kMenu + "Frostbin.lnk"},
       {kAside, menu_aside},
       {menu_aside, menu_tree, kAside, kTree}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    const std::string before = RegistrySoftware();
    Install();
    c.arrange();
    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
    ASSERT_EQ(2u, boxes.size());
    std::string text = kRemoved;
    if (!c.at_restart.empty()) text += "\n\n" + kRestartIntro;
    for (const std::string &line : c.at_restart) text += "\n" + line;
    EXPECT_EQ(text, boxes[1].text);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONINFORMATION), boxes[1].type);
    std::vector<std::string> left = FilesBelow(kFolder), links = FilesBelow(kMenu);
    left.insert(left.end(), links.begin(), links.end());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = c.left;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, left);
    EXPECT_EQ(c.scheduled, PendingPaths());
    EXPECT_EQ(before, RegistrySoftware()) << "nothing stays, so the record goes too";
    Restart();
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(kFolder));
    EXPECT_FALSE(winsim::FolderExists(kMenu));
  }
}

// A file in use that can be neither deleted nor moved aside is never scheduled for removal under
// its own name: installed again before the restart, the new file would go at the restart while
// its link, verb and registration stay. It stays, is listed, and so does the record.
TEST(UninstallSafety, AFileThatCannotBeMovedAsideIsNotScheduledUnderItsName) {
  const std::string tumbly = kFolder + "Tumbly.exe";
  const std::string link = kMenu + "Tumbly.lnk";
  const std::string kept_note =
      "The uninstaller and the entry in the list of installed programs were kept, so that you can remove the rest "
      "later.";
  HANDLE held = INVALID_HANDLE_VALUE;
  struct Case {
    const char *name;
    std::string file;
    std::function<void()> arrange;
  } cases[] = {
      {"a program held open without delete sharing", tumbly,
       [&] {
         held = CreateFileW(winsim::Wide(tumbly).data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
         ASSERT_NE(INVALID_HANDLE_VALUE, held);
       }},
      {"a link held open without delete sharing", link,
       [&] {
         held = CreateFileW(winsim::Wide(link).data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
         ASSERT_NE(INVALID_HANDLE_VALUE, held);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    const std::string installed = RegistrySoftware();
    const std::vector<std::string> files = FilesBelow(kFolder), links = FilesBelow(kMenu);
    c.arrange();
    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(kFailedIntro + "\n" + c.file + "\n\n" + kept_note, boxes[1].text);
    for (const std::string &path : PendingPaths()) EXPECT_NE(c.file, path) << "scheduled under its own name";
    EXPECT_TRUE(winsim::FileExists(c.file));
    EXPECT_TRUE(winsim::FileExists(kProgram));
    EXPECT_EQ(kFolder, SzValue("HKLM\\Software\\Tevorlyn", "AppPath"));
    EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
    // The person closes the program, installs again before the restart, then restarts.
    Install();
    Restart();
    EXPECT_EQ(files, FilesBelow(kFolder));
    EXPECT_EQ(links, FilesBelow(kMenu));
    EXPECT_EQ(installed, RegistrySoftware());
  }
}

// Only the uninstaller in the recorded installation folder acts; the folder is compared by
// identity, so another spelling of the same folder is the same folder.
TEST(UninstallSafety, ACopyStartedElsewhereRemovesNothing) {
  const std::string elsewhere_intro =
      "This copy of the uninstaller is not in the folder where Tevorlyn App Pack is installed, so nothing was "
      "removed.\n\nTevorlyn App Pack is installed in:\n";
  const std::string elsewhere_end =
      "\n\nTo remove it, use \"Uninstall a program\" in Control Panel, or run uninstall.exe in that folder.";
  const std::string not_recorded =
      "No installation of Tevorlyn App Pack is recorded on this computer, so this uninstaller cannot tell which "
      "folder it may remove. Nothing was removed.";
  struct Case {
    const char *name;
    std::string program;  // the uninstaller's own path
    std::function<void()> arrange;
    std::string message;  // "" : it is the installation's own and asks its question
  } cases[] = {
      {"a copy on the Desktop", "C:\\Users\\Pat\\Desktop\\uninstall.exe", [] {},
       elsewhere_intro + kFolder + elsewhere_end},
      {"a copy on another drive", "D:\\Downloads\\uninstall.exe", [] {}, elsewhere_intro + kFolder + elsewhere_end},
      {"a copy in a subfolder of the installation", kFolder + "old\\uninstall.exe", [] {},
       elsewhere_intro + kFolder + elsewhere_end},
      {"AppPath missing", kProgram, [] { winsim::RemoveRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath"); },
       not_recorded},
      {"AppPath not a string",
       kProgram,
       [] { winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_DWORD, winsim::DwordBytes(1)); },
       not_recorded},
      // The installer takes the value's bytes whatever its type; the uninstaller compares itself
      // only with text as the installer writes it.
      {"AppPath an expandable string naming the installation folder",
       kProgram,
       [] { winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_EXPAND_SZ, winsim::SzBytes(kFolder)); },
       not_recorded},
      {"AppPath names a folder that is gone", kProgram,
       [] {
         winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_SZ, winsim::SzBytes("C:\\Gone\\"));
       },
       elsewhere_intro + "C:\\Gone\\" + elsewhere_end},
      {"the own path is unknown", kProgram, [] { winsim::FailCall("GetModuleFileNameW", 1, ERROR_ACCESS_DENIED); },
       "The uninstaller could not find out which folder it was started from, so nothing was removed."},
      {"the same folder, spelled otherwise in AppPath", kProgram,
       [] {
         winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_SZ,
                                  winsim::SzBytes("c:/PROGRAM FILES/tevorlyn"));
       },
       ""},
      {"the same folder, spelled otherwise in the own path", "c:\\program files\\TEVORLYN\\uninstall.exe", [] {},
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    winsim::AddDrive('D', 1ull << 30);
    Install();
    winsim::WriteWholeFile(c.program, {'M', 'Z'});
    c.arrange();
    const Snapshot before = TakeSnapshot();
    winsim::SetModulePath(c.program);
    for (int answer : {IDYES, IDOK}) winsim::AnswerNextMessageBox(answer);
    EXPECT_EQ(0, RunUninstaller((HINSTANCE)GetModuleHandleW(nullptr)));
    EXPECT_EQ(0u, winsim::OpenHandleCount());
    EXPECT_EQ(0u, winsim::OpenKeyCount());
    std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    if (c.message.empty()) {
      EXPECT_EQ(kQuestion, boxes[0].text);
      EXPECT_FALSE(winsim::FileExists(kFolder + "Zirvex.exe")) << "the installation's own uninstaller removes";
      continue;
    }
    ASSERT_EQ(1u, boxes.size()) << "no question is asked";
    EXPECT_EQ(c.message, boxes[0].text);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONWARNING), boxes[0].type);
    ExpectUnchangedSince(before);
  }
}

// An installation straight into a drive's or a share's root, or into a folder where another
// volume is mounted: the programs and the uninstaller go, the root itself is never handed to
// the system for removal.
TEST(UninstallSafety, AVolumeRootIsNeverScheduled) {
  struct Case {
    const char *name;
    std::string root;
  } cases[] = {
      {"a drive's root", "D:\\"},
      {"a share's root", "\\\\server\\apps\\"},
      {"a mount-point folder", "C:\\Mounted\\"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    winsim::AddDrive('D', 1ull << 30);
    winsim::AddShare("server", "apps", 1ull << 30);
    winsim::AddMountPoint("C:\\Mounted");
    // What an installation into the root leaves there (made directly: the wizard's path
    // checks are not what is tested here). The programs are ours by their version resource:
    // copies of the fixture's uninstaller, which ends its image.
    const std::vector<uint8_t> image = testing_support::LoadFile(TEVORLYN_FIXTURE_IMAGE);
    const std::vector<uint8_t> ours(image.end() - 79872, image.end());
    for (const char *name : kNames) winsim::WriteWholeFile(c.root + name + ".exe", ours);
    winsim::WriteWholeFile(c.root + "uninstall.exe", {'M', 'Z'});
    winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_SZ, winsim::SzBytes(c.root));
    winsim::SetRegistryValue(kUninstallKey, "DisplayName", REG_SZ, winsim::SzBytes("Tevorlyn App Pack (32-bit)"));
    winsim::SetModulePath(c.root + "uninstall.exe");
    for (int answer : {IDYES, IDOK}) winsim::AnswerNextMessageBox(answer);
    EXPECT_EQ(0, RunUninstaller((HINSTANCE)GetModuleHandleW(nullptr)));
    std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(kRemoved, boxes[1].text);
    EXPECT_EQ(std::vector<std::string>{c.root + "tevorlyn-removed-1.tmp"}, PendingPaths());
    Restart();
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(c.root));
    EXPECT_TRUE(winsim::FolderExists(c.root));
  }
}

// Every spelling of a volume's root that a module path can have, and folders that only look
// close to one. A path the system cannot place on a volume is never removed either.
TEST(UninstallSafety, VolumeRootsInEverySpelling) {
  winsim::Reset();
  winsim::AddMountPoint("C:\\Mounted");
  const std::string guid = winsim::VolumeGuidPath('C');
  struct Case {
    std::string folder;
    BOOL root;
  } cases[] = {
      {"\\\\.\\C:\\", TRUE},
      {"\\\\.\\C:\\Apps\\", FALSE},
      {guid, TRUE},
      {guid + "Apps\\", FALSE},
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\", TRUE},
      {"C:\\Mounted\\", TRUE},
      {"c:/MOUNTED/", TRUE},
      {"\\\\?\\C:\\Mounted\\", TRUE},
      {"C:\\Mounted\\Apps\\", FALSE},
      {"C:\\Mounted2\\", FALSE},
      {"C:\\", TRUE},
      {"d:/", TRUE},
      {"\\\\server\\share\\", TRUE},
      {"//server/share/", TRUE},
      {"\\\\?\\C:\\", TRUE},
      {"\\\\?\\UNC\\server\\share\\", TRUE},
      {"\\\\?\\unc\\server\\share\\", TRUE},
      {"C:\\Apps\\", FALSE},
      {"\\\\server\\share\\Apps\\", FALSE},
      {"\\\\?\\C:\\Apps\\", FALSE},
      {"\\\\?\\UNC\\server\\share\\Apps\\", FALSE},
      {"\\\\server\\", TRUE},
      {"\\\\\\share\\", TRUE},
      {"Apps\\", FALSE},
  };
  for (const Case &c : cases) EXPECT_EQ(c.root, IsVolumeRoot(winsim::Wide(c.folder).data())) << c.folder;
}

// A registry link planted among our keys or above them leads elsewhere: it is not followed,
// what it points at stays whole, and the link keeps the record of the installation for another
// try. The victim looks like what the uninstaller removes there.
TEST(UninstallSafety, RegistryLinksAreNotFollowed) {
  struct Case {
    const char *name;
    std::string link;  // made a link to HKLM\Software\Victim
    std::string report_line;
    bool marker_unreadable = false;  // reading a key's link marker fails
  } cases[] = {
      {"below a ProgID", "HKLM\\Software\\Classes\\LockQZV.File\\shell\\Evil",
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\LockQZV.File"},
      {"below a verb", "HKLM\\Software\\Classes\\Directory\\shell\\MicroChime\\command\\Evil",
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\shell\\MicroChime"},
      {"a verb's parent", "HKLM\\Software\\Classes\\Directory\\shell",
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\shell\\MicroChime"},
      {"a verb's grandparent", "HKLM\\Software\\Classes\\SystemFileAssociations\\audio",
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\SystemFileAssociations\\audio\\shell\\MicroChime"},
      {"an extension key itself", "HKLM\\Software\\Classes\\.qtxt", "HKEY_LOCAL_MACHINE\\Software\\Classes\\.qtxt"},
      // A key whose marker cannot be read is not known to be no link.
      {"an extension key whose link marker cannot be read", "HKLM\\Software\\Classes\\.qtxt",
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\.qtxt", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    winsim::SetRegistryValue("HKLM\\Software\\Victim\\Settings", "Level", REG_SZ, winsim::SzBytes("high"));
    winsim::SetRegistryValue("HKLM\\Software\\Victim", "Owner", REG_SZ, winsim::SzBytes("someone"));
    winsim::SetRegistryValue("HKLM\\Software\\Victim", "", REG_SZ, winsim::SzBytes("QuietQuill.Document"));
    winsim::SetRegistryValue("HKLM\\Software\\Victim\\MicroChime\\command", "", REG_SZ, winsim::SzBytes("v.exe"));
    winsim::SetRegistryValue("HKLM\\Software\\Victim\\shell\\MicroChime\\command", "", REG_SZ,
                             winsim::SzBytes("v.exe"));
    winsim::CreateRegistryLink(c.link, "Software\\Victim");
    if (c.marker_unreadable) winsim::FailPath("RegQueryValueExW", "SymbolicLinkValue", ERROR_ACCESS_DENIED);
    const std::string victim = observer::RegistryDump("HKLM\\Software\\Victim");
    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(victim, observer::RegistryDump("HKLM\\Software\\Victim"));
    EXPECT_EQ("high", SzValue("HKLM\\Software\\Victim\\Settings", "Level"));
    EXPECT_NE(std::string::npos, boxes[1].text.find("\n" + c.report_line + "\n")) << boxes[1].text;
    EXPECT_TRUE(winsim::RegistryKeyExists(c.link)) << "the link stays";
    EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey)) << "the record stays for another try";
    EXPECT_TRUE(winsim::FileExists(kProgram));
  }
}

// The DLL search is restricted before anything else, and where it cannot be, the uninstaller
// stops with an explanation before it touches anything.
TEST(UninstallSafety, DllSearchRestrictedFirstOrNothingHappens) {
  // A bare installation record, made without the installer so that every call counted is
  // the uninstaller's own.
  winsim::Reset();
  winsim::WriteWholeFile(kProgram, {'M', 'Z'});
  winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_SZ, winsim::SzBytes(kFolder));
  std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES, IDOK});
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(kRemoved, boxes[1].text);
  EXPECT_EQ(1u, winsim::CallCount("SetDefaultDllDirectories"));
  EXPECT_TRUE(winsim::DllSearchRestricted()) << "flags " << winsim::DllSearchFlags();
  EXPECT_EQ(0u, winsim::CallsBeforeDllSearchSet(nullptr)) << "platform calls before the restriction";

  const std::string refusal =
      "Tevorlyn App Pack cannot be removed on this version of Windows until its security updates are installed: "
      "the uninstaller cannot keep Windows from loading program libraries from unsafe places. Install the "
      "updates from Windows Update and try again. Nothing was removed.";
  struct Case {
    const char *name;
    std::function<void()> arrange;
  } cases[] = {
      {"the call is missing", [] { winsim::SetSystemWithoutDefaultDllDirectories(true); }},
      {"the call fails", [] { winsim::FailCall("SetDefaultDllDirectories", 1, ERROR_INVALID_PARAMETER); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    c.arrange();
    const Snapshot before = TakeSnapshot();
    boxes = Uninstall({IDOK});
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(refusal, boxes[0].text);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONERROR), boxes[0].type);
    ExpectUnchangedSince(before);
  }
}

// Every text the uninstaller puts together is copied with bounds: lstrcpyW and lstrcatW would
// hide an overrun instead of failing, so none is called on any path, the long reports included.
TEST(UninstallSafety, NoUnboundedCopies) {
  FreshMachine();
  Install();
  winsim::FailPath("DeleteFileW", kFolder + "Tumbly.exe", ERROR_ACCESS_DENIED);
  winsim::FailCall("RegDeleteKeyW", 1, ERROR_ACCESS_DENIED);
  const unsigned copies = winsim::CallCount("lstrcpyW"), appends = winsim::CallCount("lstrcatW");
  std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ((UINT)(MB_OK | MB_ICONWARNING), boxes[1].type);
  EXPECT_EQ(copies, winsim::CallCount("lstrcpyW"));
  EXPECT_EQ(appends, winsim::CallCount("lstrcatW"));
}

}  // namespace
