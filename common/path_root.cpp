/// \file
/// FindPathRoot: where a path's root ends, for every form a path is given or read back in;
/// IsAbsolutePath: whether one begins it.
#include "common/path_text.h"

// Passes the name at `at` and the separator behind it, if any; null when the name is empty or,
// with `word`, is not that word (in any case).
static LPCWSTR PassName(LPCWSTR at, const char *word) {
  LPCWSTR start = at;
  for (; *at && !IsPathSeparator(*at); ++at)
    if (word && (*at | 0x20) != *word++) return NULL;
  if (at == start || (word && *word)) return NULL;
  return *at ? at + 1 : at;
}

static BOOL IsHexDigit(WCHAR c) { return (WCHAR)(c - L'0') < 10 || (WCHAR)((c | 0x20) - L'a') < 6; }

// "Volume{", a GUID's 8-4-4-4-12 hex digits and "}", in `units` units.
static BOOL IsVolumeName(LPCWSTR name, int units) {
  static const char kVolume[] = "volume{";
  if (units != 44) return FALSE;
  for (int i = 0; i < 7; ++i)
    if ((name[i] | 0x20) != kVolume[i]) return FALSE;
  for (int i = 0; i < 36; ++i)
    if (i == 8 || i == 13 || i == 18 || i == 23 ? name[7 + i] != L'-' : !IsHexDigit(name[7 + i])) return FALSE;
  return name[43] == L'}';
}

PathRoot FindPathRoot(LPCWSTR path) {
  PathRoot root = {ROOT_RELATIVE, 0, 0};
  LPCWSTR at = path, end = NULL;
  BOOL share = FALSE;
  if (IsPathSeparator(at[0])) {
    BOOL two = IsPathSeparator(at[1]);
    // "\\?\", "\\.\" and the native "\??\" name the same roots in the platform's own namespace.
    if ((two ? at[2] == L'?' || at[2] == L'.' : at[1] == L'?' && at[2] == L'?') && IsPathSeparator(at[3])) {
      at += 4;
      root.prefix = 4;
      LPCWSTR unc = PassName(at, "unc");
      if (unc && IsPathSeparator(unc[-1])) {
        at = unc;
        root.prefix = 8;
        share = TRUE;
      } else if ((end = PassName(at, NULL)) != NULL && IsVolumeName(at, (int)(end - at) - IsPathSeparator(end[-1]))) {
        root.kind = ROOT_VOLUME;
      } else {
        end = NULL;
      }
    } else if (two) {
      at += 2;
      share = TRUE;
    } else {
      end = at + 1;
      root.kind = ROOT_OF_CURRENT;  // the current drive's root
    }
  }
  if (share) {
    // "server\share\", or "server\share" at the end.
    end = PassName(at, NULL);
    end = end && IsPathSeparator(end[-1]) ? PassName(end, NULL) : NULL;
    root.kind = ROOT_SHARE;
  } else if (!end && (WCHAR)((at[0] | 0x20) - L'a') < 26 && at[1] == L':') {
    // "C:\"; "C:" alone is the drive's current folder, or behind a prefix the volume itself.
    end = at + 2;
    root.kind = ROOT_DRIVE;
    if (IsPathSeparator(*end))
      ++end;
    else if (!root.prefix)
      root.kind = ROOT_OF_CURRENT;
    else if (*end)
      end = NULL;
  }
  if (!end) return {ROOT_RELATIVE, 0, 0};
  root.units = (int)(end - path);
  return root;
}

BOOL IsAbsolutePath(LPCWSTR path) { return FindPathRoot(path).kind >= ROOT_DRIVE; }
