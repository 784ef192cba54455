/// \file
/// Test control of security: the Administrators answer, the token's user, what is still held
/// (SIDs, descriptors, token handles), and the owner and access list of files and folders.
#include "../files/files.h"
#include "../security/security.h"

#include <winsim_test.h>

#include <cstdlib>

namespace winsim {

void SetAdministrator(bool is_admin) {
  EnsureReady();
  TheSids().is_admin = is_admin;
}

size_t LiveSids() {
  EnsureReady();
  return TheSids().live.size();
}

size_t LiveSecurityDescriptors() { return LiveDescriptors().size(); }

void SetTokenUser(const std::string &sid) {
  EnsureReady();
  // A SID that does not parse is a mistake of the test.
  if (SidFromText(sid).empty() || sid.compare(0, 2, "S-") != 0) abort();
  TheTokens().user = sid;
}

size_t OpenTokenCount() {
  EnsureReady();
  return TheTokens().open.size();
}

// --- Files and folders ---------------------------------------------------------------------

std::string FolderAccessList(const std::string &path) {
  auto it = TheWorld().access.find(ObjectKey(HostPath(path), false));
  return it == TheWorld().access.end() ? std::string() : it->second;
}

std::string OwnerOf(const std::string &path) {
  auto it = TheWorld().owner.find(ObjectKey(HostPath(path), false));
  return it == TheWorld().owner.end() ? std::string() : SidText(it->second);
}

void SetSecurity(const std::string &path, const std::string &sddl) {
  EnsureReady();
  Descriptor d;
  std::string key = ObjectKey(HostPath(path), false);
  // A fixture that names no object or writes no valid SDDL is a mistake of the test.
  if (key.empty() || !ParseSddl(sddl, &d)) abort();
  SetObjectSecurity(key, d, !d.owner.empty(), d.has_dacl);
}

void SetOwnerAndAccess(const std::string &path, const std::string &owner, const std::string &access) {
  SetSecurity(path, (owner.empty() ? std::string() : "O:" + owner) + access);
}

std::string SecurityOf(const std::string &path) {
  EnsureReady();
  std::string host = HostPath(path);
  if (ObjectKey(host, false).empty()) return std::string();
  return RenderSddl(ObjectSecurity(host, false));
}

}  // namespace winsim
