/// \file
/// SetDefaultDllDirectories: validates and records the process's DLL search flags, with a
/// snapshot of the call counters taken when they are first set, so tests can tell what ran
/// before the restriction.
#include "modules.h"

#include <cstring>

namespace winsim {
namespace {

const char kOp[] = "SetDefaultDllDirectories";

const DWORD kValidFlags = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                          LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

bool IsPrivateKey(const std::string &name) { return name.compare(0, 7, "winsim:") == 0; }

// Copies every counter (but this call's own) as it stands now.
void SnapshotCounters() {
  std::map<std::string, unsigned> &calls = TheWorld().calls;
  std::map<std::string, unsigned> before;
  unsigned total = 0;
  for (const auto &entry : calls) {
    if (IsPrivateKey(entry.first) || entry.first == kOp) continue;
    before[kBeforeDllSearchKey + entry.first] = entry.second;
    total += entry.second;
  }
  calls.insert(before.begin(), before.end());
  calls[kBeforeDllSearchAllKey] = total;
}

}  // namespace

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI SetDefaultDllDirectories(DWORD flags) {
  if (Injected(kOp, nullptr)) return FALSE;
  if (flags == 0 || (flags & ~kValidFlags)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::map<std::string, unsigned> &calls = TheWorld().calls;
  if (!calls.count(kDllSearchFlagsKey)) SnapshotCounters();
  calls[kDllSearchFlagsKey] = flags;
  return TRUE;
}

extern "C" BOOL WINAPI SetDllDirectoryW(LPCWSTR path) {
  if (Injected("SetDllDirectoryW", nullptr)) return FALSE;
  TheWorld().calls[kCurrentFolderLeftKey] = path && !path[0] ? 1 : 0;
  return TRUE;
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE, LPCSTR name) {
  EnsureReady();
  bool without = TheWorld().calls[kWithoutDefaultDllDirectoriesKey] != 0;
  if (name && !without && strcmp(name, kOp) == 0) return (FARPROC)(void *)&SetDefaultDllDirectories;
  SetLastError(127);  // ERROR_PROC_NOT_FOUND
  return nullptr;
}
