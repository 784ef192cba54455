// Test helpers over the platform calls; the only place that knows which platform it is on.
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <shellapi.h>
#else
#include <winsim_test.h>
#endif

namespace testing_support {

namespace {
// Joins the FILETIME halves into one count of 100-nanosecond intervals, with the high part shifted
// up 32 bits.
uint64_t ToU64(const FILETIME &ft) { return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime; }

// RegDeleteKeyW refuses a key that has subkeys, so the tree goes from its leaves up.
void DeleteKeyTree(HKEY parent, const std::vector<WCHAR> &name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, name.data(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  WCHAR child[256];
  DWORD chars = 256;
  // Index 0 is enumerated every time because each deletion shifts the remaining subkeys down.
  // chars is reset before each call because RegEnumKeyExW overwrites it with the name's length.
  while (RegEnumKeyExW(key, 0, child, &chars, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    // chars excludes the terminator, so chars + 1 copies the name together with its NUL.
    std::vector<WCHAR> sub(child, child + chars + 1);
    DeleteKeyTree(key, sub);
    chars = 256;
  }
  RegCloseKey(key);
  RegDeleteKeyW(parent, name.data());
}
}  // namespace

#ifdef _WIN32
std::vector<WCHAR> W(const std::string &utf8) {
  // With -1 as the length, n includes the terminator. If the conversion fails, n is 0 and the
  // result is a single zero WCHAR, which is an empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::vector<WCHAR> out(n > 0 ? n : 1);
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
  return out;
}

std::string U8(LPCWSTR text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  // n counts the trailing NUL, which the resize drops. A failed conversion yields an empty string.
  out.resize(n > 0 ? n - 1 : 0);
  return out;
}

bool UnderWine() { return WineMajor() > 0; }

int WineMajor() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  typedef const char *(__cdecl * Version)(void);
  Version version = ntdll ? (Version)(void (*)(void))GetProcAddress(ntdll, "wine_get_version") : nullptr;
  const char *text = version ? version() : nullptr;
  // atoi stops at the first dot, so "8.0" yields 8. When the export is absent, text is null and
  // the result is 0.
  return text ? atoi(text) : 0;
}

std::string NewTestFolder() {
  static unsigned counter = 0;
  WCHAR temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  char name[64];
  // The process id and a per-process counter keep apart the folders of parallel runs and of
  // successive tests in one run.
  snprintf(name, sizeof name, "tevorlyn-test-%lu-%u\\", (unsigned long)GetCurrentProcessId(), ++counter);
  std::string folder = U8(temp) + name;
  // Leftovers of an earlier run are removed with the shell's recursive delete.
  std::vector<WCHAR> from = W(folder.substr(0, folder.size() - 1));
  from.push_back(0);
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.data();
  op.fFlags = FOF_NO_UI;
  SHFileOperationW(&op);
  CreateDirectoryW(W(folder).data(), nullptr);
  return folder;
}
#else
std::vector<WCHAR> W(const std::string &utf8) { return winsim::Wide(utf8); }
std::string U8(LPCWSTR text) { return winsim::Utf8(text); }

bool UnderWine() { return false; }
int WineMajor() { return 0; }

std::string NewTestFolder() {
  // Resetting winsim empties its whole world, so the same fixed folder starts empty on every call.
  winsim::Reset();
  CreateDirectoryW(L"C:\\work", nullptr);
  return "C:\\work\\";
}
#endif

TestKey::TestKey() {
#ifdef _WIN32
  unsigned long process = GetCurrentProcessId();  // runs side by side share the user's hive
#else
  unsigned long process = 0;
  winsim::Reset();
#endif
  static unsigned counter = 0;
  char name[96];
  // The counter gives each TestKey in a process its own subkey. Natively the process part is
  // always 0, since each reset clears the registry anyway.
  snprintf(name, sizeof name, "Software\\Tevorlyn Tests\\%lu-%u", process, ++counter);
  path_ = name;
  // A key left by a crashed run is deleted before the create, so no stale values or subkeys carry
  // into the test.
  DeleteKeyTree(HKEY_CURRENT_USER, W(path_));  // a leftover of an earlier run
  RegCreateKeyExW(HKEY_CURRENT_USER, W(path_).data(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                  &key_, nullptr);
}

TestKey::~TestKey() {
  if (key_) RegCloseKey(key_);
  DeleteKeyTree(HKEY_CURRENT_USER, W(path_));
  // The shared parent goes too once no other run holds a key below it.
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tevorlyn Tests");
}

namespace {
const WORD kTestDialogId = 4001;

// An extended dialog template, laid out as the resource compiler lays it out.
std::vector<uint8_t> TestDialogTemplate() {
  std::vector<uint8_t> b;
  auto word = [&b](DWORD v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  };
  auto dword = [&word](DWORD v) {
    word(v & 0xffff);
    word(v >> 16);
  };
  // 1 and 0xFFFF are the version and signature fields that make this an extended (DLGTEMPLATEEX)
  // template.
  word(1);
  word(0xFFFF);
  dword(0);  // help id
  dword(0);  // extended style
  dword(WS_POPUP);
  word(1);  // one control
  for (int i = 0; i < 4; ++i) word(0);  // position and size
  word(0);  // no menu
  word(0);  // the predefined dialog class
  word(0);  // no title
  while (b.size() % 4) b.push_back(0);
  // Each control item must begin on a DWORD boundary, so the buffer is padded after the dialog's
  // variable-length fields.
  dword(0);  // help id
  dword(0);  // extended style
  dword(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
  for (int i = 0; i < 4; ++i) word(0);
  dword(1);  // id
  // 0xFFFF followed by a number names a predefined window class by ordinal instead of by string.
  word(0xFFFF);
  word(0x80);  // the button class
  word(0);     // no title
  word(0);     // no creation data
  return b;
}
}  // namespace

// Natively the template is registered as a resource so that Make can create the dialog by id. On
// Windows, Make passes the template from memory instead.
TestDialogs::TestDialogs() {
#ifndef _WIN32
  winsim::Reset();
  std::vector<uint8_t> bytes = TestDialogTemplate();
  winsim::SetResource(RT_DIALOG, kTestDialogId, bytes.data(), bytes.size());
#endif
}

HWND TestDialogs::Make(DLGPROC proc) {
#ifdef _WIN32
  std::vector<uint8_t> bytes = TestDialogTemplate();
  HWND made = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), (LPCDLGTEMPLATEW)bytes.data(), nullptr, proc, 0);
#else
  HWND made = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kTestDialogId), nullptr, proc, 0);
#endif
  made_.push_back(made);
  return made;
}

TestDialogs::~TestDialogs() {
  for (HWND h : made_) {
    // IsWindow skips any dialog that its own procedure or the test has already destroyed.
    if (IsWindow(h)) DestroyWindow(h);
  }
  MSG msg;
  // This drains whatever the destroyed windows left in the thread's queue, so the next test starts
  // with an empty queue.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

bool ReadBytes(const std::string &path, std::vector<uint8_t> *bytes) {
  bytes->clear();
  HANDLE h = CreateFileW(W(path).data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  uint8_t buf[65536];
  DWORD got = 0;
  // The loop stops when ReadFile fails or reports zero bytes at end of file. ok keeps that last
  // result, so a mid-file failure returns false with the bytes read so far.
  bool ok = true;
  while ((ok = ReadFile(h, buf, sizeof buf, &got, nullptr)) && got) bytes->insert(bytes->end(), buf, buf + got);
  CloseHandle(h);
  return ok;
}

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  HANDLE h = CreateFileW(W(path).data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  // An empty vector only creates or truncates the file. Otherwise every byte must be written for
  // success.
  bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size());
  CloseHandle(h);
  return ok;
}

bool Exists(const std::string &path) { return GetFileAttributesW(W(path).data()) != INVALID_FILE_ATTRIBUTES; }

bool Times(const std::string &path, FileTimes *times) {
  HANDLE h = CreateFileW(W(path).data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME c, a, w;
  bool ok = GetFileTime(h, &c, &a, &w);
  CloseHandle(h);
  *times = FileTimes{ToU64(c), ToU64(a), ToU64(w)};
  return ok;
}

uint64_t Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return ToU64(ft);
}

std::vector<uint8_t> LoadFile(const char *host_path) {
  std::vector<uint8_t> out;
  FILE *f = fopen(host_path, "rb");
  if (!f) return out;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

}  // namespace testing_support
