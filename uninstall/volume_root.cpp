/// \file
/// IsVolumeRoot: a folder that is never removed, by its spelling and by what
/// GetVolumePathNameW says.
#include "common/path_text.h"
#include "uninstall/uninstall.h"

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
  // Spelled as a drive's, a share's or a volume's root, in any of their forms.
  PathRoot root = FindPathRoot(folder);
  if (root.kind >= ROOT_DRIVE && !folder[root.units]) return TRUE;
  // A volume's GUID name, a mount-point folder, a device path: the system says where the
  // folder's volume has its root. A folder it cannot place on a volume is never removed either.
  WCHAR volume[UNINSTALL_PATH_UNITS];
  if (!GetVolumePathNameW(folder, volume, UNINSTALL_PATH_UNITS)) return TRUE;
  return IsSamePathText(volume, folder);
}
