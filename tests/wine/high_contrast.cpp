/// \file
/// The high-contrast helper of the Wine scenarios: a 32-bit console program (test-only) for
/// what a person under a high-contrast theme has, as far as Wine lets it be set.
///
///   wine_high_contrast.exe held          tries SPI_SETHIGHCONTRAST with HCF_HIGHCONTRASTON
///                                        and prints "held: 1" when SPI_GETHIGHCONTRAST then
///                                        answers it, else "held: 0" (Wine 8 and 10 refuse it)
///   wine_high_contrast.exe run INSTALLER the stand-in where Wine cannot hold the switch: sets a
///                                        high-contrast theme's colours (window and buttons
///                                        black, their text white) and runs the installer's own
///                                        code, resources and manifest in this process, with its
///                                        import of SystemParametersInfoW answering
///                                        SPI_GETHIGHCONTRAST with HCF_HIGHCONTRASTON and passing
///                                        every other action on
///
/// "run" maps the unchanged executable as an image, relocates it and binds its imports itself (one of them to the
/// stand-in), makes it the process's main module, so that its resources and GetModuleHandleW
/// (NULL) are its own, activates its manifest and enters it at its entry point, which ends the
/// process. The colours are set in this process: Wine keeps system colours per process. Another process's memory cannot be patched here: where i386 code runs under
/// qemu-user, Wine's cross-process memory calls do not reach the emulated program's memory.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

typedef BOOL(WINAPI *SystemParametersInfoProc)(UINT, UINT, PVOID, UINT);
SystemParametersInfoProc g_original = nullptr;

int Fail(const char *why) {
  printf("error: %s (%lu)\n", why, GetLastError());
  return 1;
}

int Held() {
  HIGHCONTRASTW on = {sizeof on, HCF_HIGHCONTRASTON, nullptr};
  SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, SPIF_SENDCHANGE);
  HIGHCONTRASTW now = {sizeof now, 0, nullptr};
  BOOL answered = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof now, &now, 0);
  printf("held: %d\n", answered && (now.dwFlags & HCF_HIGHCONTRASTON) ? 1 : 0);
  return 0;
}

bool SetThemeColours() {
  const INT elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)};
  return SetSysColors(4, elements, colours) != 0;
}

BOOL WINAPI HighContrastOn(UINT action, UINT uparam, PVOID param, UINT ini) {
  if (action != SPI_GETHIGHCONTRAST || !param) return g_original(action, uparam, param, ini);
  HIGHCONTRASTW *contrast = (HIGHCONTRASTW *)param;
  contrast->dwFlags = HCF_HIGHCONTRASTON;
  contrast->lpszDefaultScheme = nullptr;
  return TRUE;
}

// The image's base relocations, unless the loader made them: an image mapped as data-like
// (DONT_RESOLVE_DLL_REFERENCES) away from its preferred base is left as linked by Wine.
bool Relocate(uint8_t *base) {
  IMAGE_NT_HEADERS32 *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
  DWORD preferred = nt->OptionalHeader.ImageBase, size = nt->OptionalHeader.SizeOfImage;
  DWORD delta = (DWORD)(uintptr_t)base - preferred;
  IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
  uint8_t *at = base + dir.VirtualAddress, *end = at + dir.Size;
  bool checked = false;
  while (delta && at < end) {
    IMAGE_BASE_RELOCATION *block = (IMAGE_BASE_RELOCATION *)at;
    if (block->SizeOfBlock < sizeof *block) return false;
    WORD *entries = (WORD *)(block + 1);
    size_t count = (block->SizeOfBlock - sizeof *block) / sizeof(WORD);
    for (size_t i = 0; i < count; ++i) {
      if (entries[i] >> 12 != IMAGE_REL_BASED_HIGHLOW) continue;
      DWORD *slot = (DWORD *)(base + block->VirtualAddress + (entries[i] & 0xFFF));
      // The first address tells whether the loader relocated: it still points into the
      // preferred range only if nobody did.
      if (!checked && (*slot - preferred >= size)) return true;
      checked = true;
      DWORD old;
      if (!VirtualProtect(slot, 4, PAGE_READWRITE, &old)) return false;
      *slot += delta;
      VirtualProtect(slot, 4, old, &old);
    }
    at += block->SizeOfBlock;
  }
  return true;
}

// Every import of the image bound by name (or ordinal), SystemParametersInfoW to the stand-in.
bool BindImports(uint8_t *base) {
  IMAGE_NT_HEADERS32 *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
  IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (IMAGE_IMPORT_DESCRIPTOR *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress); d->Name; ++d) {
    HMODULE dll = LoadLibraryA((const char *)(base + d->Name));
    if (!dll) return false;
    DWORD *names = (DWORD *)(base + d->OriginalFirstThunk), *slots = (DWORD *)(base + d->FirstThunk);
    for (size_t i = 0; names[i]; ++i) {
      FARPROC proc;
      if (names[i] & IMAGE_ORDINAL_FLAG32) {
        proc = GetProcAddress(dll, MAKEINTRESOURCEA(names[i] & 0xFFFF));
      } else {
        const char *name = (const char *)(base + names[i] + 2);
        proc = GetProcAddress(dll, name);
        if (proc && strcmp(name, "SystemParametersInfoW") == 0) {
          g_original = (SystemParametersInfoProc)(void *)proc;
          proc = (FARPROC)(void *)HighContrastOn;
        }
      }
      if (!proc) return false;
      DWORD old;
      if (!VirtualProtect(&slots[i], 4, PAGE_READWRITE, &old)) return false;
      slots[i] = (DWORD)(uintptr_t)proc;
      VirtualProtect(&slots[i], 4, old, &old);
    }
  }
  return g_original != nullptr;
}

int Run(const wchar_t *installer) {
  if (!SetThemeColours()) return Fail("SetSysColors");
  HMODULE module = LoadLibraryExW(installer, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!module) return Fail("LoadLibraryExW");
  uint8_t *base = (uint8_t *)module;
  if (!Relocate(base)) return Fail("relocating");
  if (!BindImports(base)) return Fail("binding the imports");
  // The process environment block's image base (offset 8 of the 32-bit block, which the thread
  // block at fs:0 names at offset 0x30) is what GetModuleHandleW(NULL) answers.
  uint8_t *peb = nullptr;
  __asm__("movl %%fs:0x30, %0" : "=r"(peb));
  *(void **)(peb + 8) = base;
  ACTCTXW context = {};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.hModule = module;
  context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
  HANDLE activation = CreateActCtxW(&context);
  ULONG_PTR cookie = 0;
  if (activation == INVALID_HANDLE_VALUE || !ActivateActCtx(activation, &cookie)) return Fail("the manifest");
  IMAGE_NT_HEADERS32 *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
  typedef void(WINAPI * Entry)(void);
  ((Entry)(base + nt->OptionalHeader.AddressOfEntryPoint))();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc == 2 && lstrcmpW(argv[1], L"held") == 0) return Held();
  if (argc == 3 && lstrcmpW(argv[1], L"run") == 0) return Run(argv[2]);
  printf("usage: wine_high_contrast held|run INSTALLER\n");
  return 2;
}
