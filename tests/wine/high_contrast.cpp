/// \file
/// The high-contrast helper of the Wine scenarios: a 32-bit console program (test-only) that
/// sets what a person under a high-contrast theme has, as far as Wine lets it.
///
///   wine_high_contrast.exe held          tries SPI_SETHIGHCONTRAST with HCF_HIGHCONTRASTON
///                                        and prints "held: 1" when SPI_GETHIGHCONTRAST then
///                                        answers it, else "held: 0" (Wine 8 refuses it)
///   wine_high_contrast.exe colours       the theme's colours: window black, window text
///                                        white, buttons black on white text; "colours: set"
///   wine_high_contrast.exe answer        the stand-in where Wine cannot hold the switch: in the
///                                        running installer (found by its frame's title), its
///                                        import of SystemParametersInfoW is pointed at a small
///                                        stub that answers SPI_GETHIGHCONTRAST with
///                                        HCF_HIGHCONTRASTON and passes every other action on;
///                                        "answer: installed"
///
/// "answer" must run in the installer's bitness, hence a 32-bit program: it reads the release's
/// import table through the process's memory and writes 32-bit code.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const wchar_t kFrameTitle[] = L"Tevorlyn App Pack (32-bit)";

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

int Colours() {
  const INT elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_3DFACE};
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)};
  if (!SetSysColors(5, elements, colours)) return Fail("SetSysColors");
  printf("colours: set\n");
  return 0;
}

bool Read(HANDLE process, uintptr_t at, void *out, size_t size) {
  SIZE_T done = 0;
  return ReadProcessMemory(process, (LPCVOID)at, out, size, &done) && done == size;
}

// The address of the installer's import slot for USER32's SystemParametersInfoW, or 0.
uintptr_t ImportSlot(HANDLE process, uintptr_t base) {
  IMAGE_DOS_HEADER dos;
  IMAGE_NT_HEADERS32 nt;
  if (!Read(process, base, &dos, sizeof dos) || !Read(process, base + dos.e_lfanew, &nt, sizeof nt)) return 0;
  IMAGE_DATA_DIRECTORY imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (uintptr_t at = base + imports.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR d;
    if (!Read(process, at, &d, sizeof d) || !d.Name) return 0;
    char dll[16] = {};
    if (!Read(process, base + d.Name, dll, sizeof dll - 1) || lstrcmpiA(dll, "user32.dll") != 0) continue;
    for (DWORD i = 0;; ++i) {
      DWORD name_rva = 0;
      if (!Read(process, base + d.OriginalFirstThunk + i * 4, &name_rva, 4) || !name_rva) return 0;
      if (name_rva & IMAGE_ORDINAL_FLAG32) continue;
      char name[32] = {};
      if (Read(process, base + name_rva + 2, name, sizeof name - 1) && strcmp(name, "SystemParametersInfoW") == 0)
        return base + d.FirstThunk + i * 4;
    }
  }
}

int Answer() {
  HWND frame = nullptr;
  for (int i = 0; i < 600 && !(frame = FindWindowW(nullptr, kFrameTitle)); ++i) Sleep(50);
  if (!frame) return Fail("no installer window");
  DWORD pid = 0;
  GetWindowThreadProcessId(frame, &pid);
  uintptr_t base = (uintptr_t)GetWindowLongW(frame, GWL_HINSTANCE);
  HANDLE process = OpenProcess(PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, pid);
  if (!process) return Fail("OpenProcess");
  uintptr_t slot = ImportSlot(process, base);
  if (!slot) return Fail("no import of SystemParametersInfoW");
  DWORD original = 0;
  if (!Read(process, slot, &original, 4)) return Fail("reading the import slot");

  // stdcall (action, uiParam, pvParam, winIni): SPI_GETHIGHCONTRAST sets dwFlags (offset 4) to
  // HCF_HIGHCONTRASTON and returns TRUE; anything else jumps to the original.
  uint8_t stub[] = {
      0x8B, 0x44, 0x24, 0x04,                    // mov eax, [esp+4]
      0x3D, 0x42, 0x00, 0x00, 0x00,              // cmp eax, SPI_GETHIGHCONTRAST
      0x75, 0x13,                                // jne pass
      0x8B, 0x4C, 0x24, 0x0C,                    // mov ecx, [esp+12]
      0xC7, 0x41, 0x04, 0x01, 0x00, 0x00, 0x00,  // mov dword [ecx+4], HCF_HIGHCONTRASTON
      0xB8, 0x01, 0x00, 0x00, 0x00,              // mov eax, TRUE
      0xC2, 0x10, 0x00,                          // ret 16
      0xFF, 0x25, 0, 0, 0, 0,                    // pass: jmp [original]
      0, 0, 0, 0,                                // original
  };
  const size_t jump_operand = sizeof stub - 8, original_at = sizeof stub - 4;
  uint8_t *remote = (uint8_t *)VirtualAllocEx(process, nullptr, sizeof stub, MEM_COMMIT | MEM_RESERVE,
                                              PAGE_EXECUTE_READWRITE);
  if (!remote) return Fail("VirtualAllocEx");
  DWORD original_address = (DWORD)(uintptr_t)(remote + original_at);
  memcpy(stub + jump_operand, &original_address, 4);
  memcpy(stub + original_at, &original, 4);
  SIZE_T done = 0;
  if (!WriteProcessMemory(process, remote, stub, sizeof stub, &done)) return Fail("writing the stub");
  DWORD old = 0, target = (DWORD)(uintptr_t)remote;
  if (!VirtualProtectEx(process, (LPVOID)slot, 4, PAGE_READWRITE, &old)) return Fail("VirtualProtectEx");
  if (!WriteProcessMemory(process, (LPVOID)slot, &target, 4, &done)) return Fail("writing the import slot");
  VirtualProtectEx(process, (LPVOID)slot, 4, old, &old);
  CloseHandle(process);
  printf("answer: installed\n");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "held") == 0) return Held();
  if (argc == 2 && strcmp(argv[1], "colours") == 0) return Colours();
  if (argc == 2 && strcmp(argv[1], "answer") == 0) return Answer();
  printf("usage: wine_high_contrast held|colours|answer\n");
  return 2;
}
