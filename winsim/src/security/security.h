/// \file
/// security/: SIDs, security descriptors, the process token and the owner and access list of
/// every file and folder, kept by host path and identity. It includes only world/.
#pragma once

#include "security_model.h"

#include <set>

namespace winsim {

// --- Objects (object_security.cpp) ---------------------------------------------------------
// The owner and access list of every file and folder: what was given, what a new object got
// by default, and what the ones made around the platform's calls inherit from their parent.

// The identity of the file or folder at a host path, "dev:inode" ("" when there is none);
// `follow`: the object a link leads to, else the link itself.
std::string ObjectKey(const std::string &host, bool follow);
// Its owner and access list as the platform would answer them.
Descriptor ObjectSecurity(const std::string &host, bool follow);
// What a file or folder the platform has just made at `host` gets: the creator's descriptor
// (null: none) with what it inherits, and the token's default owner unless the descriptor names one.
void SecureNewObject(const std::string &host, const Descriptor *given);
// Replaces the owner (when `d` names one) and the list (when it has one) of the object.
void SetObjectSecurity(const std::string &key, const Descriptor &d, bool owner, bool dacl);
// Forgets what was recorded for an object whose last name is going.
void ForgetObject(const std::string &key);

// --- The process token (token.cpp) --------------------------------------------------------
// Its user (what the test set) and the token handles OpenProcessToken gave out (handle ->
// access). A new world has the default user and no token open.
struct Tokens {
  std::string user;
  std::map<uintptr_t, DWORD> open;
};
Tokens &TheTokens();
// Its user, and the owner it gives new objects.
std::string TokenUserSid();
std::string DefaultOwnerSid();
// Closes a token handle (false when h is none).
bool CloseToken(HANDLE h);

// --- SIDs (security_sid.cpp) ----------------------------------------------------------------
// Whether the token counts as a member of BUILTIN\Administrators, and the SIDs
// AllocateAndInitializeSid handed out and FreeSid has not taken back.
struct SidState {
  bool is_admin = true;
  std::set<void *> live;
};
SidState &TheSids();
bool TokenIsAdministrator();
void ResetSecurity();

// --- Descriptors (security_descriptor.cpp) -------------------------------------------------
// Descriptors ConvertStringSecurityDescriptorToSecurityDescriptorW handed out and LocalFree has
// not taken back, with their sizes.
std::map<void *, size_t> &LiveDescriptors();
void ResetDescriptors();

}  // namespace winsim
