/// \file
/// The process and its token: GetCurrentProcess, OpenProcessToken and GetTokenInformation
/// (TokenUser, TokenOwner); the token's user is what the test set, its default owner is
/// Administrators for an administrator (as an elevated one has it) and the user otherwise.
#include "security.h"

#include <cstring>

namespace winsim {
namespace {

const char kDefaultUser[] = "S-1-5-21-3623811015-3361044348-30300820-1001";

const HANDLE kCurrentProcess = (HANDLE)(LONG_PTR)-1;

}  // namespace

Tokens &TheTokens() {
  static Tokens tokens;
  World &w = TheWorld();
  // A new world has the default user and no token open.
  if (!w.calls.count("winsim:tokens")) {
    tokens = Tokens{kDefaultUser, {}};
    w.calls["winsim:tokens"] = 0;
  }
  return tokens;
}

std::string TokenUserSid() { return TheTokens().user; }

std::string DefaultOwnerSid() { return TokenIsAdministrator() ? "S-1-5-32-544" : TheTokens().user; }

bool CloseToken(HANDLE h) { return TheTokens().open.erase((uintptr_t)h) == 1; }

}  // namespace winsim

using namespace winsim;

extern "C" HANDLE WINAPI GetCurrentProcess(void) { return kCurrentProcess; }

extern "C" BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
  if (Injected("OpenProcessToken", nullptr)) return FALSE;
  // Only the process itself is modelled, through its pseudo handle.
  if (process != kCurrentProcess) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!token) return SetLastError(ERROR_NOACCESS), FALSE;
  uintptr_t h = NewHandleValue();
  TheTokens().open[h] = access;
  *token = (HANDLE)h;
  return TRUE;
}

extern "C" BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS info_class, LPVOID info,
                                           DWORD length, PDWORD needed) {
  if (Injected("GetTokenInformation", nullptr)) return FALSE;
  auto it = TheTokens().open.find((uintptr_t)token);
  if (it == TheTokens().open.end()) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!(it->second & TOKEN_QUERY)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  if (!needed) return SetLastError(ERROR_NOACCESS), FALSE;
  size_t head = 0;
  std::string sid;
  if (info_class == TokenUser) head = sizeof(TOKEN_USER), sid = TheTokens().user;
  else if (info_class == TokenOwner) head = sizeof(TOKEN_OWNER), sid = DefaultOwnerSid();
  else return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  std::vector<uint8_t> bytes = SidBytes(sid);
  *needed = (DWORD)(head + bytes.size());
  if (!info || length < *needed) return SetLastError(ERROR_INSUFFICIENT_BUFFER), FALSE;
  // The structure, then the SID it points at, in the caller's buffer.
  uint8_t *base = (uint8_t *)info;
  memset(base, 0, head);
  memcpy(base + head, bytes.data(), bytes.size());
  if (info_class == TokenUser) ((TOKEN_USER *)info)->User.Sid = base + head;
  else ((TOKEN_OWNER *)info)->Owner = base + head;
  return TRUE;
}
