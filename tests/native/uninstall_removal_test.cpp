// The uninstaller after installations through the real installer: what it removes, what it
// leaves (other programs' and a person's things), the question answered No, a person who is not
// an administrator, and installing again afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "native/uninstall_fixture.h"

namespace {

using namespace uninstall_fixture;
using scenario::Untick;

const std::string kSessionManager = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager";

// The REG_MULTI_SZ data of removals scheduled for these paths.
std::vector<uint8_t> PendingData(const std::vector<std::string> &paths) {
  std::vector<uint8_t> data;
  for (const std::string &path : paths) {
    for (const std::string &text : {"\\??\\" + path, std::string()}) {
      std::vector<uint8_t> bytes = winsim::SzBytes(text);
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

void ExpectQuestionThen(const std::vector<winsim::MessageBoxRecord> &boxes, const std::string &text, UINT icon) {
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(kQuestion, boxes[0].text);
  EXPECT_EQ("Tevorlyn App Pack", boxes[0].caption);
  EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), boxes[0].type);
  EXPECT_EQ(text, boxes[1].text);
  EXPECT_EQ("Tevorlyn App Pack", boxes[1].caption);
  EXPECT_EQ((UINT)(MB_OK | icon), boxes[1].type);
}

TEST(Uninstall, RemovesAFullInstallationAndSchedulesItselfAndTheFolder) {
  FreshMachine();
  const std::string before = RegistrySoftware();
  Install();
  ASSERT_EQ(9u, FilesBelow(kFolder).size());
  ASSERT_EQ(8u, FilesBelow(kMenu).size());

  ExpectQuestionThen(Uninstall({IDYES}), kRemoved, MB_ICONINFORMATION);

  EXPECT_EQ(std::vector<std::string>{kAside}, FilesBelow(kFolder)) << "only the running uninstaller is left";
  EXPECT_FALSE(winsim::FolderExists(kMenu));
  EXPECT_TRUE(winsim::FolderExists("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"));
  EXPECT_EQ(before, RegistrySoftware());
  EXPECT_EQ((std::vector<std::string>{kAside, "C:\\Program Files\\Tevorlyn"}), PendingPaths());
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(winsim::RegistryValue(kSessionManager, "PendingFileRenameOperations", &type, &data));
  EXPECT_EQ((DWORD)REG_MULTI_SZ, type);
  EXPECT_TRUE(PendingData({kAside, "C:\\Program Files\\Tevorlyn"}) == data);

  Restart();
  EXPECT_FALSE(winsim::FolderExists(kFolder)) << "at restart the uninstaller and then its folder go";
  EXPECT_TRUE(winsim::FolderExists("C:\\Program Files"));
}

// The question answered No, or a person who is not an administrator (only warned): one box,
// and the machine is as it was.
TEST(Uninstall, ARunThatStopsChangesNothing) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
    int answer;
    std::string text;
    UINT type;
  } cases[] = {
      {"answered No", [] {}, IDNO, kQuestion, MB_YESNO | MB_ICONQUESTION},
      {"not an administrator", [] { winsim::SetAdministrator(false); }, IDYES,
       "You must be logged in as an administrator to remove this software.", MB_OK | MB_ICONWARNING},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    const Snapshot before = TakeSnapshot();
    c.arrange();
    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({c.answer});
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(c.text, boxes[0].text);
    EXPECT_EQ("Tevorlyn App Pack", boxes[0].caption);
    EXPECT_EQ(c.type, boxes[0].type);
    ExpectUnchangedSince(before);
  }
}

// What a person or another program put next to ours stays, with the folders and keys holding
// it; ours goes around it.
TEST(Uninstall, LeavesWhatOthersAdded) {
  struct Case {
    const char *name;
    std::function<void()> add;
    std::function<void()> check;
    std::vector<std::string> scheduled;
  } cases[] = {
      {"a person's file in the installation folder",
       [] { winsim::WriteWholeFile(kFolder + "notes.txt", {'h', 'i'}); },
       [] { EXPECT_EQ((std::vector<std::string>{kFolder + "notes.txt", kAside}), FilesBelow(kFolder)); },
       {kAside}},
      {"a person's folder in the installation folder",
       [] { winsim::WriteWholeFile(kFolder + "Saves\\game.sav", {1}); },
       [] { EXPECT_EQ((std::vector<std::string>{kFolder + "Saves\\game.sav", kAside}), FilesBelow(kFolder)); },
       {kAside}},
      {"a person's link in the Start Menu folder",
       [] { winsim::WriteWholeFile(kMenu + "Manual.lnk", {1}); },
       [] { EXPECT_EQ(std::vector<std::string>{kMenu + "Manual.lnk"}, FilesBelow(kMenu)); },
       {kAside, "C:\\Program Files\\Tevorlyn"}},
      {"another value under the vendor key",
       [] { winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "Theme", REG_SZ, winsim::SzBytes("dark")); },
       [] {
         EXPECT_EQ("dark", SzValue("HKLM\\Software\\Tevorlyn", "Theme"));
         EXPECT_EQ("(missing)", SzValue("HKLM\\Software\\Tevorlyn", "AppPath"));
       },
       {kAside, "C:\\Program Files\\Tevorlyn"}},
      {"another program's subkey under the vendor key",
       [] { winsim::CreateRegistryKey("HKLM\\Software\\Tevorlyn\\Studio"); },
       [] {
         EXPECT_TRUE(winsim::RegistryKeyExists("HKLM\\Software\\Tevorlyn\\Studio"));
         EXPECT_EQ("(missing)", SzValue("HKLM\\Software\\Tevorlyn", "AppPath"));
       },
       {kAside, "C:\\Program Files\\Tevorlyn"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    c.add();
    ExpectQuestionThen(Uninstall({IDYES}), kRemoved, MB_ICONINFORMATION);
    c.check();
    EXPECT_EQ(c.scheduled, PendingPaths());
    for (const char *name : kNames) {
      EXPECT_FALSE(winsim::FileExists(kFolder + name + ".exe")) << name;
      EXPECT_FALSE(winsim::FileExists(kMenu + name + ".lnk")) << name;
    }
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn"));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Classes\\Frostbin.File"));
  }
}

// An extension key is shared: its default value names whichever program has the type now.
TEST(Uninstall, ExtensionsGoOnlyWhileTheyNameOurTypes) {
  struct Case {
    const char *name;
    std::string seed_value;   // default value of .qzv set after installing; "" keeps ours
    bool add_subkey;          // another program's OpenWithProgids below .qzv
    bool key_stays;
    std::string value_after;  // .qzv's default value afterwards
  } cases[] = {
      {"still ours", "", false, false, "(missing)"},
      {"ours, spelled in another case", "lockqzv.file", false, false, "(missing)"},
      {"taken over by another program", "OtherViewer.qzv", false, true, "OtherViewer.qzv"},
      {"a prefix of ours", "LockQZV", false, true, "LockQZV"},
      {"ours, with another program's subkey", "", true, true, "(missing)"},
      {"taken over, with a subkey", "OtherViewer.qzv", true, true, "OtherViewer.qzv"},
  };
  const std::string qzv = "HKLM\\Software\\Classes\\.qzv";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install();
    if (!c.seed_value.empty()) winsim::SetRegistryValue(qzv, "", REG_SZ, winsim::SzBytes(c.seed_value));
    if (c.add_subkey)
      winsim::SetRegistryValue(qzv + "\\OpenWithProgids", "OtherViewer.qzv", REG_NONE, {});
    ExpectQuestionThen(Uninstall({IDYES}), kRemoved, MB_ICONINFORMATION);
    EXPECT_EQ(c.key_stays, winsim::RegistryKeyExists(qzv));
    EXPECT_EQ(c.value_after, SzValue(qzv, ""));
    EXPECT_EQ(c.add_subkey, winsim::RegistryKeyExists(qzv + "\\OpenWithProgids"));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Classes\\LockQZV.File")) << "our ProgID goes anyway";
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Classes\\.qtxt"));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Classes\\.fro"));
    EXPECT_EQ("txtfile", SzValue("HKLM\\Software\\Classes\\.txt", ""));
  }
}

// Whatever was installed, in part or whole, goes, and what was never there is no failure.
TEST(Uninstall, PartialInstallations) {
  struct Case {
    const char *name;
    std::vector<scenario::Step> on_components;
  } cases[] = {
      {"everything", {}},
      {"no shortcuts", {Untick(IDC_SHORTCUTS)}},
      {"no MicroChime, no QuietQuill", {Untick(IDC_COMPONENT_FIRST + 4), Untick(IDC_COMPONENT_FIRST + 5)}},
      {"three programs, no shortcuts",
       {Untick(IDC_SHORTCUTS), Untick(IDC_COMPONENT_FIRST + 0), Untick(IDC_COMPONENT_FIRST + 1),
        Untick(IDC_COMPONENT_FIRST + 2), Untick(IDC_COMPONENT_FIRST + 3), Untick(IDC_COMPONENT_FIRST + 6)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    const std::string before = RegistrySoftware();
    Install(c.on_components);
    ExpectQuestionThen(Uninstall({IDYES}), kRemoved, MB_ICONINFORMATION);
    EXPECT_EQ(std::vector<std::string>{kAside}, FilesBelow(kFolder));
    EXPECT_FALSE(winsim::FolderExists(kMenu));
    EXPECT_EQ(before, RegistrySoftware());
    EXPECT_EQ((std::vector<std::string>{kAside, "C:\\Program Files\\Tevorlyn"}), PendingPaths());
  }
}

// Nothing of an installation is left that would stand in the way of the next one: installing
// again, before or after the restart, gives the same installation as the first time.
TEST(Uninstall, InstallingAgainGivesACompleteInstallation) {
  for (bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after the restart" : "before the restart");
    FreshMachine();
    Install();
    const std::string installed = RegistrySoftware();
    const std::vector<std::string> files = FilesBelow(kFolder);
    const std::vector<std::string> links = FilesBelow(kMenu);
    ExpectQuestionThen(Uninstall({IDYES}), kRemoved, MB_ICONINFORMATION);
    if (restarted) Restart();
    Install();
    EXPECT_EQ(installed, RegistrySoftware());
    std::vector<std::string> expected = files;
    if (!restarted) expected.push_back(kAside);  // the old uninstaller, until the restart
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, FilesBelow(kFolder));
    EXPECT_EQ(links, FilesBelow(kMenu));
    // The restart removes the old uninstaller only: the new installation keeps its own.
    Restart();
    EXPECT_EQ(files, FilesBelow(kFolder));
    EXPECT_EQ(installed, RegistrySoftware());
  }
}

// The longest folder the installer accepts is recorded whole, and the uninstaller started there
// finds its record, moves itself aside and removes everything. When every name aside that fits
// below MAX_PATH is taken (tevorlyn-removed-1000.tmp would not), it cannot move itself: it
// stays with the record, as for any file it cannot move, and says so.
TEST(Uninstall, AnInstallationInTheLongestAcceptedFolderIsRemoved) {
  for (bool names_aside_taken : {false, true}) {
    SCOPED_TRACE(names_aside_taken ? "every name aside that fits is taken" : "names aside free");
    FreshMachine();
    winsim::AddDrive('D', 1ull << 30);
    const std::string parent = "D:\\" + std::string(120, 'a');
    const std::string picked = parent + "\\" + std::string(110, 'b');  // 234 characters, 235 with its backslash
    ASSERT_TRUE(CreateDirectoryW(winsim::Wide(parent).data(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(winsim::Wide(picked).data(), nullptr));
    winsim::ScriptPicker({winsim::PickerKind::Folder, picked});
    scenario::Choices choices;
    choices.browse = true;
    scenario::Walk walk = scenario::InstallAsChosen(choices);
    scenario::ExpectCleanEnd(walk.outcome);
    ASSERT_EQ("Installation completed successfully.", walk.status);
    const std::string folder = picked + "\\";
    ASSERT_EQ(folder, SzValue("HKLM\\Software\\Tevorlyn", "AppPath"));
    ASSERT_EQ(9u, FilesBelow(folder).size());
    if (names_aside_taken)
      for (int n = 1; n <= 999; ++n) winsim::WriteWholeFile(folder + "tevorlyn-removed-" + std::to_string(n) + ".tmp", {0});

    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES}, folder + "uninstall.exe");
    if (!names_aside_taken) {
      ExpectQuestionThen(boxes, kRemoved, MB_ICONINFORMATION);
      EXPECT_EQ(std::vector<std::string>{folder + "tevorlyn-removed-1.tmp"}, FilesBelow(folder));
      EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
      continue;
    }
    ExpectQuestionThen(boxes,
                       kFailedIntro + "\n" + folder + "uninstall.exe (its removal at restart could not be scheduled)" +
                           "\n\nThe uninstaller and the entry in the list of installed programs were kept, so that "
                           "you can remove the rest later.",
                       MB_ICONWARNING);
    EXPECT_TRUE(winsim::FileExists(folder + "uninstall.exe"));
    EXPECT_EQ(folder, SzValue("HKLM\\Software\\Tevorlyn", "AppPath"));
    EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
    EXPECT_TRUE(PendingPaths().empty());
  }
}

}  // namespace
