/// \file
/// FindOwnLocation: this program's path and its folder, which is the installation folder.
/// JoinPath: bounded path building. IsVolumeRoot: a folder that is never removed, by its
/// spelling and by what GetVolumePathNameW says.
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

// Whether the folder is spelled as a drive's or a share's root.
static BOOL IsRootBySpelling(LPCWSTR folder) {
  // "\\?\C:\" and "\\?\UNC\server\share\" are the long forms of "C:\" and "\\server\share\"; in
  // the device namespace "\\.\C:\" is the drive's root too. Any other name there is a device
  // or a volume's name: not a share, whatever it looks like.
  if (IsSeparator(folder[0]) && IsSeparator(folder[1]) && (folder[2] == L'?' || folder[2] == L'.') &&
      IsSeparator(folder[3])) {
    folder += 4;
    if ((folder[0] | 0x20) == L'u' && (folder[1] | 0x20) == L'n' && (folder[2] | 0x20) == L'c' &&
        IsSeparator(folder[3])) {
      LPCWSTR share = SkipComponent(folder + 4);
      return share && (share = SkipComponent(share)) && !*share;
    }
    return folder[0] && folder[1] == L':' && IsSeparator(folder[2]) && !folder[3];
  }
  if (folder[0] && folder[1] == L':') return IsSeparator(folder[2]) && !folder[3];
  if (IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    LPCWSTR share = SkipComponent(folder + 2);
    return share && (share = SkipComponent(share)) && !*share;
  }
  return FALSE;
}

// The same path text, ignoring the case of ASCII letters and which separator is used.
static BOOL IsSamePathText(LPCWSTR a, LPCWSTR b) {
  for (;; ++a, ++b) {
    WCHAR x = IsSeparator(*a) ? L'\\' : (*a >= L'A' && *a <= L'Z') ? (WCHAR)(*a | 0x20) : *a;
    WCHAR y = IsSeparator(*b) ? L'\\' : (*b >= L'A' && *b <= L'Z') ? (WCHAR)(*b | 0x20) : *b;
    if (x != y) return FALSE;
    if (!x) return TRUE;
  }
}

BOOL IsVolumeRoot(LPCWSTR folder) {
  if (IsRootBySpelling(folder)) return TRUE;
  // A volume's GUID name, a mount-point folder, a device path: the system says where the
  // folder's volume has its root. A folder it cannot place on a volume is never removed either.
  WCHAR volume[UNINSTALL_PATH_UNITS];
  if (!GetVolumePathNameW(folder, volume, UNINSTALL_PATH_UNITS)) return TRUE;
  return IsSamePathText(volume, folder);
}
