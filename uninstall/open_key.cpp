/// \file
/// Registry keys opened as themselves: OpenKeyAsItself opens one key without following a
/// registry link and refuses a link; OpenParentKey does so for every key on the way down to an
/// entry of the removal plan below the platform's own view roots, so that nothing the
/// uninstaller changes is reached through a link.
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

// Key paths of the plan are far shorter than this.
const DWORD KEY_PATH_UNITS = 256;

// Whether the key, opened as itself, may be a registry link: its "SymbolicLinkValue" is REG_LINK,
// or the marker could not be read at all. Only a marker that is known to be absent (or not a
// link's) makes the key safe to change as itself.
static BOOL MayBeLink(HKEY key) {
  DWORD type = REG_NONE;
  LONG result = RegQueryValueExW(key, L"SymbolicLinkValue", NULL, &type, NULL, NULL);
  if (result == ERROR_FILE_NOT_FOUND) return FALSE;
  return result != ERROR_SUCCESS || type == REG_LINK;
}

LONG OpenKeyAsItself(HKEY parent, LPCWSTR name, REGSAM access, HKEY *key) {
  *key = NULL;
  HKEY opened;
  LONG result = RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, access | KEY_QUERY_VALUE, &opened);
  if (result != ERROR_SUCCESS) return result;
  // Anything done through a link (a deletion by name above all) would reach the key it points at.
  if (MayBeLink(opened)) {
    RegCloseKey(opened);
    return ERROR_ACCESS_DENIED;
  }
  *key = opened;
  return ERROR_SUCCESS;
}

// Where the walk starts: the keys that the platform itself resolves for a 32-bit program on
// 64-bit Windows (WOW64 redirects HKLM\Software to its 32-bit view and shares parts of
// Software\Classes through keys of its own, links among them). They are opened as the platform
// resolves them, as the installer's writes were; the longest one the path starts with is used.
static const LPCWSTR kViewRoots[] = {L"Software\\Classes\\", L"Software\\"};

// The length of `prefix` when `path` starts with it (ignoring case), else 0.
static DWORD StartsWith(LPCWSTR path, LPCWSTR prefix) {
  DWORD n = 0;
  for (; prefix[n]; ++n) {
    WCHAR a = path[n], b = prefix[n];
    if (a >= L'A' && a <= L'Z') a = (WCHAR)(a | 0x20);
    if (b >= L'A' && b <= L'Z') b = (WCHAR)(b | 0x20);
    if (a != b) return 0;
  }
  return n;
}

LONG OpenParentKey(LPCWSTR path, HKEY *parent, LPCWSTR *leaf) {
  *parent = NULL;
  WCHAR name[KEY_PATH_UNITS];
  if (!CopyText(name, KEY_PATH_UNITS, path)) return ERROR_INVALID_PARAMETER;
  DWORD start = 0;
  for (LPCWSTR root : kViewRoots)
    if (!start) start = StartsWith(path, root);
  if (!start) return ERROR_INVALID_PARAMETER;  // the plan's keys all lie below Software
  name[start - 1] = 0;
  HKEY key;
  LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, name, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &key);
  if (result != ERROR_SUCCESS) return result;
  // Below it, each key on the way to the entry by its own name relative to the checked key
  // above it, opened as itself: a link there is refused.
  DWORD at = start;
  for (DWORD end = at; path[end]; ++end) {
    if (path[end] != L'\\') continue;
    CopyMemory(name, path + at, (end - at) * sizeof(WCHAR));
    name[end - at] = 0;
    HKEY below;
    result = OpenKeyAsItself(key, name, KEY_ENUMERATE_SUB_KEYS, &below);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return result;
    key = below;
    at = end + 1;
  }
  *parent = key;
  *leaf = path + at;
  return ERROR_SUCCESS;
}
