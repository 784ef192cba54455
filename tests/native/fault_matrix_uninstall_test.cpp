// The uninstaller's fault matrix: one uninstall is recorded on a machine where the person and
// other programs keep things of their own in and beside the installation; then every numbered
// call of every failable platform call it made fails in a run of its own. Whatever fails, the
// run ends with exit code 0, touches nothing that is not ours, gives back every handle and key,
// and while anything of ours stays, so does the way to remove it: uninstall.exe, the uninstall
// entry and "AppPath".
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "native/fault_matrix_calls.h"
#include "native/uninstall_fixture.h"
#include "uninstall/uninstall.h"
#include "tools/registry-text/registry_dump.h"

namespace {

using namespace uninstall_fixture;
using fault_matrix::Injection;

const std::string kVendorKey = "HKLM\\Software\\Tevorlyn";
// The platform's own record of what goes at the next restart: written by MoveFileExW, not ours.
const std::string kSystemKeys = "HKLM\\System";

// What a machine holds: every file with its bytes, every registry key and value.
struct Contents {
  std::map<std::string, std::vector<uint8_t>> files;
  std::set<std::string> registry;  // "<key>" for a key, "<key> <value line>" for a value
};

Contents Take() {
  Contents snapshot;
  for (const std::string &path : FilesBelow("C:\\")) winsim::ReadWholeFile(path, &snapshot.files[path]);
  std::istringstream dump(observer::RegistryDump());
  std::string key;
  for (std::string line; std::getline(dump, line);) {
    bool value = line.compare(0, 2, "  ") == 0;
    if (!value) key = line;
    if (key.compare(0, kSystemKeys.size(), kSystemKeys) == 0) continue;
    snapshot.registry.insert(value ? key + " " + line.substr(2) : key);
  }
  return snapshot;
}

bool Below(const std::string &entry, const std::string &key) {
  return entry.compare(0, key.size(), key) == 0 &&
         (entry.size() == key.size() || entry[key.size()] == '\\' || entry[key.size()] == ' ');
}

// The machine before the uninstaller runs: a full installation, then what the person and other
// programs did since. Ours is what the installation wrote and nobody changed since; a key of
// ours that another program put something into is theirs too.
struct Machine {
  Contents arranged;
  std::set<std::string> our_files, our_entries;
};

// What the person and other programs did after the installation: a file the person keeps in
// the installation folder, another program's folder and Start Menu link, a program of ours the
// person made read-only.
void ArrangeLaterChanges() {
  winsim::WriteWholeFile(kFolder + "My notes.txt", {'n', 'o', 't', 'e'});
  winsim::WriteWholeFile("C:\\Program Files\\Other\\other.exe", {'M', 'Z', 'o'});
  const std::string programs = kMenu.substr(0, kMenu.rfind('\\', kMenu.size() - 2) + 1);
  winsim::WriteWholeFile(programs + "Other\\Other.lnk", {'L', 0, 0, 0});
  SetFileAttributesW(winsim::Wide(kFolder + "Tumbly.exe").data(), FILE_ATTRIBUTE_READONLY);
  // Another program took over one of our extensions, and registered itself below another.
  winsim::SetRegistryValue("HKLM\\Software\\Classes\\.fro", "", REG_SZ, winsim::SzBytes("OtherApp.fro"));
  winsim::SetRegistryValue("HKLM\\Software\\Classes\\.qtxt\\OpenWithProgids", "OtherEditor.qtxt", REG_SZ,
                           winsim::SzBytes(""));
}

Machine Model() {
  Machine machine;
  FreshMachine();
  Contents fresh = Take();
  Install();
  Contents installed = Take();
  ArrangeLaterChanges();
  machine.arranged = Take();
  for (const auto &file : installed.files) {
    auto now = machine.arranged.files.find(file.first);
    if (!fresh.files.count(file.first) && now != machine.arranged.files.end() && now->second == file.second)
      machine.our_files.insert(file.first);
  }
  for (const std::string &entry : installed.registry)
    if (!fresh.registry.count(entry) && machine.arranged.registry.count(entry)) machine.our_entries.insert(entry);
  for (const std::string &entry : machine.arranged.registry) {
    if (machine.our_entries.count(entry)) continue;
    for (auto ours = machine.our_entries.begin(); ours != machine.our_entries.end();)
      ours = Below(entry, *ours) ? machine.our_entries.erase(ours) : std::next(ours);
  }
  return machine;
}

struct UninstallRun {
  int exit_code = -1;
  fault_matrix::Counts baseline, end;
  fault_matrix::Leftovers left;
  std::vector<winsim::MessageBoxRecord> boxes;
  Contents after;     // after the next restart
  bool menu_left = false;
  bool entry = false, app_path = false, program = false;  // the record, after the restart
};

// A fresh machine arranged as the model's, the uninstaller run as the installation's own with
// Yes to its question and, with `fault`, that call made to fail; then the next restart.
UninstallRun RunUninstall(const Injection *fault) {
  UninstallRun run;
  FreshMachine();
  Install();
  ArrangeLaterChanges();
  winsim::SetModulePath(kProgram);
  winsim::AnswerNextMessageBox(IDYES);
  size_t boxes_before = winsim::MessageBoxes().size();
  const std::vector<fault_matrix::FailableCall> &calls = fault_matrix::EveryFailableCall();
  run.baseline = fault_matrix::CountNow(calls);
  if (fault) fault_matrix::Inject(*fault);
  run.exit_code = RunUninstaller((HINSTANCE)GetModuleHandleW(nullptr));
  run.end = fault_matrix::CountNow(calls);
  run.left = fault_matrix::LeftNow();
  std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
  run.boxes.assign(boxes.begin() + boxes_before, boxes.end());
  Restart();
  run.after = Take();
  run.menu_left = winsim::FolderExists(kMenu);
  run.entry = winsim::RegistryKeyExists(kUninstallKey);
  run.app_path = SzValue(kVendorKey, "AppPath") == kFolder;
  run.program = winsim::FileExists(kProgram);
  return run;
}

bool InRecord(const std::string &item) {
  return item == kProgram || Below(item, kUninstallKey) || Below(item, kVendorKey);
}

// A program is removed only when its version resource names this product. FindResourceW's
// injected failure, ERROR_RESOURCE_DATA_NOT_FOUND, says the program it was asked about has no
// resources at all: by that rule it is no program of ours, and stays without a word. The
// uninstaller reads the eight programs in their order, all of them there.
std::string SeenAsUnversioned(const Injection *fault) {
  if (!fault || fault->op != "FindResourceW" || fault->error != ERROR_RESOURCE_DATA_NOT_FOUND) return "";
  return fault->nth >= 1 && fault->nth <= 8 ? kFolder + kNames[fault->nth - 1] + ".exe" : "";
}

std::vector<std::string> Check(const Machine &machine, const UninstallRun &run, const Injection *fault) {
  std::vector<std::string> wrong;
  std::set<std::string> our_files = machine.our_files;
  our_files.erase(SeenAsUnversioned(fault));
  if (run.exit_code != 0) wrong.push_back("exit code " + std::to_string(run.exit_code));
  size_t handles = fault && fault->op == "CloseHandle" ? 1 : 0, keys = fault && fault->op == "RegCloseKey" ? 1 : 0;
  for (const std::string &w : fault_matrix::Unreleased(run.left, handles, keys)) wrong.push_back(w);

  // Nothing of anyone else's is touched.
  for (const auto &file : machine.arranged.files) {
    if (our_files.count(file.first)) continue;
    auto now = run.after.files.find(file.first);
    if (now == run.after.files.end()) wrong.push_back("not ours, but gone: " + file.first);
    else if (now->second != file.second) wrong.push_back("not ours, but changed: " + file.first);
  }
  for (const std::string &entry : machine.arranged.registry)
    if (!machine.our_entries.count(entry) && !run.after.registry.count(entry))
      wrong.push_back("not ours, but gone or changed: " + entry);

  // What of ours is still there: what the installation wrote, and whatever the run made.
  std::vector<std::string> ours;
  for (const auto &file : run.after.files)
    if (our_files.count(file.first) || !machine.arranged.files.count(file.first)) ours.push_back(file.first);
  for (const std::string &entry : run.after.registry)
    if (machine.our_entries.count(entry) || !machine.arranged.registry.count(entry)) ours.push_back(entry);
  if (run.menu_left) ours.push_back(kMenu);
  std::string rest;
  for (const std::string &item : ours)
    if (!InRecord(item)) rest += "\n    " + item;

  // While anything stays, the way to remove it stays: the entry leads to uninstall.exe, which
  // finds its installation through "AppPath".
  std::string record = std::string(run.entry ? "" : " no uninstall entry") + (run.app_path ? "" : " no AppPath") +
                       (run.program ? "" : " no uninstall.exe");
  if (!rest.empty() && !record.empty()) wrong.push_back("ours stays, but" + record + ":" + rest);
  if (run.entry && (!run.app_path || !run.program)) wrong.push_back("the uninstall entry stays, but" + record);
  if (run.app_path && !run.program) wrong.push_back("AppPath stays, but no uninstall.exe");
  // And the person was told.
  bool removed = !run.boxes.empty() && run.boxes.back().text.compare(0, kRemoved.size(), kRemoved) == 0;
  if (!ours.empty() && removed) wrong.push_back("ours stays, but the last box says it was removed");
  return wrong;
}

std::string Name(const Injection &injection) {
  std::ostringstream s;
  s << injection.op << " #" << injection.nth << " fails with " << injection.error;
  return s.str();
}

TEST(UninstallFaultMatrix, EveryCallOfAnUninstallFailsSafely) {
  const Machine machine = Model();
  ASSERT_EQ(17u, machine.our_files.size()) << "eight programs with links and the uninstaller";
  ASSERT_TRUE(machine.our_entries.count(kUninstallKey));
  ASSERT_FALSE(machine.our_entries.count("HKLM\\Software\\Classes\\.qtxt")) << "holds another program's key";

  // The recorded run itself: everything of ours goes, nothing else does.
  UninstallRun reference = RunUninstall(nullptr);
  for (const std::string &w : Check(machine, reference, nullptr)) ADD_FAILURE() << "recorded run: " << w;
  ASSERT_EQ(2u, reference.boxes.size());
  EXPECT_EQ(kRemoved, reference.boxes[1].text);
  EXPECT_FALSE(reference.program);
  EXPECT_FALSE(reference.entry);
  EXPECT_TRUE(winsim::FileExists(kFolder + "My notes.txt"));

  const std::vector<fault_matrix::FailableCall> &calls = fault_matrix::EveryFailableCall();
  std::string not_called;
  for (const std::string &op : fault_matrix::NotCalled(calls, reference.baseline, reference.end)) not_called += " " + op;
  std::printf("uninstall fault matrix: not called:%s\n", not_called.c_str());

  std::vector<Injection> injections = fault_matrix::EveryCall(calls, reference.baseline, reference.end);
  size_t safe = 0;
  for (const Injection &injection : injections)
    safe += fault_matrix::Judge(Name(injection), Check(machine, RunUninstall(&injection), &injection));
  std::printf("uninstall fault matrix: %zu calls injected, %zu runs safe\n", injections.size(), safe);
}

}  // namespace
