/// \file
/// Wide-string calls (lstr*W, and lstrlenA). lstrcpyW and lstrcatW are counted, never failed:
/// tests check that code meant to use bounded copies does not call them.
#include "world.h"

#include <cstring>

namespace {
WCHAR FoldCase(WCHAR c) { return (c >= 'A' && c <= 'Z') ? (WCHAR)(c - 'A' + 'a') : c; }
}  // namespace

extern "C" int WINAPI lstrlenW(LPCWSTR s) {
  if (!s) return 0;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

extern "C" int WINAPI lstrlenA(LPCSTR s) { return s ? (int)strlen(s) : 0; }

extern "C" LPWSTR WINAPI lstrcpyW(LPWSTR dst, LPCWSTR src) {
  // Counted (never failed): tests check that code meant to use bounded copies does not call it.
  winsim::EnsureReady();
  ++winsim::TheWorld().calls["lstrcpyW"];
  int i = 0;
  do dst[i] = src[i]; while (src[i++]);
  return dst;
}

extern "C" LPWSTR WINAPI lstrcpynW(LPWSTR dst, LPCWSTR src, int max) {
  if (max <= 0) return dst;
  int i = 0;
  for (; i < max - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

extern "C" LPWSTR WINAPI lstrcatW(LPWSTR dst, LPCWSTR src) {
  winsim::EnsureReady();
  ++winsim::TheWorld().calls["lstrcatW"];
  int i = 0, end = lstrlenW(dst);
  do dst[end + i] = src[i]; while (src[i++]);
  return dst;
}

extern "C" int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
  size_t i = 0;
  while (a[i] && a[i] == b[i]) ++i;
  return (a[i] > b[i]) - (a[i] < b[i]);
}

extern "C" int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  size_t i = 0;
  while (a[i] && FoldCase(a[i]) == FoldCase(b[i])) ++i;
  WCHAR x = FoldCase(a[i]), y = FoldCase(b[i]);
  return (x > y) - (x < y);
}
