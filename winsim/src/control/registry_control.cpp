/// \file
/// The registry's test control: seeding and inspecting the tree without counted calls or
/// faults, the open-handle count, and value data helpers.
#include "../registry/registry_tree.h"

#include <winsim_test.h>

namespace winsim {

bool RegistryKeyExists(const std::string &key_path) { return KeyAtPath(key_path, false) != nullptr; }

bool RegistryValue(const std::string &key_path, const std::string &name, DWORD *type, std::vector<uint8_t> *bytes) {
  RegKeyPtr key = KeyAtPath(key_path, false);
  RegValue *v = key ? FindValue(key.get(), name) : nullptr;
  if (!v) return false;
  if (type) *type = v->type;
  if (bytes) *bytes = v->data;
  return true;
}

void SetRegistryValue(const std::string &key_path, const std::string &name, DWORD type,
                      const std::vector<uint8_t> &bytes) {
  StoreValue(KeyAtPath(key_path, true).get(), name, type, bytes);
}

void CreateRegistryKey(const std::string &key_path) { KeyAtPath(key_path, true); }

void RemoveRegistryValue(const std::string &key_path, const std::string &name) {
  if (RegKeyPtr key = KeyAtPath(key_path, false)) EraseValue(key.get(), name);
}

void CreateRegistryLink(const std::string &key_path, const std::string &target_below_hklm) {
  // REG_LINK data: the target's full name in UTF-16, without a terminator.
  std::vector<uint8_t> bytes = SzBytes("\\Registry\\Machine\\" + target_below_hklm);
  bytes.resize(bytes.size() - 2);
  SetRegistryValue(key_path, "SymbolicLinkValue", REG_LINK, bytes);
}

size_t OpenKeyCount() {
  EnsureReady();
  return OpenKeyHandles();
}

std::vector<uint8_t> SzBytes(const std::string &utf8) { return SzData(utf8); }

std::vector<uint8_t> DwordBytes(DWORD value) {
  return {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
}

}  // namespace winsim
