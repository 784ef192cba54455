/// \file
/// IsVolumeRoot: a folder that is never removed, by its spelling and by what
/// GetVolumePathNameW says.
#include "common/path_text.h"
#include "uninstall/uninstall.h"

// Skips one name and the separator after it; null when the name does not end in a separator.
static LPCWSTR SkipComponent(LPCWSTR at) {
  if (!*at || IsPathSeparator(*at)) return NULL;
  while (*at && !IsPathSeparator(*at)) ++at;
  return *at ? at + 1 : NULL;
}

// Whether the folder is spelled as a drive's or a share's root.
static BOOL IsRootBySpelling(LPCWSTR folder) {
  // "\\?\C:\" and "\\?\UNC\server\share\" are the long forms of "C:\" and "\\server\share\"; in
  // the device namespace "\\.\C:\" is the drive's root too. Any other name there is a device
  // or a volume's name: not a share, whatever it looks like.
  if (IsPathSeparator(folder[0]) && IsPathSeparator(folder[1]) && (folder[2] == L'?' || folder[2] == L'.') &&
      IsPathSeparator(folder[3])) {
    folder += 4;
    if ((folder[0] | 0x20) == L'u' && (folder[1] | 0x20) == L'n' && (folder[2] | 0x20) == L'c' &&
        IsPathSeparator(folder[3])) {
      LPCWSTR share = SkipComponent(folder + 4);
      return share && (share = SkipComponent(share)) && !*share;
    }
    return folder[0] && folder[1] == L':' && IsPathSeparator(folder[2]) && !folder[3];
  }
  if (folder[0] && folder[1] == L':') return IsPathSeparator(folder[2]) && !folder[3];
  if (IsPathSeparator(folder[0]) && IsPathSeparator(folder[1])) {
    LPCWSTR share = SkipComponent(folder + 2);
    return share && (share = SkipComponent(share)) && !*share;
  }
  return FALSE;
}

// The same path text, ignoring the case of ASCII letters and which separator is used.
static BOOL IsSamePathText(LPCWSTR a, LPCWSTR b) {
  for (;; ++a, ++b) {
    WCHAR x = IsPathSeparator(*a) ? L'\\' : (*a >= L'A' && *a <= L'Z') ? (WCHAR)(*a | 0x20) : *a;
    WCHAR y = IsPathSeparator(*b) ? L'\\' : (*b >= L'A' && *b <= L'Z') ? (WCHAR)(*b | 0x20) : *b;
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
