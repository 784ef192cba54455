/// \file
/// The Windows builds' process entry: no C runtime start-up at all. It gathers WinMain's
/// arguments from the system and ends the process with WinMain's result.
#include <windows.h>

#include "shell/shell.h"

extern "C" void __cdecl SetupProcessEntry(void);

// The command line without the program's own name, as WinMain receives it: a quoted name ends
// at its closing quote, an unquoted one at the first blank; the blanks after it are skipped.
static LPSTR SkipProgramName(LPSTR line) {
  if (*line == '"') {
    ++line;
    while (*line && *line != '"') ++line;
    if (*line == '"') ++line;
  } else {
    while (*line && *line != ' ' && *line != '\t') ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

// The loader calls the entry with the stack aligned to 4 bytes only on 32-bit Windows; the code
// behind it is compiled for 16, so the entry realigns once for everything it calls. The entry
// seeds the stack protector's guard first, so it carries no canary of its own.
__attribute__((noreturn, force_align_arg_pointer, no_stack_protector)) void SetupProcessEntry(void) {
  SeedStackGuard();
  STARTUPINFOW startup;
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
  int result = WinMain(GetModuleHandleW(NULL), NULL, SkipProgramName(GetCommandLineA()), show);
  ExitProcess((UINT)result);
}
