/// \file
/// The owner and access list of every file and folder: what was given, what a new object got
/// by default, and what the ones made around the platform's calls inherit from their parent.
#pragma once

#include "security_model.h"

namespace winsim {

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

// The process token's answers (token.cpp): its user, and the owner it gives new objects.
std::string TokenUserSid();
std::string DefaultOwnerSid();

}  // namespace winsim
