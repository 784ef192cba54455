/// \file
/// FindOwnLocation: this program's path and its folder, which is the installation folder.
/// JoinPath: bounded path building. IsVolumeRoot: a folder that is never removed.
#include "shell/text_copy.h"
#include "uninstall/uninstall.h"

BOOL JoinPath(LPWSTR out, DWORD units, LPCWSTR first, LPCWSTR second, LPCWSTR third) {
  LPCWSTR parts[3] = {first, second, third};
  DWORD used = 0;
  for (LPCWSTR part : parts) {
    if (!part) continue;
    DWORD length = (DWORD)lstrlenW(part);
    if (used + length >= units) {
      out[0] = 0;
      return FALSE;
    }
    CopyMemory(out + used, part, length * sizeof(WCHAR));
    used += length;
  }
  out[used] = 0;
  return TRUE;
}

BOOL FindOwnLocation(Uninstaller *uninstaller, HMODULE module) {
  DWORD length = GetModuleFileNameW(module, uninstaller->program, UNINSTALL_PATH_UNITS);
  // A result of the buffer's size means the path was cut short.
  if (length == 0 || length >= UNINSTALL_PATH_UNITS) return FALSE;
  if (!CopyText(uninstaller->folder, UNINSTALL_PATH_UNITS, uninstaller->program)) return FALSE;
  int cut = lstrlenW(uninstaller->folder);
  while (cut > 0 && uninstaller->folder[cut - 1] != L'\\' && uninstaller->folder[cut - 1] != L'/') --cut;
  uninstaller->folder[cut] = 0;
  return cut > 0;
}

static BOOL IsSeparator(WCHAR c) { return c == L'\\' || c == L'/'; }

// Skips one name and the separator after it; null when the name does not end in a separator.
static LPCWSTR SkipComponent(LPCWSTR at) {
  if (!*at || IsSeparator(*at)) return NULL;
  while (*at && !IsSeparator(*at)) ++at;
  return *at ? at + 1 : NULL;
}

BOOL IsVolumeRoot(LPCWSTR folder) {
  // "\\?\C:\" and "\\?\UNC\server\share\" are the long forms of "C:\" and "\\server\share\".
  if (IsSeparator(folder[0]) && IsSeparator(folder[1]) && folder[2] == L'?' && IsSeparator(folder[3])) {
    folder += 4;
    if ((folder[0] | 0x20) == L'u' && (folder[1] | 0x20) == L'n' && (folder[2] | 0x20) == L'c' &&
        IsSeparator(folder[3])) {
      LPCWSTR share = SkipComponent(folder + 4);
      return share && (share = SkipComponent(share)) && !*share;
    }
  }
  if (folder[0] && folder[1] == L':') return IsSeparator(folder[2]) && !folder[3];
  if (IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    LPCWSTR share = SkipComponent(folder + 2);
    return share && (share = SkipComponent(share)) && !*share;
  }
  return FALSE;
}
