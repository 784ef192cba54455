/// \file
/// SIDs and the token membership test: AllocateAndInitializeSid, FreeSid and
/// CheckTokenMembership, which answers for BUILTIN\Administrators what the test configured.
#include "security.h"

#include <cstdlib>

namespace winsim {
namespace {

// The documented SID layout: revision, count, 48-bit authority, then the sub-authorities.
struct Sid {
  BYTE revision;
  BYTE count;
  SID_IDENTIFIER_AUTHORITY authority;
  DWORD sub[8];
};

bool IsAdministrators(const Sid *sid) {
  static const BYTE kNt[6] = SECURITY_NT_AUTHORITY;
  return sid->count == 2 && memcmp(sid->authority.Value, kNt, 6) == 0 &&
         sid->sub[0] == SECURITY_BUILTIN_DOMAIN_RID && sid->sub[1] == DOMAIN_ALIAS_RID_ADMINS;
}

}  // namespace

SidState &TheSids() {
  static SidState sids;
  return sids;
}

void ResetSecurity() {
  // SIDs a previous test leaked stay leaked (LeakSanitizer reports them); only forget them.
  TheSids() = SidState();
}

bool TokenIsAdministrator() { return TheSids().is_admin; }

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0,
                                                DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5,
                                                DWORD sub6, DWORD sub7, PSID *sid) {
  if (Injected("AllocateAndInitializeSid", nullptr)) return FALSE;
  if (!authority || !sid || count == 0 || count > 8) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Sid *s = (Sid *)calloc(1, sizeof(Sid));
  if (!s) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), FALSE;
  s->revision = 1;
  s->count = count;
  s->authority = *authority;
  const DWORD subs[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
  for (BYTE i = 0; i < count; ++i) s->sub[i] = subs[i];
  TheSids().live.insert(s);
  *sid = s;
  return TRUE;
}

extern "C" BOOL WINAPI CheckTokenMembership(HANDLE token, PSID sid, PBOOL is_member) {
  if (Injected("CheckTokenMembership", nullptr)) return FALSE;
  // Only the caller's own token (null) is modelled.
  if (token) return SetLastError(ERROR_NO_TOKEN), FALSE;
  if (!is_member) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (!TheSids().live.count(sid)) return SetLastError(ERROR_INVALID_SID), FALSE;
  *is_member = IsAdministrators((const Sid *)sid) && TheSids().is_admin;
  return TRUE;
}

extern "C" PVOID WINAPI FreeSid(PSID sid) {
  auto it = TheSids().live.find(sid);
  // The platform returns null on success and the SID itself on failure.
  if (it == TheSids().live.end()) return sid;
  TheSids().live.erase(it);
  free(sid);
  return nullptr;
}
