/// \file
/// GetKernelObjectSecurity and SetKernelObjectSecurity on open files and folders: the owner
/// and access list of the object the handle refers to (a reparse point opened as itself: its own).
#include "../security/security.h"
#include "files.h"

#include <cstring>

namespace {

// The rights a handle holds that include one standard right (GENERIC_READ and GENERIC_WRITE
// both carry READ_CONTROL; GENERIC_ALL carries every one).
bool Holds(DWORD access, DWORD right) {
  if (access & (right | GENERIC_ALL)) return true;
  return right == READ_CONTROL && (access & (GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE));
}

}  // namespace

using namespace winsim;

extern "C" BOOL WINAPI GetKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION parts,
                                               PSECURITY_DESCRIPTOR descriptor, DWORD length, LPDWORD needed) {
  if (Injected("GetKernelObjectSecurity", nullptr)) return FALSE;
  std::string host;
  DWORD access = 0;
  bool as_itself = false;
  if (!HandleTarget(object, &host, &access, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (parts & ~(OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION)) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (!Holds(access, READ_CONTROL)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  if (!needed) return SetLastError(ERROR_NOACCESS), FALSE;
  Descriptor d = ObjectSecurity(host, !as_itself);
  if (!(parts & OWNER_SECURITY_INFORMATION)) d.owner.clear();
  if (!(parts & DACL_SECURITY_INFORMATION)) d.has_dacl = false;
  std::vector<uint8_t> bytes = SelfRelative(d);
  *needed = (DWORD)bytes.size();
  if (!descriptor || length < bytes.size()) return SetLastError(ERROR_INSUFFICIENT_BUFFER), FALSE;
  memcpy(descriptor, bytes.data(), bytes.size());
  return TRUE;
}

extern "C" BOOL WINAPI SetKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION parts,
                                               PSECURITY_DESCRIPTOR descriptor) {
  if (Injected("SetKernelObjectSecurity", nullptr)) return FALSE;
  std::string host;
  DWORD access = 0;
  bool as_itself = false;
  if (!HandleTarget(object, &host, &access, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  Descriptor d;
  if (!ReadDescriptor(descriptor, &d)) return SetLastError(ERROR_INVALID_SECURITY_DESCR), FALSE;
  bool owner = parts & OWNER_SECURITY_INFORMATION, dacl = parts & DACL_SECURITY_INFORMATION;
  // Each part needs its own right on the handle.
  if ((owner && !Holds(access, WRITE_OWNER)) || (dacl && !Holds(access, WRITE_DAC)))
    return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  if ((owner && d.owner.empty()) || (dacl && !d.has_dacl)) return SetLastError(ERROR_INVALID_SECURITY_DESCR), FALSE;
  SetObjectSecurity(ObjectKey(host, !as_itself), d, owner, dacl);
  return TRUE;
}
