// Installations through the real WinMain: the details list, files with their bytes and times,
// links, registry entries, progress, results, failures, and the folders kept intact per step.
#include <gtest/gtest.h>

#include <functional>

#include <shlobj.h>

#include "support/installation_listing.h"
#include "support/lnk_reader.h"
#include "tools/observer/observer.h"
#include "support/test_support.h"
#include "scenario/setup_scenario.h"
#include "wizard/wizard.h"
#include "tools/registry-text/registry_dump.h"

namespace {

using namespace scenario;
using testing_support::U8;

const char *kNames[] = {"Zirvex", "PanelTwine", "CloakBeacon", "Tumbly", "MicroChime", "QuietQuill", "LockQZV", "Frostbin"};
const std::string kFolder = "C:\\Program Files\\Tevorlyn\\";
const std::string kMenu = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tevorlyn\\";
const char kFailed[] = "ERROR: Write failed.";
// EstimatedSize with every component of the test payload, in KiB.
const unsigned long kEstimatedSize = 0x861;

struct Watch {
  std::vector<int> progress;          // every new position of the bar
  std::vector<std::string> statuses;  // the status text at each of those positions
  std::vector<std::string> details;   // the list at the end
  std::string status;
  DWORD run_state = 0;
  DWORD error_count = 0;
  bool folders_kept = true;           // install_dir and shortcut_dir between steps
  std::vector<uint8_t> image;
  SetupState copy;                    // entries and required_bytes as they were
};

// Installs with the given moves on the Components page, watching between the steps.
Watch Install(std::vector<Step> on_components = {}, std::vector<Step> on_destination = {}) {
  Watch w;
  w.image = testing_support::LoadFile(TEVORLYN_FIXTURE_IMAGE);
  std::string install_dir, shortcut_dir;
  std::vector<Step> steps = {Click(PAGE_LICENSE, IDC_NEXT)};
  steps.insert(steps.end(), on_components.begin(), on_components.end());
  steps.push_back(Click(PAGE_COMPONENTS, IDC_NEXT));
  steps.insert(steps.end(), on_destination.begin(), on_destination.end());
  steps.push_back(Do([&] {
    install_dir = U8(State().install_dir);
    shortcut_dir = U8(State().shortcut_dir);
  }));
  steps.push_back(Click(PAGE_DESTINATION, IDC_NEXT));
  steps.push_back(WaitFor([&] {
    int pos = winsim::ProgressPos(Item(PAGE_PROGRESS, IDC_PROGRESS_BAR));
    if (w.progress.empty() ? pos != 0 : pos != w.progress.back()) {
      w.progress.push_back(pos);
      w.statuses.push_back(ItemText(PAGE_PROGRESS, IDC_STATUS));
    }
    if (U8(State().install_dir) != install_dir || U8(State().shortcut_dir) != shortcut_dir) w.folders_kept = false;
    return State().run_state == RUN_FINISHED;
  }));
  steps.push_back(Do([&] {
    w.details = winsim::ListBoxLines(State().details_list);
    w.status = ItemText(PAGE_PROGRESS, IDC_STATUS);
    w.run_state = State().run_state;
    w.error_count = State().error_count;
    w.copy = State();
  }));
  steps.push_back(Click(PAGE_PROGRESS, IDC_NEXT));
  ExpectCleanEnd(RunSetup(steps));
  return w;
}

std::vector<uint8_t> EntryBytes(const Watch &w, int row) {
  const PayloadEntry &e = w.copy.entries[row];
  return std::vector<uint8_t>(w.image.begin() + e.offset, w.image.begin() + e.offset + e.size);
}

uint64_t EntryTime(const Watch &w, int row) {
  const FILETIME &t = w.copy.entries[row].mtime;
  return ((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime;
}

std::string LinkTarget(const std::string &path) {
  std::vector<uint8_t> bytes;
  std::string target;
  if (!winsim::ReadWholeFile(path, &bytes) || !testing_support::ReadLinkTarget(bytes, &target)) return "(unreadable)";
  return target;
}

// A link carries its target and nothing else: no working folder, description, icon, arguments
// or hotkey, so the shell uses the program's own.
void ExpectOnlyATarget(const std::string &path) {
  std::vector<uint8_t> bytes;
  testing_support::LinkFile link;
  ASSERT_TRUE(winsim::ReadWholeFile(path, &bytes) && testing_support::ReadLinkFile(bytes, &link)) << path;
  EXPECT_EQ("", link.working_dir) << path;
  EXPECT_EQ("", link.description) << path;
  EXPECT_EQ("", link.icon_location) << path;
  EXPECT_EQ(0, link.icon_index) << path;
  EXPECT_EQ("", link.arguments) << path;
  EXPECT_EQ(0, link.hotkey) << path;
}

std::string Sz(const std::string &key, const std::string &name, DWORD *bytes = nullptr) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!winsim::RegistryValue(key, name, &type, &data)) return "(missing)";
  if (bytes) *bytes = (DWORD)data.size();
  if (type != REG_SZ) return "(not REG_SZ)";
  std::vector<WCHAR> text(data.size() / 2 + 1, 0);
  memcpy(text.data(), data.data(), data.size() / 2 * 2);
  return U8(text.data());
}

// What the observer lists for the commands, on winsim's calls.
std::string Observed(const std::vector<std::pair<std::string, std::string>> &commands) {
  observer::Listing listing;
  for (const auto &command : commands)
    if (!observer::Run(&listing, command.first, command.second))
      ADD_FAILURE() << command.first << " " << command.second << ": " << listing.error;
  return listing.out;
}

DWORD Dword(const std::string &key, const std::string &name) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!winsim::RegistryValue(key, name, &type, &data) || type != REG_DWORD || data.size() != 4) return 0xFFFFFFFF;
  return data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
}

TEST(Install, EverythingWithShortcuts) {
  testing_support::NewTestFolder();
  uint64_t before = testing_support::Now();
  Watch w = Install();

  std::vector<std::string> expected_lines;
  for (const char *name : kNames) {
    expected_lines.push_back(kFolder + name + ".exe");
    expected_lines.push_back(kMenu + name + ".lnk");
  }
  expected_lines.push_back(kFolder + "uninstall.exe");
  EXPECT_EQ(expected_lines, w.details);
  EXPECT_EQ((std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}), w.progress);
  EXPECT_EQ("Installation completed successfully.", w.status);
  EXPECT_EQ(RUN_FINISHED, w.run_state);
  EXPECT_EQ(0u, w.error_count);
  EXPECT_TRUE(w.folders_kept);

  for (int i = 0; i < 8; ++i) {
    std::string file = kFolder + kNames[i] + ".exe";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(winsim::ReadWholeFile(file, &bytes)) << file;
    EXPECT_TRUE(bytes == EntryBytes(w, i + 1)) << file;
    EXPECT_EQ(EntryTime(w, i + 1), winsim::LastWriteTime(file)) << file;
    EXPECT_EQ(file, LinkTarget(kMenu + kNames[i] + ".lnk"));
    ExpectOnlyATarget(kMenu + kNames[i] + ".lnk");
  }
  std::vector<uint8_t> uninstaller;
  ASSERT_TRUE(winsim::ReadWholeFile(kFolder + "uninstall.exe", &uninstaller));
  EXPECT_TRUE(uninstaller == EntryBytes(w, 9));
  EXPECT_GE(winsim::LastWriteTime(kFolder + "uninstall.exe") + 20000000, before) << "keeps the time of writing";

  const std::string uninstall_key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn";
  EXPECT_EQ(kFolder, Sz("HKLM\\Software\\Tevorlyn", "AppPath"));
  EXPECT_EQ(2145u, Dword(uninstall_key, "EstimatedSize"));
  EXPECT_EQ(1u, Dword(uninstall_key, "NoModify"));
  EXPECT_EQ(1u, Dword(uninstall_key, "NoRepair"));
  EXPECT_EQ("Tevorlyn App Pack (32-bit)", Sz(uninstall_key, "DisplayName"));
  EXPECT_EQ("2610", Sz(uninstall_key, "DisplayVersion"));
  EXPECT_EQ("Tevorlyn", Sz(uninstall_key, "Publisher"));
  EXPECT_EQ("\"" + kFolder + "uninstall.exe\"", Sz(uninstall_key, "UninstallString"));
  EXPECT_EQ(kFolder + "uninstall.exe,0", Sz(uninstall_key, "DisplayIcon"));
  EXPECT_EQ("Play with MicroChime", Sz("HKCR\\Directory\\shell\\MicroChime", ""));
  EXPECT_EQ("\"" + kFolder + "MicroChime.exe\" \"%1\"", Sz("HKCR\\SystemFileAssociations\\audio\\shell\\MicroChime\\command", ""));
  EXPECT_EQ("LockQZV.File", Sz("HKCR\\.qzv", ""));
  EXPECT_EQ("Frostbin Archive", Sz("HKCR\\Frostbin.File", ""));
  EXPECT_EQ("open", Sz("HKCR\\QuietQuill.Document\\shell", ""));
  EXPECT_FALSE(winsim::RegistryKeyExists("HKCR\\MicroChime.File"));

  // The default installation's listing: files with the payload's sizes, times and bytes (the
  // uninstaller with the time it has, held above), and the registry.
  installation_listing::Fill fill;
  fill.folder = kFolder.substr(0, kFolder.size() - 1);
  fill.estimated_size = kEstimatedSize;
  for (int row = 1; row <= 9; ++row) {
    std::string name = row < 9 ? std::string(kNames[row - 1]) + ".exe" : "uninstall.exe";
    std::vector<uint8_t> bytes = EntryBytes(w, row);
    fill.files[name] = {bytes.size(), row < 9 ? EntryTime(w, row) : winsim::LastWriteTime(kFolder + name),
                        installation_listing::Fnv1a64(bytes.data(), bytes.size())};
  }
  const std::string files = installation_listing::Expected(TEVORLYN_DEFAULT_INSTALLATION, "files", fill);
  ASSERT_NE("", files) << TEVORLYN_DEFAULT_INSTALLATION;
  EXPECT_EQ(files, Observed({{"files", fill.folder}, {"hashes", fill.folder}}));
  const std::string registry = installation_listing::Expected(TEVORLYN_DEFAULT_INSTALLATION, "registry", fill);
  EXPECT_EQ(registry, Observed(installation_listing::RegistryCommands(registry)));
}

// The whole registry after an installation into D:\Apps\: each value with its type, data and
// byte count (the terminator counted), the keys on the way, and nothing else.
TEST(Install, RegistryDataAndByteCountsForDApps) {
  testing_support::NewTestFolder();
  winsim::AddDrive('D', 1ull << 30);
  CreateDirectoryW(L"D:\\Apps", nullptr);
  winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
  Watch w = Install({}, {Click(PAGE_DESTINATION, IDC_BROWSE)});
  EXPECT_EQ("Installation completed successfully.", w.status);
  // The fixture's listing, read through the observer, and as the whole registry.
  installation_listing::Fill fill;
  fill.folder = "D:\\Apps";
  fill.estimated_size = kEstimatedSize;
  const std::string expected = installation_listing::Expected(TEVORLYN_DEFAULT_INSTALLATION, "registry", fill);
  ASSERT_NE("", expected) << TEVORLYN_DEFAULT_INSTALLATION;
  EXPECT_EQ(expected, Observed(installation_listing::RegistryCommands(expected)));
  const std::string expected_whole = installation_listing::WholeRegistry(expected);
  EXPECT_EQ(expected_whole, observer::RegistryDump());
}

// The status line names each ticked component as its step runs and keeps the last one through
// unticked steps, until step 8 puts the result there.
TEST(Install, StatusTextFollowsTheTickedComponents) {
  const std::string kDone = "Installation completed successfully.";
  struct Case {
    const char *name;
    std::vector<int> untick;  // components
    std::vector<std::string> statuses;
  } cases[] = {
      {"all", {}, {"Zirvex", "PanelTwine", "CloakBeacon", "Tumbly", "MicroChime", "QuietQuill", "LockQZV", "Frostbin", kDone}},
      {"the first unticked", {0}, {"", "PanelTwine", "CloakBeacon", "Tumbly", "MicroChime", "QuietQuill", "LockQZV", "Frostbin", kDone}},
      {"QuietQuill unticked", {5}, {"Zirvex", "PanelTwine", "CloakBeacon", "Tumbly", "MicroChime", "MicroChime", "LockQZV", "Frostbin", kDone}},
      {"only Tumbly", {0, 1, 2, 4, 5, 6, 7}, {"", "", "", "Tumbly", "Tumbly", "Tumbly", "Tumbly", "Tumbly", kDone}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    std::vector<Step> untick;
    for (int component : c.untick) untick.push_back(Untick(IDC_COMPONENT_FIRST + component));
    Watch w = Install(untick);
    EXPECT_EQ((std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}), w.progress);
    EXPECT_EQ(c.statuses, w.statuses);
  }
}

// Step 8 with nothing chosen (Install is disabled then, so the Progress page is shown directly):
// no folder record, no uninstaller, no uninstall entry, but the result and the finished state.
TEST(Install, StepEightWithNothingChosenWritesNothing) {
  testing_support::NewTestFolder();
  std::vector<Step> untick;
  for (int component = 0; component < 8; ++component) untick.push_back(Untick(IDC_COMPONENT_FIRST + component));
  std::vector<int> progress;
  std::string status;
  DWORD run_state = RUN_IDLE, required = 1;
  std::vector<std::string> details;
  Outcome outcome = RunSetup(Concat({
      {Click(PAGE_LICENSE, IDC_NEXT)},
      untick,
      {Click(PAGE_COMPONENTS, IDC_NEXT),
       Do([] { ASSERT_FALSE(winsim::Enabled(Item(PAGE_DESTINATION, IDC_NEXT))); }),
       Do([] { ShowPage(&State(), PAGE_PROGRESS); }),
       WaitFor([&] {
         int pos = winsim::ProgressPos(Item(PAGE_PROGRESS, IDC_PROGRESS_BAR));
         if (progress.empty() ? pos != 0 : pos != progress.back()) progress.push_back(pos);
         return State().run_state == RUN_FINISHED;
       }),
       Do([&] {
         status = ItemText(PAGE_PROGRESS, IDC_STATUS);
         run_state = State().run_state;
         required = State().required_bytes;
         details = winsim::ListBoxLines(State().details_list);
       }),
       Click(PAGE_PROGRESS, IDC_NEXT)},
  }));
  ExpectCleanEnd(outcome);
  EXPECT_EQ(0u, required);
  EXPECT_EQ((std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}), progress);
  EXPECT_EQ("Installation completed successfully.", status);
  EXPECT_EQ(RUN_FINISHED, run_state);
  EXPECT_TRUE(details.empty());
  EXPECT_FALSE(winsim::FolderExists(kFolder));
  EXPECT_FALSE(winsim::FileExists(kFolder + "uninstall.exe"));
  EXPECT_EQ("(missing)", Sz("HKLM\\Software\\Tevorlyn", "AppPath"));
  EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn"));
}

TEST(Install, UntickedComponentAndNoShortcuts) {
  testing_support::NewTestFolder();
  Watch w = Install({Untick(IDC_COMPONENT_FIRST + 5), Untick(IDC_SHORTCUTS)});
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i)
    if (i != 5) expected.push_back(kFolder + kNames[i] + ".exe");
  expected.push_back(kFolder + "uninstall.exe");
  EXPECT_EQ(expected, w.details);
  EXPECT_EQ((std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}), w.progress);
  EXPECT_FALSE(winsim::FileExists(kFolder + "QuietQuill.exe"));
  EXPECT_FALSE(winsim::FolderExists(kMenu)) << "the Start Menu folder is never made";
  EXPECT_FALSE(winsim::RegistryKeyExists("HKCR\\.qtxt"));
  EXPECT_FALSE(winsim::RegistryKeyExists("HKCR\\QuietQuill.Document"));
  EXPECT_TRUE(winsim::RegistryKeyExists("HKCR\\.qzv"));
  EXPECT_EQ(2196480u - 206336u, w.copy.required_bytes);
  EXPECT_EQ((2196480u - 206336u) >> 10,
            Dword("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn", "EstimatedSize"));
}

// The details of a whole installation into kFolder with shortcuts, with the failure line
// after `failed` and the line `dropped` left out.
std::vector<std::string> DetailsWith(const std::string &failed, const std::string &dropped) {
  std::vector<std::string> lines;
  for (const char *name : kNames) {
    lines.push_back(kFolder + name + ".exe");
    lines.push_back(kMenu + name + ".lnk");
  }
  lines.push_back(kFolder + "uninstall.exe");
  std::vector<std::string> out;
  for (const std::string &line : lines) {
    if (line == dropped) continue;
    out.push_back(line);
    if (line == failed) out.push_back(kFailed);
  }
  return out;
}

// A file or link that cannot be written is listed with the failure and counted; what depends
// on it is not written (a component's link and registration, the uninstall entry), everything
// else goes on.
TEST(Install, AFailedWriteIsReportedAndTheRestGoesOn) {
  const std::string uninstall_key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn";
  struct Case {
    const char *name;
    std::string path;                     // the file the platform refuses to make
    std::vector<std::string> details;
    std::vector<std::string> present, absent;                   // files afterwards
    std::vector<std::pair<std::string, bool>> keys;             // key, whether it exists
    std::vector<std::pair<std::string, std::string>> defaults;  // key, its default value
  } cases[] = {
      {"a component's file: no link line, no link, no registration",
       kFolder + "QuietQuill.exe",
       DetailsWith(kFolder + "QuietQuill.exe", kMenu + "QuietQuill.lnk"),
       {kFolder + "Frostbin.exe"},
       {kMenu + "QuietQuill.lnk"},
       {{"HKCR\\.qtxt", false}, {"HKCR\\.fro", true}, {uninstall_key, true}},
       {}},
      {"a shortcut: the component still registers",
       kMenu + "Frostbin.lnk",
       DetailsWith(kMenu + "Frostbin.lnk", ""),
       {kFolder + "Frostbin.exe"},
       {},
       {{uninstall_key, true}},
       {{"HKCR\\.fro", "Frostbin.File"}}},
      {"the uninstaller: no uninstall entry",
       kFolder + "uninstall.exe",
       DetailsWith(kFolder + "uninstall.exe", ""),
       {},
       {},
       {{uninstall_key, false}},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", refused: " + c.path);
    testing_support::NewTestFolder();
    // A program is put in its place by its handle, a link saved by its name.
    bool link = c.path.size() > 4 && c.path.compare(c.path.size() - 4, 4, ".lnk") == 0;
    winsim::FailPath(link ? "CreateFileW" : "SetFileInformationByHandle", c.path, ERROR_ACCESS_DENIED);
    Watch w = Install();
    EXPECT_EQ(c.details, w.details);
    EXPECT_EQ("Installation failed.", w.status);
    EXPECT_EQ(1u, w.error_count);
    EXPECT_EQ(kFolder, Sz("HKLM\\Software\\Tevorlyn", "AppPath")) << "written whatever the steps achieved";
    EXPECT_FALSE(winsim::FileExists(c.path));
    for (const std::string &file : c.present) EXPECT_TRUE(winsim::FileExists(file)) << file;
    for (const std::string &file : c.absent) EXPECT_FALSE(winsim::FileExists(file)) << file;
    for (const auto &key : c.keys) EXPECT_EQ(key.second, winsim::RegistryKeyExists(key.first)) << key.first;
    for (const auto &value : c.defaults) EXPECT_EQ(value.second, Sz(value.first, "")) << value.first;
  }
}

// A second installation leaves the registry exactly as one installation into its folder alone
// would: every value is replaced, also each that names the first installation's folder.
TEST(Install, ASecondInstallationReplacesEveryValue) {
  struct Case {
    const char *name;
    std::function<std::vector<Step>()> destination;  // the second installation's moves
    bool first_folder_named;                         // whether its dump still names Program Files
  } cases[] = {
      {"into the same folder", [] { return std::vector<Step>{}; }, true},
      {"into another folder",
       [] {
         winsim::AddDrive('D', 1ull << 30);
         CreateDirectoryW(L"D:\\Apps", nullptr);
         winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
         return std::vector<Step>{Click(PAGE_DESTINATION, IDC_BROWSE)};
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    Install({}, c.destination());
    std::string alone = observer::RegistryDump();

    testing_support::NewTestFolder();
    Install();
    ASSERT_NE(std::string::npos, observer::RegistryDump().find("Program Files\\Tevorlyn"));
    Watch again = Install({}, c.destination());
    EXPECT_EQ("Installation completed successfully.", again.status);
    std::string second = observer::RegistryDump();
    EXPECT_EQ(alone, second);
    EXPECT_EQ(c.first_folder_named, second.find("Program Files\\Tevorlyn") != std::string::npos) << second;
  }
}

TEST(Install, RegistryFailuresAreNotReported) {
  testing_support::NewTestFolder();
  winsim::FailPath("RegCreateKeyExW", "Software\\Classes\\.fro", ERROR_ACCESS_DENIED);
  Watch w = Install();
  EXPECT_EQ("Installation completed successfully.", w.status);
  EXPECT_FALSE(winsim::RegistryKeyExists("HKCR\\.fro"));
  EXPECT_TRUE(winsim::RegistryKeyExists("HKCR\\Frostbin.File\\DefaultIcon")) << "the writes after it go on";
}

}  // namespace

namespace {

const char kProtected[] = "D:P(A;OICI;0x1f01ff;;;SY)(A;OICI;0x1f01ff;;;BA)(A;OICI;0x1200a9;;;BU)";

// Folders the installer makes for the destination get the protected list; folders on the way
// and an existing folder picked as the destination keep their own, and the Start Menu folder
// inherits as before.
TEST(Install, FoldersMadeForTheDestinationGetTheProtectedList) {
  struct Case {
    const char *name;
    const char *program_files;  // null: the default C:\Program Files
    bool program_files_exists;
    std::vector<Step> on_destination;
    std::vector<std::pair<std::string, std::string>> folders;  // folder, its list afterwards
  } cases[] = {
      {"default under Program Files", nullptr, true, {},
       {{"C:\\Program Files", ""}, {kFolder, kProtected}, {kMenu, ""}}},
      {"a chain of two made", "D:\\Programs", false, {},
       {{"D:\\Programs", kProtected}, {"D:\\Programs\\Tevorlyn", kProtected}}},
      {"below an existing folder", "D:\\Programs", true, {},
       {{"D:\\Programs", ""}, {"D:\\Programs\\Tevorlyn", kProtected}}},
      {"an existing empty folder picked", nullptr, true, {Click(PAGE_DESTINATION, IDC_BROWSE)},
       {{"D:\\", ""}, {"D:\\Apps", ""}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    winsim::AddDrive('D', 1ull << 30);
    CreateDirectoryW(L"D:\\Apps", nullptr);
    winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
    if (c.program_files) {
      winsim::SetShellFolder(CSIDL_PROGRAM_FILES, c.program_files);
      if (c.program_files_exists) CreateDirectoryW(testing_support::W(c.program_files).data(), nullptr);
    }
    Watch w = Install({}, c.on_destination);
    EXPECT_EQ("Installation completed successfully.", w.status);
    for (const auto &folder : c.folders) {
      EXPECT_TRUE(winsim::FolderExists(folder.first)) << folder.first;
      EXPECT_EQ(folder.second, winsim::FolderAccessList(folder.first)) << folder.first;
    }
  }
}

// Without its list a folder is not made at all: that component fails like any unwritable file,
// and the next one makes the folder, protected.
TEST(Install, AFolderThatCannotBeProtectedIsNotMadeOpen) {
  testing_support::NewTestFolder();
  winsim::FailCall("ConvertStringSecurityDescriptorToSecurityDescriptorW", 1, ERROR_NOT_ENOUGH_MEMORY);
  Watch w = Install();
  ASSERT_LE(3u, w.details.size());
  EXPECT_EQ(kFolder + "Zirvex.exe", w.details[0]);
  EXPECT_EQ(kFailed, w.details[1]);
  EXPECT_EQ(kFolder + "PanelTwine.exe", w.details[2]) << "no link for the failed component";
  EXPECT_EQ("Installation failed.", w.status);
  EXPECT_EQ(kProtected, winsim::FolderAccessList(kFolder));
  EXPECT_TRUE(winsim::FileExists(kFolder + "PanelTwine.exe"));
}

// The last step's own writes count: without "AppPath" or a complete uninstall entry the next
// run and the uninstaller cannot find the installation. The key's path is listed, then the
// failure; the writes after it go on.
TEST(Install, LastStepRegistryFailuresAreReported) {
  const std::string app_key = "HKEY_LOCAL_MACHINE\\Software\\Tevorlyn";
  const std::string uninstall_key = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn";
  const std::string uninstaller = kFolder + "uninstall.exe";
  struct Case {
    const char *name;
    const char *op, *path;
    std::vector<std::string> last_lines;
  } cases[] = {
      {"AppPath not set", "RegSetValueExW", "AppPath", {app_key, kFailed, uninstaller}},
      {"own key not created", "RegCreateKeyExW", "Software\\Tevorlyn", {app_key, kFailed, uninstaller}},
      {"an uninstall value not set", "RegSetValueExW", "UninstallString", {uninstaller, uninstall_key, kFailed}},
      {"uninstall key not created", "RegCreateKeyExW", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn",
       {uninstaller, uninstall_key, kFailed}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    winsim::FailPath(c.op, c.path, ERROR_ACCESS_DENIED);
    Watch w = Install();
    ASSERT_EQ(16u + 3u, w.details.size()) << "one failure, listed once";
    EXPECT_EQ(c.last_lines, std::vector<std::string>(w.details.end() - 3, w.details.end()));
    EXPECT_EQ("Installation failed.", w.status);
    EXPECT_EQ(1u, w.error_count);
    EXPECT_TRUE(winsim::FileExists(uninstaller));
    if (c.op == std::string("RegSetValueExW")) {
      // The values after the failed one are still written.
      const std::string key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn";
      EXPECT_EQ(1u, Dword(key, "NoRepair"));
    }
  }
}

}  // namespace
