/// \file
/// Reading security descriptors and their parts as the platform lays them out:
/// GetSecurityDescriptorOwner/Dacl/Control, GetAce, EqualSid, GetLengthSid, IsValidSid.
#include "../world/world.h"

#include <cstddef>
#include <cstring>

namespace {

// Finds the owner or the access list in either layout. An absolute descriptor holds a pointer,
// passed in as `absolute`. A self-relative one holds a 32-bit offset from its own start at
// `relative_at`, and 0 there means the part is absent. For example, an offset of 20 gives
// descriptor+20.
const BYTE *Part(PSECURITY_DESCRIPTOR descriptor, size_t relative_at, PVOID absolute) {
  const SECURITY_DESCRIPTOR_RELATIVE *sd = (const SECURITY_DESCRIPTOR_RELATIVE *)descriptor;
  // Revision and Control sit at the same place in both layouts, so reading Control through the
  // relative struct also works for an absolute descriptor.
  if (!(sd->Control & SE_SELF_RELATIVE)) return (const BYTE *)absolute;
  DWORD offset;
  // memcpy reads the offset without assuming the buffer is aligned for a DWORD.
  memcpy(&offset, (const BYTE *)descriptor + relative_at, sizeof offset);
  return offset ? (const BYTE *)descriptor + offset : nullptr;
}

// The shared entry check of the owner and list getters: a null descriptor or a first byte other
// than the revision fails with its own last error.
bool Readable(PSECURITY_DESCRIPTOR descriptor) {
  if (!descriptor) return SetLastError(ERROR_INVALID_SECURITY_DESCR), false;
  if (((const BYTE *)descriptor)[0] != SECURITY_DESCRIPTOR_REVISION) return SetLastError(ERROR_UNKNOWN_REVISION), false;
  return true;
}

}  // namespace

extern "C" BOOL WINAPI GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID *owner,
                                                  LPBOOL owner_defaulted) {
  if (!Readable(descriptor)) return FALSE;
  if (!owner || !owner_defaulted) return SetLastError(ERROR_NOACCESS), FALSE;
  // sd->Owner is read as the absolute field in both layouts, but Part uses it only when
  // SE_SELF_RELATIVE is clear.
  const SECURITY_DESCRIPTOR *sd = (const SECURITY_DESCRIPTOR *)descriptor;
  *owner = (PSID)Part(descriptor, offsetof(SECURITY_DESCRIPTOR_RELATIVE, Owner), sd->Owner);
  *owner_defaulted = (sd->Control & SE_OWNER_DEFAULTED) != 0;
  return TRUE;
}

extern "C" BOOL WINAPI GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL dacl_present, PACL *dacl,
                                                 LPBOOL dacl_defaulted) {
  if (!Readable(descriptor)) return FALSE;
  if (!dacl_present || !dacl || !dacl_defaulted) return SetLastError(ERROR_NOACCESS), FALSE;
  const SECURITY_DESCRIPTOR *sd = (const SECURITY_DESCRIPTOR *)descriptor;
  *dacl_present = (sd->Control & SE_DACL_PRESENT) != 0;
  // Without a list the other two answers mean nothing; they are cleared.
  *dacl = *dacl_present ? (PACL)Part(descriptor, offsetof(SECURITY_DESCRIPTOR_RELATIVE, Dacl), sd->Dacl) : nullptr;
  *dacl_defaulted = *dacl_present && (sd->Control & SE_DACL_DEFAULTED) != 0;
  return TRUE;
}

extern "C" BOOL WINAPI GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR descriptor,
                                                    PSECURITY_DESCRIPTOR_CONTROL control, LPDWORD revision) {
  // A null descriptor fails with ERROR_NOACCESS. The revision byte is reported here rather than
  // checked.
  if (!descriptor || !control || !revision) return SetLastError(ERROR_NOACCESS), FALSE;
  const SECURITY_DESCRIPTOR_RELATIVE *sd = (const SECURITY_DESCRIPTOR_RELATIVE *)descriptor;
  *revision = sd->Revision;
  *control = sd->Control;
  return TRUE;
}

extern "C" BOOL WINAPI GetAce(PACL acl, DWORD index, LPVOID *ace) {
  // The walk reaches entry `index` by adding each earlier entry's AceSize to a cursor that starts
  // just past the 8-byte ACL header. For example, entries of 36 and 28 bytes put index 2 at
  // acl+72.
  if (!acl || !ace || index >= acl->AceCount) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  BYTE *p = (BYTE *)acl + sizeof(ACL);
  for (DWORD i = 0; i < index; ++i) p += ((ACE_HEADER *)p)->AceSize;
  *ace = p;
  return TRUE;
}

extern "C" BOOL WINAPI IsValidSid(PSID sid) {
  const SID *s = (const SID *)sid;
  // Revision must be 1 and the sub-authority count at most SID_MAX_SUB_AUTHORITIES.
  return s && s->Revision == SID_REVISION && s->SubAuthorityCount <= SID_MAX_SUB_AUTHORITIES;
}

extern "C" DWORD WINAPI GetLengthSid(PSID sid) {
  // The 8-byte head (revision, count, 6-byte authority) plus 4 bytes per sub-authority. For
  // example, S-1-5-32-544 has 2 and takes 16 bytes.
  return (DWORD)(offsetof(SID, SubAuthority) + sizeof(DWORD) * ((const SID *)sid)->SubAuthorityCount);
}

extern "C" BOOL WINAPI EqualSid(PSID sid1, PSID sid2) {
  // Lengths are compared before memcmp, and the && means memcmp runs only when both lengths are
  // equal, so it never reads past the shorter SID.
  if (!IsValidSid(sid1) || !IsValidSid(sid2)) return SetLastError(ERROR_INVALID_SID), FALSE;
  // Unequal SIDs are an answer, not a failure: the last error says success.
  bool same = GetLengthSid(sid1) == GetLengthSid(sid2) && memcmp(sid1, sid2, GetLengthSid(sid1)) == 0;
  SetLastError(ERROR_SUCCESS);
  return same;
}
