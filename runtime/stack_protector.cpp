/// \file
/// The stack protector for an image without a C runtime: the guard that code compiled with
/// -fstack-protector-strong copies below its local arrays and compares on return, the routine
/// it calls when the copy has changed, and SeedStackGuard, which gives the guard a random value
/// before any protected function runs.
#include <windows.h>
#include <ntsecapi.h>

#include "runtime/process_entry.h"

extern "C" {
// Zero-initialised, so that it takes no room in the file (.bss); set before any protected
// function runs.
UINT_PTR __stack_chk_guard;
__attribute__((noreturn)) void __stack_chk_fail(void);
}

// The stack is not to be trusted here: no handler may run and nothing may return, so the
// process ends at once, with the status the platform's own check reports.
void __stack_chk_fail(void) {
  TerminateProcess(GetCurrentProcess(), (UINT)STATUS_STACK_BUFFER_OVERRUN);
  for (;;) {
  }
}

// Itself unprotected: the guard changes while it runs.
__attribute__((no_stack_protector)) void SeedStackGuard(void) {
  UINT_PTR seed = 0;
  // Where the system's random source fails, the stack's and the image's addresses (both
  // random under ASLR) still make the guard differ from run to run.
  if (!RtlGenRandom(&seed, sizeof seed)) seed = ((UINT_PTR)&seed * 0x9e3779b1u) ^ (UINT_PTR)&__stack_chk_guard;
  // The lowest byte is zero (a string copy cannot write a canary that still matches), and the
  // guard is never zero as a whole.
  __stack_chk_guard = (seed & ~(UINT_PTR)0xff) | (UINT_PTR)0x100;
}
