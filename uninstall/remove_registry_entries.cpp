/// \file
/// RemoveRegistryEntries: the plan's registry entries under HKEY_LOCAL_MACHINE, each in its
/// way. A key or value that is not there is no failure; the keys above ours always stay.
#include "uninstall/uninstall.h"

// ProgIDs are at most 39 units; anything longer is not ours.
const DWORD PROG_ID_UNITS = 64;

// Deletes the key `leaf` below `parent` when nothing is left in it: no values, no subkeys.
static LONG DeleteKeyIfEmpty(HKEY key, HKEY parent, LPCWSTR leaf) {
  DWORD sub_keys = 0, values = 0;
  LONG result = RegQueryInfoKeyW(key, NULL, NULL, NULL, &sub_keys, NULL, NULL, &values, NULL, NULL, NULL, NULL);
  if (result != ERROR_SUCCESS) return result;
  if (sub_keys || values) return ERROR_SUCCESS;
  return RegDeleteKeyW(parent, leaf);
}

// Whether the key's default value is the text `prog_id` (compared as ProgIDs are, ignoring case)
// into *names. A value that is there but cannot be read is a failure: the extension may be ours.
static LONG NamesProgId(HKEY key, LPCWSTR prog_id, BOOL *names) {
  *names = FALSE;
  WCHAR data[PROG_ID_UNITS];
  ZeroMemory(data, sizeof data);
  DWORD type = REG_NONE;
  DWORD bytes = sizeof data - sizeof(WCHAR);  // the last unit stays a terminator
  LONG result = RegQueryValueExW(key, NULL, NULL, &type, (LPBYTE)data, &bytes);
  // No default value, or one longer than any ProgID: not ours.
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_MORE_DATA) return ERROR_SUCCESS;
  if (result != ERROR_SUCCESS) return result;
  *names = type == REG_SZ && lstrcmpiW(data, prog_id) == 0;
  return ERROR_SUCCESS;
}

// A value entry: the extension's default value while it names our ProgID (another program's
// association stays whole), or the named value; then the key when it is empty.
static LONG RemoveValueOf(HKEY parent, LPCWSTR leaf, const RegistryRemoval *entry) {
  HKEY key;
  LONG result = OpenKeyAsItself(parent, leaf, KEY_SET_VALUE, &key);
  if (result != ERROR_SUCCESS) return result;
  if (entry->kind == REMOVE_EXTENSION_IF_OURS) {
    BOOL ours = FALSE;
    result = NamesProgId(key, entry->detail, &ours);
    if (result == ERROR_SUCCESS && ours) {
      result = RegDeleteValueW(key, NULL);
      if (result == ERROR_SUCCESS) result = DeleteKeyIfEmpty(key, parent, leaf);
    }
  } else {
    result = RegDeleteValueW(key, entry->detail);
    if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) result = DeleteKeyIfEmpty(key, parent, leaf);
  }
  RegCloseKey(key);
  return result;
}

// Every key on the entry's path is opened as itself, and what goes goes through the checked
// handle of its parent.
static LONG RemoveEntry(const RegistryRemoval *entry) {
  HKEY parent;
  LPCWSTR leaf;
  LONG result = OpenParentKey(entry->key, &parent, &leaf);
  if (result != ERROR_SUCCESS) return result;
  switch (entry->kind) {
    case REMOVE_KEY_TREE:
      result = DeleteKeyTree(parent, leaf);
      break;
    case REMOVE_EXTENSION_IF_OURS:
    case REMOVE_VALUE:
      result = RemoveValueOf(parent, leaf, entry);
      break;
  }
  RegCloseKey(parent);
  return result;
}

BOOL RemoveRegistryEntries(Uninstaller *uninstaller, DWORD first, DWORD end) {
  BOOL all = TRUE;
  for (DWORD i = first; i < end; ++i) {
    const RegistryRemoval *entry = &UNINSTALL_REGISTRY_ENTRIES[i];
    LONG result = RemoveEntry(entry);
    if (result == ERROR_SUCCESS || IsAlreadyGone((DWORD)result)) continue;
    all = FALSE;
    // "HKEY_LOCAL_MACHINE\<key>", for a value followed by ", value <name>".
    BOOL is_value = entry->kind == REMOVE_VALUE;
    if (JoinText(uninstaller->path, UNINSTALL_PATH_UNITS, L"HKEY_LOCAL_MACHINE\\", entry->key,
                 is_value ? L", value " : NULL))
      ReportFailure(uninstaller, uninstaller->path, is_value ? entry->detail : NULL);
    else
      ReportFailure(uninstaller, entry->key, NULL);
  }
  return all;
}
