/// \file
/// DeleteKeyTree: a registry key with all its subkeys, deepest first, since RegDeleteKeyW
/// deletes only a key without subkeys. Registry links are never followed: a link placed in
/// our keys would otherwise lead the deletion into whatever key it points at.
#include "uninstall/uninstall.h"

// Key names are at most 255 units.
const DWORD KEY_NAME_UNITS = 256;

LONG DeleteKeyTree(HKEY parent, LPCWSTR sub_key) {
  HKEY key;
  // Deleting a link by name would delete its target; it stays, and so does everything above it.
  LONG result = OpenKeyAsItself(parent, sub_key, KEY_ENUMERATE_SUB_KEYS, &key);
  if (result != ERROR_SUCCESS) return result;
  LONG first_failure = ERROR_SUCCESS;
  // Each deleted subkey shifts the ones behind it down; one that stays is stepped over. A
  // subkey that cannot be found although it is listed (gone meanwhile) is listed no more the
  // next time; if it is, it is stepped over too rather than tried for ever.
  DWORD index = 0;
  WCHAR missing[KEY_NAME_UNITS];
  missing[0] = 0;
  for (;;) {
    WCHAR name[KEY_NAME_UNITS];
    DWORD name_units = KEY_NAME_UNITS;
    LONG enumerated = RegEnumKeyExW(key, index, name, &name_units, NULL, NULL, NULL, NULL);
    if (enumerated == ERROR_NO_MORE_ITEMS) break;
    if (enumerated != ERROR_SUCCESS) {
      first_failure = enumerated;
      break;
    }
    LONG deleted = DeleteKeyTree(key, name);
    if (deleted == ERROR_SUCCESS) continue;
    if (deleted == ERROR_FILE_NOT_FOUND && lstrcmpiW(missing, name) != 0) {
      CopyMemory(missing, name, sizeof name);
      continue;
    }
    // Listed, yet not to be found: it stays, and so does this key.
    if (first_failure == ERROR_SUCCESS) first_failure = deleted == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : deleted;
    ++index;
  }
  RegCloseKey(key);
  if (first_failure != ERROR_SUCCESS) return first_failure;
  return RegDeleteKeyW(parent, sub_key);
}
