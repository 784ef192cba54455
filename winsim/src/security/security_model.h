/// \file
/// Security descriptors inside winsim: SIDs as strings ("S-1-5-32-544"), the SDDL text form
/// with the aliases sddl.h lists, and the documented self-relative binary form.
#pragma once

#include "../world/world.h"

namespace winsim {

struct Ace {
  std::string type;   // "A" allowed, "D" denied, "OA" allowed for an object, "XA" allowed on a condition
  std::string flags;  // in the order OI, CI, NP, IO, ID
  DWORD mask = 0;
  std::string sid;    // "S-1-..."
  std::string object_guid, inherit_object_guid;  // "OA": GUIDs as text, "" when absent
  std::string condition;  // "XA": its conditional expression as written, parentheses included
};

struct Descriptor {
  std::string owner;    // "S-1-...", "" when the descriptor names none
  bool has_dacl = false;
  std::string control;  // "P", "AI", "AR" in that order
  std::vector<Ace> aces;
};

// "SY", "BA", ... or "S-1-5-21-1-2-3-1001" as "S-1-..."; "" when neither.
std::string SidFromText(const std::string &text);
// A SID's SDDL spelling: its alias when it has one, else "S-1-...".
std::string SidText(const std::string &sid);
bool HasFlag(const std::string &flags, const char *flag);
// An entry's flags as the header's bits (OBJECT_INHERIT_ACE, ...) and back as SDDL text.
BYTE AceFlagBits(const std::string &flags);
std::string AceFlagText(BYTE bits);

// SDDL: an optional "O:" part, then an optional "D:" part (nothing else).
bool ParseSddl(const std::string &text, Descriptor *d);
// The "D:" part, rights as hex numbers; RenderSddl puts "O:owner" before it when there is one.
std::string RenderDacl(const Descriptor &d);
std::string RenderSddl(const Descriptor &d);

// The binary forms. A SID string that does not parse gives an empty vector.
std::vector<uint8_t> SidBytes(const std::string &sid);
// The SID at p (trusted to be readable), "" when it is not a valid SID.
std::string SidFromBytes(const uint8_t *p);
std::vector<uint8_t> SelfRelative(const Descriptor &d);
// A descriptor, absolute or self-relative, read back; false when it is not one.
bool ReadDescriptor(const void *p, Descriptor *d);

}  // namespace winsim
