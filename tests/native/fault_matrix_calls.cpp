// Counting, injecting, the leftovers check and the verdict of the fault matrices.
#include "native/fault_matrix_calls.h"

#include <gtest/gtest.h>
#include <winsim_test.h>

namespace fault_matrix {

// Each entry pairs the op name winsim counts with the error an injected failure reports; failing
// HRESULTs such as E_FAIL are cast so they fit the same DWORD field. Among looks names up here, so
// an op missing from this list can never be counted or injected.
const std::vector<FailableCall> &EveryFailableCall() {
  static const std::vector<FailableCall> calls = {
      // Start-up and security
      {"SetDefaultDllDirectories", ERROR_INVALID_PARAMETER},
      {"SetDllDirectoryW", ERROR_INVALID_PARAMETER},
      {"LoadLibraryExW", 126},  // ERROR_MOD_NOT_FOUND
      {"GetModuleFileNameW", ERROR_ACCESS_DENIED},
      {"CoInitializeEx", (DWORD)E_FAIL},
      {"InitCommonControlsEx", ERROR_OUTOFMEMORY},
      {"FindResourceW", ERROR_RESOURCE_DATA_NOT_FOUND},
      {"SizeofResource", ERROR_RESOURCE_DATA_NOT_FOUND},
      {"LoadResource", ERROR_NOT_ENOUGH_MEMORY},
      {"LockResource", ERROR_NOT_ENOUGH_MEMORY},
      {"HeapAlloc", ERROR_NOT_ENOUGH_MEMORY},
      {"AllocateAndInitializeSid", ERROR_NOT_ENOUGH_MEMORY},
      {"CheckTokenMembership", ERROR_NO_TOKEN},
      {"ConvertStringSecurityDescriptorToSecurityDescriptorW", ERROR_NOT_ENOUGH_MEMORY},
      {"SetKernelObjectSecurity", ERROR_ACCESS_DENIED},
      {"GetKernelObjectSecurity", ERROR_ACCESS_DENIED},
      {"OpenProcessToken", ERROR_ACCESS_DENIED},
      {"GetTokenInformation", ERROR_ACCESS_DENIED},
      {"GetFinalPathNameByHandleW", ERROR_ACCESS_DENIED},
      // Registry
      {"RegOpenKeyExW", ERROR_ACCESS_DENIED},
      {"RegCreateKeyExW", ERROR_ACCESS_DENIED},
      {"RegQueryValueExW", ERROR_ACCESS_DENIED},
      {"RegSetValueExW", ERROR_ACCESS_DENIED},
      {"RegEnumKeyExW", ERROR_ACCESS_DENIED},
      {"RegDeleteValueW", ERROR_ACCESS_DENIED},
      {"RegDeleteKeyW", ERROR_ACCESS_DENIED},
      {"RegCloseKey", ERROR_INVALID_HANDLE},
      // Shell and windows
      {"SHGetFolderPathW", (DWORD)E_FAIL},
      {"CreateDialogParamW", ERROR_OUTOFMEMORY},
      {"SetTimer", ERROR_OUTOFMEMORY},
      {"SystemParametersInfoW", ERROR_ACCESS_DENIED},
      {"SHBrowseForFolderW", ERROR_OUTOFMEMORY},
      {"SHGetPathFromIDListW", ERROR_INVALID_PARAMETER},
      {"CoTaskMemAlloc", ERROR_NOT_ENOUGH_MEMORY},
      {"CoCreateInstance", (DWORD)E_FAIL},
      {"QueryInterface", (DWORD)0x80004002},  // E_NOINTERFACE
      {"IPersistFile::Save", ERROR_ACCESS_DENIED},
      {"IPersistFile::Load", ERROR_ACCESS_DENIED},
      // Files and folders
      {"GetDiskFreeSpaceExW", ERROR_ACCESS_DENIED},
      {"GetVolumePathNameW", ERROR_ACCESS_DENIED},
      {"GetFileAttributesW", ERROR_ACCESS_DENIED},
      {"SetFileAttributesW", ERROR_ACCESS_DENIED},
      {"CreateDirectoryW", ERROR_ACCESS_DENIED},
      {"RemoveDirectoryW", ERROR_ACCESS_DENIED},
      {"FindFirstFileW", ERROR_ACCESS_DENIED},
      {"FindNextFileW", ERROR_ACCESS_DENIED},
      {"CreateFileW", ERROR_ACCESS_DENIED},
      {"GetFileInformationByHandle", ERROR_ACCESS_DENIED},
      {"GetFileInformationByHandleEx", ERROR_ACCESS_DENIED},
      {"DeviceIoControl", ERROR_ACCESS_DENIED},
      {"ReadFile", ERROR_ACCESS_DENIED},
      {"WriteFile", ERROR_DISK_FULL},
      {"SetFileTime", ERROR_ACCESS_DENIED},
      {"SetFileInformationByHandle", ERROR_ACCESS_DENIED},
      {"DeleteFileW", ERROR_ACCESS_DENIED},
      {"MoveFileExW", ERROR_ACCESS_DENIED},
      {"CloseHandle", ERROR_INVALID_HANDLE},
  };
  return calls;
}

// The result follows the order of ops, not of the master list, and an entry is added once per
// match. A name that is not in the master list is dropped without notice, so a misspelt op quietly
// leaves the matrix. For example, {"HeapAlloc", "CoInitializeEx"} gives HeapAlloc's entry first.
std::vector<FailableCall> Among(const std::vector<std::string> &ops) {
  std::vector<FailableCall> calls;
  for (const std::string &op : ops)
    for (const FailableCall &call : EveryFailableCall())
      if (op == call.op) calls.push_back(call);
  return calls;
}

// Each value is winsim's running call count for that op. Only the difference between two snapshots
// taken over the same list means anything to EveryCall and NotCalled.
Counts CountNow(const std::vector<FailableCall> &calls) {
  Counts counts;
  for (const FailableCall &call : calls) counts[call.op] = winsim::CallCount(call.op);
  return counts;
}

// For an op made 5 times at `from` and 7 times at `to`, this gives injections numbered 1 and 2.
// Numbering restarts at 1 for each op. Both maps are read with at(), so each must hold every op of
// the list, as CountNow over that same list ensures; otherwise std::out_of_range is thrown.
std::vector<Injection> EveryCall(const std::vector<FailableCall> &calls, const Counts &from, const Counts &to) {
  std::vector<Injection> injections;
  for (const FailableCall &call : calls)
    for (unsigned n = 1; n <= to.at(call.op) - from.at(call.op); ++n) injections.push_back({call.op, n, call.error});
  return injections;
}

// Only registers the failure with winsim; nothing fails until the run makes that numbered call.
void Inject(const Injection &injection) { winsim::FailCall(injection.op.c_str(), injection.nth, injection.error); }

// An op is listed when its count did not move between the snapshots, so no injection can reach it
// in this run.
std::vector<std::string> NotCalled(const std::vector<FailableCall> &calls, const Counts &from, const Counts &to) {
  std::vector<std::string> ops;
  for (const FailableCall &call : calls)
    if (to.at(call.op) == from.at(call.op)) ops.push_back(call.op);
  return ops;
}

// Tokens are added to open handles because Unreleased compares a single handle figure with
// handles_kept.
Leftovers LeftNow() {
  Leftovers left;
  left.windows = winsim::WindowCount();
  left.heap_blocks = winsim::HeapBlocksInUse();
  // Both kinds are closed with CloseHandle, so a failed close can keep either one open.
  left.handles = winsim::OpenHandleCount() + winsim::OpenTokenCount();  // files, folders and tokens
  left.keys = winsim::OpenKeyCount();
  left.finds = winsim::OpenFindCount();
  left.com_objects = winsim::LiveComObjects();
  left.sids = winsim::LiveSids();
  left.descriptors = winsim::LiveSecurityDescriptors();
  left.task_allocations = winsim::LiveTaskAllocations();
  left.data_modules = winsim::LoadedDataModules();
  left.com_depth = winsim::ComInitDepth();
  return left;
}

// Most kinds must be zero. Handles and keys must equal the kept figure exactly, so holding fewer
// than expected is reported too. For example, 1 handle with handles_kept 0 gives "1 handles left,
// expected 0", and 0 handles with handles_kept 1 gives "0 handles left, expected 1".
std::vector<std::string> Unreleased(const Leftovers &left, size_t handles_kept, size_t keys_kept) {
  std::vector<std::string> wrong;
  // Records a line only for a nonzero count, naming how many of that kind remain.
  auto none = [&](size_t count, const char *what) {
    if (count) wrong.push_back(std::to_string(count) + " " + what + " left");
  };
  none(left.windows, "windows");
  none(left.heap_blocks, "heap blocks");
  if (left.handles != handles_kept)
    wrong.push_back(std::to_string(left.handles) + " handles left, expected " + std::to_string(handles_kept));
  if (left.keys != keys_kept)
    wrong.push_back(std::to_string(left.keys) + " registry keys left open, expected " + std::to_string(keys_kept));
  none(left.finds, "folder listings");
  none(left.com_objects, "COM objects");
  none(left.sids, "SIDs");
  none(left.descriptors, "security descriptors");
  none(left.task_allocations, "task allocations");
  none(left.data_modules, "programs loaded as data");
  // A nonzero depth means COM was entered more times than it was left.
  if (left.com_depth) wrong.push_back("CoUninitialize did not balance CoInitializeEx");
  return wrong;
}

// ADD_FAILURE records the failure without ending the test, so the remaining runs still execute.
// The bool lets callers count how many runs were as due.
bool Judge(const std::string &run, const std::vector<std::string> &differences) {
  if (differences.empty()) return true;
  std::string all;
  // Each difference goes on its own indented line under the run's name.
  for (const std::string &difference : differences) all += "\n  " + difference;
  ADD_FAILURE() << run << all;
  return false;
}

}  // namespace fault_matrix
