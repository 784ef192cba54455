/// \file
/// What the Windows images without a C runtime (the installer, the uninstaller, the pack's
/// programs) share at their entry point: the shape of the entry and the stack protector's seed.
#pragma once
#include <windows.h>

// The function the loader starts the image at, in place of a C runtime start-up; it ends the
// process with ExitProcess and never returns. The loader calls it with the stack aligned to 4
// bytes only on 32-bit Windows, while the code behind it is compiled for 16, so the entry
// realigns once for everything it calls. It seeds the stack protector's guard as its first act,
// so it carries no canary of its own.
#define PROCESS_ENTRY extern "C" __attribute__((noreturn, force_align_arg_pointer, no_stack_protector)) void __cdecl

// A random value for the stack protector's guard: the entry calls it first, before any
// protected function runs (runtime/stack_protector.cpp).
void SeedStackGuard(void);
