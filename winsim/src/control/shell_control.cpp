/// \file
/// Test control of COM and the shell: what COM still holds, the special folders' answers and
/// the folder picker's scripted answers and records.
#include "../shell/shell.h"

#include <shlobj.h>
#include <winsim_test.h>

namespace winsim {

size_t LiveComObjects() {
  EnsureReady();
  return TheCom().live_objects;
}

size_t LiveTaskAllocations() {
  EnsureReady();
  return TheCom().task_blocks.size();
}

unsigned ComInitDepth() {
  EnsureReady();
  return ComInitCount();
}

void SetShellFolder(int csidl, const std::string &path) {
  EnsureReady();
  ShellFolders()[csidl & ~CSIDL_FLAG_MASK] = path;
}

void ScriptPicker(const PickerAnswer &answer) {
  EnsureReady();
  ThePicker().script.push_back(answer);
}

std::vector<PickerRecord> Pickers() {
  EnsureReady();
  return ThePicker().records;
}

}  // namespace winsim
