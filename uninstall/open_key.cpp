/// \file
/// Registry keys opened as themselves: OpenKeyAsItself opens one key without following a
/// registry link and refuses a link; OpenParentKey does so for every key on the way down to an
/// entry of the removal plan, so that nothing the uninstaller changes is reached through a link.
#include "shell/text_copy.h"
#include "uninstall/uninstall.h"

// Key paths of the plan are far shorter than this.
const DWORD KEY_PATH_UNITS = 256;

// Whether the key, opened as itself, is a registry link (its "SymbolicLinkValue" is REG_LINK).
static BOOL IsLink(HKEY key) {
  DWORD type = REG_NONE;
  return RegQueryValueExW(key, L"SymbolicLinkValue", NULL, &type, NULL, NULL) == ERROR_SUCCESS && type == REG_LINK;
}

LONG OpenKeyAsItself(HKEY parent, LPCWSTR name, REGSAM access, HKEY *key) {
  *key = NULL;
  HKEY opened;
  LONG result = RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, access | KEY_QUERY_VALUE, &opened);
  if (result != ERROR_SUCCESS) return result;
  // Anything done through a link (a deletion by name above all) would reach the key it points at.
  if (IsLink(opened)) {
    RegCloseKey(opened);
    return ERROR_ACCESS_DENIED;
  }
  *key = opened;
  return ERROR_SUCCESS;
}

LONG OpenParentKey(LPCWSTR path, HKEY *parent, LPCWSTR *leaf) {
  *parent = NULL;
  WCHAR prefix[KEY_PATH_UNITS];
  if (!CopyText(prefix, KEY_PATH_UNITS, path)) return ERROR_INVALID_PARAMETER;
  DWORD last = 0;
  for (DWORD i = 0; path[i]; ++i)
    if (path[i] == L'\\') last = i;
  if (!last) return ERROR_INVALID_PARAMETER;  // the plan's keys all lie below a key of their own
  *leaf = path + last + 1;
  // Each key above the entry, from the top, by its full path (so that it is the key every
  // other program sees under that name), opened as itself and checked: a link on the way is
  // refused, and only the checked key at the end is kept to delete through.
  for (DWORD i = 0; i <= last; ++i) {
    if (path[i] != L'\\') continue;
    prefix[i] = 0;
    HKEY key;
    LONG result = OpenKeyAsItself(HKEY_LOCAL_MACHINE, prefix, KEY_ENUMERATE_SUB_KEYS, &key);
    prefix[i] = L'\\';
    if (result != ERROR_SUCCESS) {
      if (*parent) RegCloseKey(*parent);
      *parent = NULL;
      return result;
    }
    if (*parent) RegCloseKey(*parent);
    *parent = key;
  }
  return ERROR_SUCCESS;
}
