// The fault matrix's installation run: arranging the world, the person, and the record.
#include "native/fault_matrix_run.h"

#include "support/test_support.h"
#include "scenario/setup_scenario.h"

namespace fault_matrix {

// This list is built during static initialisation. The order of these names sets the order of the
// injections that EveryCall produces.
const std::vector<FailableCall> kInstallerCalls = Among({
    "SetDefaultDllDirectories", "CoInitializeEx", "InitCommonControlsEx", "FindResourceW", "SizeofResource",
    "LoadResource", "LockResource", "HeapAlloc", "RegOpenKeyExW", "RegQueryValueExW", "RegCloseKey",
    "SHGetFolderPathW", "AllocateAndInitializeSid", "CheckTokenMembership", "CreateDialogParamW", "SetTimer",
    "SystemParametersInfoW", "GetDiskFreeSpaceExW", "SHBrowseForFolderW", "SHGetPathFromIDListW", "CoTaskMemAlloc",
    "GetFileAttributesW", "ConvertStringSecurityDescriptorToSecurityDescriptorW", "CreateDirectoryW", "CreateFileW",
    "GetFileInformationByHandleEx", "WriteFile", "SetFileTime", "CloseHandle", "RegCreateKeyExW", "RegSetValueExW",
    "CoCreateInstance", "QueryInterface", "IPersistFile::Save", "GetKernelObjectSecurity", "OpenProcessToken",
    "GetTokenInformation", "GetFinalPathNameByHandleW",
});

const char kEarlierFolder[] = "C:\\Earlier";
const char kPickedFolder[] = "D:\\Apps\\Tevorlyn";

namespace {

// This is the line the installer adds after an item it could not write.
const char kWriteFailed[] = "ERROR: Write failed.";

// The recorded run, every injected run and ExistingBeforeRun all start from the same arranged
// world: drive D with 1 GiB, C:\Earlier holding a file, AppPath naming it, and the picker scripted
// to answer with the picked folder.
void Arrange() {
  testing_support::NewTestFolder();
  winsim::AddDrive('D', 1ull << 30);
  winsim::WriteWholeFile(std::string(kEarlierFolder) + "\\readme.txt", {'x'});
  winsim::SetRegistryValue("HKLM\\Software\\Tevorlyn", "AppPath", REG_SZ, winsim::SzBytes(kEarlierFolder));
  winsim::ScriptPicker({winsim::PickerKind::Folder, kPickedFolder});
}

}  // namespace

Run RunInstallation(const char *fail_op, unsigned nth, DWORD error) {
  Run run;
  Arrange();
  // The baseline is taken before the injection is registered, as Inject requires.
  run.baseline = CountNow(kInstallerCalls);
  if (fail_op) Inject({fail_op, nth, error});
  // The person's view when each idle turn begins: what the loop did up to then.
  scenario::Choices choices;
  choices.browse = true;
  // The progress bar reads -1 until the progress page exists, and the detail count is 0 until the
  // list exists.
  choices.before_turn = [&] {
    SetupState &s = scenario::State();
    Turn turn;
    turn.counts = CountNow(kInstallerCalls);
    turn.progress = s.pages[PAGE_PROGRESS] ? winsim::ProgressPos(scenario::Item(PAGE_PROGRESS, IDC_PROGRESS_BAR)) : -1;
    turn.detail_lines = s.details_list ? winsim::ListBoxLines(s.details_list).size() : 0;
    run.turns.push_back(turn);
  };
  scenario::Walk walk = scenario::InstallAsChosen(choices);
  run.end = CountNow(kInstallerCalls);
  // Turns and actions are paired by index, bounded by the shorter list, so a turn left without an
  // action keeps "".
  for (size_t i = 0; i < run.turns.size() && i < walk.actions.size(); ++i) run.turns[i].action = walk.actions[i];
  run.exit_code = walk.outcome.exit_code;
  run.stalled = walk.outcome.stalled;
  run.install_clicked = walk.install_clicked;
  run.finished = walk.finished;
  run.details = walk.details;
  run.status = walk.status;
  // A line is never counted as missing when it is the error line itself or is followed by it. For
  // example, "D:\Apps\Tevorlyn\Zirvex.exe" followed by "ERROR: Write failed." is not recorded even
  // when the file is absent.
  for (size_t i = 0; i < run.details.size(); ++i) {
    const std::string &line = run.details[i];
    bool failed = i + 1 < run.details.size() && run.details[i + 1] == kWriteFailed;
    if (line != kWriteFailed && !failed && !winsim::FileExists(line)) run.missing.push_back(line);
  }
  for (const winsim::MessageBoxRecord &box : winsim::MessageBoxes()) run.boxes.push_back(box.text);
  std::vector<winsim::PickerRecord> pickers = winsim::Pickers();
  // Only the first picker shown is recorded.
  if (!pickers.empty()) {
    run.picker_shown = true;
    run.picker_selection = pickers[0].selection;
  }
  run.left = LeftNow();
  return run;
}

// The scan starts at index 3 to skip the root, and each separator after it ends one folder, kept
// with that separator. For example, "D:\Apps\Tevorlyn\x.exe" gives "D:\Apps\" and
// "D:\Apps\Tevorlyn\".
std::vector<std::string> FoldersAlong(const std::string &path) {
  std::vector<std::string> folders;
  for (size_t i = 3; i < path.size(); ++i)  // past "X:\"
    if (path[i] == '\\' || path[i] == '/') folders.push_back(path.substr(0, i + 1));
  return folders;
}

// Calling Arrange replaces the current winsim world with a freshly arranged one.
std::set<std::string> ExistingBeforeRun(const std::vector<std::string> &folders) {
  Arrange();
  std::set<std::string> existing;
  for (const std::string &folder : folders)
    if (winsim::FolderExists(folder)) existing.insert(folder);
  return existing;
}

// With no separator, find_last_of gives npos, npos + 1 wraps to 0 and the result is "".
std::string FolderOf(const std::string &path) { return path.substr(0, path.find_last_of("\\/") + 1); }

}  // namespace fault_matrix
