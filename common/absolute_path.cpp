/// \file
/// IsAbsolutePath: whether a stored folder names one place on every run, whatever the current
/// folder and drive are when the installer starts.
#include "common/path_text.h"

static BOOL IsDriveLetter(WCHAR c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// A drive letter, a colon and a backslash ("D:\Apps"), or a share ("\\server\share..." with a
// server name and a share name). Relative ("Apps"), drive-relative ("D:Apps") and root-relative
// ("\Apps") forms depend on where the installer was started and are not absolute.
BOOL IsAbsolutePath(LPCWSTR path) {
  if (IsDriveLetter(path[0])) return path[1] == L':' && path[2] == L'\\';
  if (path[0] != L'\\' || path[1] != L'\\') return FALSE;
  LPCWSTR server = path + 2;
  LPCWSTR end = server;
  while (*end && *end != L'\\') ++end;
  if (end == server || *end != L'\\') return FALSE;
  return end[1] != L'\0' && end[1] != L'\\';
}
