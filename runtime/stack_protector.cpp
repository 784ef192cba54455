/// \file
/// The stack protector for an image without a C runtime: the guard that code compiled with
/// -fstack-protector-strong copies below its local arrays and compares on return, the routine
/// it calls when the copy has changed, and SeedStackGuard, which gives the guard a random value
/// before any protected function runs.
#include <windows.h>
#include <cpuid.h>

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

// One step of the mix: the multiplication by an odd constant and the shift both keep every
// bit of what came before, so no source can cancel what another brought.
static inline UINT_PTR Stir(UINT_PTR state, UINT_PTR value) {
  state = (state ^ value) * (UINT_PTR)0x9e3779b97f4a7c15ull;
  return state ^ (state >> (4 * sizeof state));
}

// Itself unprotected: the guard changes while it runs.
//
// No import of its own: the system's random functions (RtlGenRandom, the CryptoAPI) are ADVAPI32
// exports forwarded to DLLs that are not KnownDLLs, which the loader would look for in the
// program's folder, a Downloads folder, while it binds the imports, before this entry could
// restrict the search. The guard only has to be unknown to whoever crafts the data that
// overflows a buffer; it is no key. So: the processor's random source where CPUID offers it
// (enough alone), and on every processor the time-stamp counter at this instant and the
// stack's, heap's and image's addresses, which ASLR draws anew (the image's at each boot).
// GetProcessHeap is in KERNEL32, which every image imports anyway.
__attribute__((no_stack_protector)) void SeedStackGuard(void) {
  UINT_PTR seed = 0;
  unsigned int eax, ebx, ecx, edx;
  __cpuid(1, eax, ebx, ecx, edx);
  if (ecx & bit_RDRND) {
    unsigned char drawn;
    UINT_PTR hardware;
    // A draw that fails (CF clear) leaves the other sources to it.
    __asm__ volatile("rdrand %0\n\tsetc %1" : "=r"(hardware), "=qm"(drawn) : : "cc");
    if (drawn) seed = hardware;
  }
  seed = Stir(seed, (UINT_PTR)__builtin_ia32_rdtsc());
  seed = Stir(seed, (UINT_PTR)&seed);
  seed = Stir(seed, (UINT_PTR)GetProcessHeap());
  seed = Stir(seed, (UINT_PTR)&__stack_chk_guard);
  // The lowest byte is zero (a string copy cannot write a canary that still matches), and the
  // guard is never zero as a whole.
  __stack_chk_guard = (seed & ~(UINT_PTR)0xff) | (UINT_PTR)0x100;
}
