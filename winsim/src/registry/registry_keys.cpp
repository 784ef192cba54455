/// \file
/// Registry key calls: RegOpenKeyExW, RegCreateKeyExW, RegCloseKey, RegDeleteKeyW,
/// RegEnumKeyExW and RegQueryInfoKeyW over the in-memory tree.
#include "registry_tree.h"

#include <algorithm>
#include <iterator>

using namespace winsim;

namespace {

// The key `sub_key` names below `handle`'s key, with the parts relative to the real root.
LONG Locate(HKEY handle, LPCWSTR sub_key, KeyRef *base, std::vector<std::string> *parts) {
  // LookupKey turns the handle into a KeyRef. Only HKEY_CLASSES_ROOT carries a prefix, so for it
  // the parts start from the machine root. For example, ".txt\shell" under HKCR gives
  // {"Software","Classes",".txt","shell"}.
  LONG error = LookupKey(handle, base);
  if (error) return error;
  std::vector<std::string> below;
  if ((error = SplitKeyPath(sub_key, &below))) return error;
  *parts = base->prefix;
  parts->insert(parts->end(), below.begin(), below.end());
  return ERROR_SUCCESS;
}

// Copies a name for the enumeration calls; *chars holds the buffer size in characters,
// terminator included, and receives the length without it.
LONG CopyName(const std::string &utf8, LPWSTR out, LPDWORD chars) {
  // Wide's vector includes the terminator, so a name like "Run" needs *chars of at least 4. With
  // 3, the call returns ERROR_MORE_DATA and leaves *chars and the buffer unchanged.
  if (!out || !chars) return ERROR_INVALID_PARAMETER;
  std::vector<WCHAR> w = Wide(utf8);
  if (w.size() > *chars) return ERROR_MORE_DATA;
  for (size_t i = 0; i < w.size(); ++i) out[i] = w[i];
  *chars = (DWORD)(w.size() - 1);
  return ERROR_SUCCESS;
}

// Length in UTF-16 units, without the terminator.
DWORD Chars(const std::string &utf8) { return (DWORD)(Wide(utf8).size() - 1); }

}  // namespace

extern "C" LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM desired, PHKEY result) {
  // *result is cleared before anything else so that every failure below leaves it null.
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  LONG error;
  // RegistryInjected hands back the injected status and keeps the caller's last error unchanged.
  if (RegistryInjected("RegOpenKeyExW", sub_key, &error)) return error;
  KeyRef base;
  std::vector<std::string> parts;
  if ((error = Locate(key, sub_key, &base, &parts))) return error;
  // The options are checked only after the handle and path, so a bad handle or path is reported
  // ahead of bad options.
  if (options & ~(DWORD)REG_OPTION_OPEN_LINK) return ERROR_INVALID_PARAMETER;
  // With REG_OPTION_OPEN_LINK, a link at the last component is opened itself rather than followed.
  RegKeyPtr found = WalkKeys(base.key, parts, false, nullptr, (options & REG_OPTION_OPEN_LINK) != 0);
  if (!found) return ERROR_FILE_NOT_FOUND;
  *result = OpenHandle(found, desired);
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD, LPWSTR, DWORD, REGSAM desired,
                                          const LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  LONG error;
  if (RegistryInjected("RegCreateKeyExW", sub_key, &error)) return error;
  if (!sub_key) return ERROR_INVALID_PARAMETER;
  KeyRef base;
  std::vector<std::string> parts;
  if ((error = Locate(key, sub_key, &base, &parts))) return error;
  // The first walk creates nothing and only learns whether the key exists. Opening an existing key
  // therefore needs no KEY_CREATE_SUB_KEY on the base handle.
  bool missing = WalkKeys(base.key, parts, false, nullptr) == nullptr;
  // Making a key needs the right to create sub-keys on the handle it is made under.
  if (missing && !(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  bool created = false;
  // created becomes true if any component along the path had to be made.
  RegKeyPtr found = WalkKeys(base.key, parts, true, &created);
  *result = OpenHandle(found, desired);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegCloseKey(HKEY key) {
  LONG error;
  if (RegistryInjected("RegCloseKey", nullptr, &error)) return error;
  // The predefined roots are not in the handle table, so closing one succeeds and changes nothing.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  // A second close of the same handle finds nothing to erase and gives ERROR_INVALID_HANDLE.
  return CloseHandleOfKey(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR sub_key) {
  LONG error;
  if (RegistryInjected("RegDeleteKeyW", sub_key, &error)) return error;
  if (!sub_key) return ERROR_INVALID_PARAMETER;
  KeyRef base;
  std::vector<std::string> parts;
  if ((error = Locate(key, sub_key, &base, &parts))) return error;
  // parts is empty when sub_key is empty and the handle carries no prefix, which covers every
  // handle except HKEY_CLASSES_ROOT.
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a root cannot go
  std::string leaf = parts.back();
  parts.pop_back();
  RegKeyPtr parent = WalkKeys(base.key, parts, false, nullptr);
  if (!parent) return ERROR_FILE_NOT_FOUND;
  auto it = parent->subkeys.find(Lower(leaf));
  if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
  // The key is opened by name, so a link is followed: what goes is the key it points at.
  std::vector<std::string> target;
  // Link targets are paths from the HKLM root, so each hop finds the parent and leaf again there.
  // An empty target (outside HKLM) or a ninth hop gives ERROR_FILE_NOT_FOUND.
  for (int hops = 0; LinkTarget(*it->second, &target); ++hops) {
    if (hops == 8 || target.empty()) return ERROR_FILE_NOT_FOUND;
    leaf = target.back();
    target.pop_back();
    KeyRef machine;
    LookupKey(HKEY_LOCAL_MACHINE, &machine);
    parent = WalkKeys(machine.key, target, false, nullptr);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    it = parent->subkeys.find(Lower(leaf));
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
  }
  // Documented: a key with sub-keys is not deleted; the caller deletes bottom-up.
  if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
  // Marking the key deleted makes LookupKey fail with ERROR_KEY_DELETED for handles still open on
  // it.
  it->second->deleted = true;
  parent->subkeys.erase(it);
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars, LPDWORD,
                                        LPWSTR key_class, LPDWORD class_chars, PFILETIME last_write) {
  KeyRef ref;
  LONG error;
  if (RegistryInjected("RegEnumKeyExW", nullptr, &error)) return error;
  error = LookupKey(key, &ref);
  if (error) return error;
  if (!(ref.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  // For a handle the prefix is empty, so k is the handle's own key. For HKCR, k is null if
  // Software\Classes does not exist yet.
  RegKeyPtr k = WalkKeys(ref.key, ref.prefix, false, nullptr);
  // index counts through the subkeys container in its iteration order. ERROR_NO_MORE_ITEMS past
  // the end is what ends a caller's loop.
  if (!k || index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  if ((error = CopyName(it->second->name, name, name_chars))) return error;
  // Classes and write times are not modelled: the class comes back empty with length 0, and the
  // time comes back as zero.
  if (key_class && class_chars && *class_chars) key_class[0] = 0;
  if (class_chars) *class_chars = 0;
  if (last_write) *last_write = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_chars, LPDWORD,
                                           LPDWORD sub_keys, LPDWORD max_sub_key_chars, LPDWORD max_class_chars,
                                           LPDWORD values, LPDWORD max_value_name_chars,
                                           LPDWORD max_value_bytes, LPDWORD security_descriptor_bytes,
                                           PFILETIME last_write) {
  KeyRef ref;
  LONG error = LookupKey(key, &ref);
  if (error) return error;
  if (!(ref.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  RegKeyPtr k = WalkKeys(ref.key, ref.prefix, false, nullptr);
  // A missing key, such as an absent Software\Classes under HKCR, is reported as an empty key with
  // every count zero.
  RegKey empty;
  const RegKey &info = k ? *k : empty;
  DWORD longest_key = 0, longest_name = 0, largest = 0;
  // The maximum lengths are in UTF-16 units without the terminator, and value sizes are in bytes.
  for (auto &entry : info.subkeys) longest_key = std::max(longest_key, Chars(entry.second->name));
  for (const RegValue &v : info.values) {
    longest_name = std::max(longest_name, Chars(v.name));
    largest = std::max(largest, (DWORD)v.data.size());
  }
  if (key_class && class_chars && *class_chars) key_class[0] = 0;
  if (class_chars) *class_chars = 0;
  if (sub_keys) *sub_keys = (DWORD)info.subkeys.size();
  if (max_sub_key_chars) *max_sub_key_chars = longest_key;
  if (max_class_chars) *max_class_chars = 0;
  if (values) *values = (DWORD)info.values.size();
  if (max_value_name_chars) *max_value_name_chars = longest_name;
  if (max_value_bytes) *max_value_bytes = largest;
  if (security_descriptor_bytes) *security_descriptor_bytes = 0;
  if (last_write) *last_write = FILETIME{0, 0};
  return ERROR_SUCCESS;
}
