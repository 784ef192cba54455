/// \file
/// The pack's programs as the code uses them: their names in payload order, an index per
/// program, and lengths derived from the names. The list itself is in common/product.h.
#pragma once
#include <windows.h>

#include "common/product.h"

// PACK_NAME(Zirvex) is L"Zirvex"; PACK_INDEX(Zirvex) is Zirvex's place in the list. A name
// that is not in the list does not compile.
#define PACK_NAME(program) PACK_NAME_OF_(program)
#define PACK_NAME_OF_(program) L"" #program
#define PACK_INDEX(program) PACK_INDEX_OF_(program)
#define PACK_INDEX_OF_(program) PACK_INDEX_##program

#define PACK_INDEX_ENTRY_(program) PACK_INDEX_##program,
enum PackProgramIndex { PACK_PROGRAMS(PACK_INDEX_ENTRY_) PACK_PROGRAM_END_ };
#undef PACK_INDEX_ENTRY_

const DWORD PACK_PROGRAM_COUNT = PACK_PROGRAM_END_;

#define PACK_NAME_ENTRY_(program) PACK_NAME(program),
inline constexpr LPCWSTR PACK_PROGRAM_NAMES[PACK_PROGRAM_COUNT] = {PACK_PROGRAMS(PACK_NAME_ENTRY_)};
#undef PACK_NAME_ENTRY_

// The uninstaller's name beside the programs' (its file is written as "uninstall.exe").
#define PACK_UNINSTALLER_NAME L"Uninstall"
#define PACK_FILE_EXTENSION L".exe"
// The extension of the programs' Start Menu links.
#define PACK_LINK_EXTENSION L".lnk"

// A file the uninstaller cannot delete (a program still running) is moved aside in its folder
// to "<prefix><n><suffix>", n from 1 to PACK_ASIDE_TRIES, and removed at the next restart.
#define PACK_ASIDE_PREFIX L"tevorlyn-removed-"
#define PACK_ASIDE_SUFFIX L".tmp"
const DWORD PACK_ASIDE_TRIES = 1000;

constexpr int PackTextLength(LPCWSTR text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

constexpr int PackDigits(DWORD n) { return n < 10 ? 1 : 1 + PackDigits(n / 10); }

// The longest file name the installation writes into its folder: a program's name and
// ".exe", or the uninstaller's.
constexpr int PackLongestFileName() {
  int longest = PackTextLength(PACK_UNINSTALLER_NAME);
  for (LPCWSTR name : PACK_PROGRAM_NAMES)
    if (PackTextLength(name) > longest) longest = PackTextLength(name);
  return longest + PackTextLength(PACK_FILE_EXTENSION);
}
