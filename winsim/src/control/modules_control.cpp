/// \file
/// Test control of the running program: its resources replaced or removed, program files
/// loaded as data, its path, and what became of its DLL search order.
#include "../modules/modules.h"

#include <winsim_test.h>

namespace winsim {

void SetResource(LPCWSTR type, WORD id, const void *data, size_t size) {
  EnsureReady();
  ReplaceModuleResource(type, id, data, size);
}

void RemoveResource(LPCWSTR type, WORD id) {
  EnsureReady();
  RemoveModuleResource(type, id);
}

std::vector<uint8_t> ResourceBytes(LPCWSTR type, WORD id) { return ModuleResourceBytes(type, id); }

size_t LoadedDataModules() { return DataModuleCount(); }

void SetModulePath(const std::string &path) {
  EnsureReady();
  ModulePath() = path;
}

DWORD DllSearchFlags() {
  EnsureReady();
  auto it = TheWorld().calls.find(kDllSearchFlagsKey);
  return it == TheWorld().calls.end() ? 0 : (DWORD)it->second;
}

void SetSystemWithoutDefaultDllDirectories(bool without) {
  EnsureReady();
  TheWorld().calls[kWithoutDefaultDllDirectoriesKey] = without ? 1 : 0;
}

bool CurrentFolderLeftDllSearch() {
  EnsureReady();
  auto it = TheWorld().calls.find(kCurrentFolderLeftKey);
  return it != TheWorld().calls.end() && it->second;
}

bool DllSearchRestricted() { return DllSearchFlags() == LOAD_LIBRARY_SEARCH_SYSTEM32; }

unsigned CallsBeforeDllSearchSet(const char *op) {
  EnsureReady();
  const std::map<std::string, unsigned> &calls = TheWorld().calls;
  auto it = calls.find(op ? kBeforeDllSearchKey + std::string(op) : std::string(kBeforeDllSearchAllKey));
  return it == calls.end() ? 0 : it->second;
}

}  // namespace winsim
