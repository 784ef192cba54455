/// \file
/// SIDs, SDDL text and self-relative descriptors: parsing, rendering and the binary layout the
/// platform documents (header, owner SID, access list with its entries).
#include "security_model.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace winsim {
namespace {

// SidFromText reads this table from alias to SID and SidText from SID to alias, so a SID that has
// an alias is always rendered as the alias: "S-1-5-32-544" is written "BA".
const std::pair<const char *, const char *> kAliases[] = {
    {"SY", "S-1-5-18"}, {"BA", "S-1-5-32-544"}, {"BU", "S-1-5-32-545"},
    {"AU", "S-1-5-11"}, {"WD", "S-1-1-0"},      {"CO", "S-1-3-0"},
};

// Splits s into tokens out of `known`, kept in the order of `known`; false when something
// else is there or a token repeats.
bool TakeFlags(const std::string &s, const std::vector<std::string> &known, std::string *out) {
  // Tokens are matched greedily at each position, first in the order of `known`. For example,
  // "CIOI" with known {"OI","CI",...} takes "CI" at 0 and "OI" at 2, and gives "OICI". "OIOI"
  // fails on the repeat, and an empty `s` gives an empty result and true.
  std::set<std::string> seen;
  for (size_t i = 0; i < s.size();) {
    bool matched = false;
    for (const std::string &k : known) {
      if (s.compare(i, k.size(), k) == 0 && !seen.count(k)) {
        seen.insert(k);
        i += k.size();
        matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
  out->clear();
  for (const std::string &k : known)
    if (seen.count(k)) *out += k;
  return true;
}

// Decimal digits only, leading zeros allowed. The limit is checked after every digit, so with any
// limit up to 0xFFFFFFFFFFFF the product never overflows. For example, "4294967296" against
// 0xFFFFFFFF fails on its last digit.
bool TakeNumber(const std::string &s, uint64_t limit, uint64_t *value) {
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (uint64_t)(c - '0');
    if (v > limit) return false;
  }
  *value = v;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Either one of the named rights, or "0x"/"0X" followed by one to eight hex digits. The size bound
// of 10 keeps the value within a DWORD. A decimal mask is refused.
bool TakeRights(const std::string &s, DWORD *mask) {
  static const std::pair<const char *, DWORD> kNames[] = {
      {"FA", 0x1F01FF},    {"FR", 0x120089},    {"FW", 0x120116},    {"FX", 0x1200A0},
      {"GA", 0x10000000u}, {"GR", 0x80000000u}, {"GW", 0x40000000u}, {"GX", 0x20000000u},
  };
  for (const auto &n : kNames)
    if (s == n.first) return *mask = n.second, true;
  if (s.size() < 3 || s.size() > 10 || (s.compare(0, 2, "0x") != 0 && s.compare(0, 2, "0X") != 0)) return false;
  DWORD value = 0;
  for (size_t i = 2; i < s.size(); ++i) {
    int digit = HexDigit(s[i]);
    if (digit < 0) return false;
    value = value << 4 | (DWORD)digit;
  }
  *mask = value;
  return true;
}

// "S-1-..." at the start of text: its length, 0 when there is none.
size_t SidLength(const std::string &text) {
  // No check of the digits themselves. For example, on "S-1-5-18D:(..." the count stops at 'D' and
  // gives 8, which is how ParseSddl finds the end of an owner SID.
  if (text.compare(0, 2, "S-") != 0) return 0;
  size_t n = 2;
  while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '-')) ++n;
  return n;
}

const size_t kGuidTextSize = 36;  // 8-4-4-4-12 hex digits

// A GUID's text in its binary layout: Data1, Data2 and Data3 little-endian, Data4 as written.
bool GuidBytes(const std::string &text, uint8_t out[16]) {
  // The index steps by two, and on reaching a dash position (8, 13, 18, 23) it steps past the
  // dash. That reads 4+2+2+2+6 = 16 byte pairs. kOrder then reverses the first four bytes and
  // swaps each of the next two pairs.
  if (text.size() != kGuidTextSize) return false;
  uint8_t in_order[16];
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return false;
      ++i;
    }
    int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    in_order[n++] = (uint8_t)(high << 4 | low);
  }
  static const int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) out[i] = in_order[kOrder[i]];
  return true;
}

// The inverse of GuidBytes, always in lower-case hex. A GUID read back from binary therefore need
// not match the text ParseAce kept as written.
std::string GuidText(const uint8_t *p) {
  char text[kGuidTextSize + 1];
  snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", p[3], p[2], p[1],
           p[0], p[5], p[4], p[7], p[6], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
  return text;
}

// Only the first six semicolons split fields. Five semicolons give six fields, and the sixth
// semicolon starts a seventh field that takes the rest, semicolons included.
bool ParseAce(const std::string &body, Ace *ace) {
  // type;flags;rights;object guid;inherit object guid;sid[;(condition)]: the condition, which
  // may hold semicolons itself, is all that follows the sixth field.
  std::vector<std::string> fields;
  std::string field;
  for (char c : body) {
    if (c == ';' && fields.size() < 6) fields.push_back(field), field.clear();
    else field += c;
  }
  fields.push_back(field);
  if (fields.size() < 6) return false;
  ace->type = fields[0];
  bool object = ace->type == "OA", callback = ace->type == "XA";
  // Only allowed, denied, allowed-object and allowed-callback entries are accepted.
  if (ace->type != "A" && ace->type != "D" && !object && !callback) return false;
  if (!TakeFlags(fields[1], {"OI", "CI", "NP", "IO", "ID"}, &ace->flags)) return false;
  if (!TakeRights(fields[2], &ace->mask)) return false;
  uint8_t guid[16];
  // GUID fields must be empty except on an object entry, where each non-empty one must be valid
  // GUID text. The bytes are only a check; the text is stored as given.
  for (int i = 3; i <= 4; ++i)
    if (!fields[i].empty() && (!object || !GuidBytes(fields[i], guid))) return false;
  ace->object_guid = fields[3];
  ace->inherit_object_guid = fields[4];
  ace->sid = SidFromText(fields[5]);
  // A callback entry carries its condition; no other entry has one.
  if (callback != (fields.size() == 7)) return false;
  if (callback) {
    ace->condition = fields[6];
    if (ace->condition.size() < 2 || ace->condition.front() != '(' || ace->condition.back() != ')') return false;
  }
  // SidFromText gives an empty string for an unknown alias or a malformed SID, so a bad trustee
  // fails here, after the condition checks.
  return !ace->sid.empty();
}

// The end of the entry whose "(" is at `open`: its matching ")", a condition's parentheses
// nested inside; npos when it is not closed.
size_t EntryEnd(const std::string &text, size_t open) {
  // Depth counting lets a condition's own parentheses sit inside the entry. For example,
  // "(XA;;FA;;;WD;(a(b)))" ends at its last character.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string::npos;
}

// Little-endian stores into bytes the vector already has; the caller must size it first.
void Put16(std::vector<uint8_t> *out, size_t at, unsigned v) {
  (*out)[at] = (uint8_t)v;
  (*out)[at + 1] = (uint8_t)(v >> 8);
}

void Put32(std::vector<uint8_t> *out, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = (uint8_t)(v >> (8 * i));
}

unsigned Get16(const uint8_t *p) { return p[0] | (unsigned)p[1] << 8; }
DWORD Get32(const uint8_t *p) { return p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }

// The order of this table fixes the text AceFlagText produces. For example, OI|CI|ID gives
// "OICIID" whatever order the SDDL used.
const std::pair<const char *, BYTE> kAceFlags[] = {
    {"OI", OBJECT_INHERIT_ACE}, {"CI", CONTAINER_INHERIT_ACE}, {"NP", NO_PROPAGATE_INHERIT_ACE},
    {"IO", INHERIT_ONLY_ACE},   {"ID", INHERITED_ACE},
};

// ReadDescriptor builds control text in this order, so the bits for P and AI give "PAI".
const std::pair<const char *, WORD> kControl[] = {
    {"P", SE_DACL_PROTECTED}, {"AI", SE_DACL_AUTO_INHERITED}, {"AR", SE_DACL_AUTO_INHERIT_REQ}};

// Each entry's type byte: an object entry's SID follows its flags and GUIDs, a callback
// entry's application data follows its SID.
const std::pair<const char *, BYTE> kAceTypes[] = {
    {"A", ACCESS_ALLOWED_ACE_TYPE},
    {"D", ACCESS_DENIED_ACE_TYPE},
    {"OA", ACCESS_ALLOWED_OBJECT_ACE_TYPE},
    {"XA", ACCESS_ALLOWED_CALLBACK_ACE_TYPE},
};
// A conditional expression's application data begins so; winsim writes no expression behind it
// (the condition is kept only as text) and so reads no callback entry back.
const uint8_t kConditionSignature[4] = {'a', 'r', 't', 'x'};

// ACL layout: revision at 0, total size at 2, entry count at 4, entries from 8. Each entry has
// type, flags, its size at 2 and the mask at 4. An entry smaller than 16 bytes cannot hold the
// 8-byte header plus the smallest SID.
bool ReadAcl(const uint8_t *acl, Descriptor *d) {
  if (acl[0] != ACL_REVISION && acl[0] != ACL_REVISION_DS) return false;
  unsigned count = Get16(acl + 4), size = Get16(acl + 2);
  size_t at = 8;
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t *p = acl + at;
    unsigned ace_size = Get16(p + 2);
    if (at + ace_size > size || ace_size < 16) return false;
    Ace ace;
    for (const auto &t : kAceTypes)
      if (p[0] == t.second && p[0] != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) ace.type = t.first;
    if (ace.type.empty()) return false;
    ace.flags = AceFlagText(p[1]);
    ace.mask = Get32(p + 4);
    size_t sid_at = 8;
    if (p[0] == ACCESS_ALLOWED_OBJECT_ACE_TYPE) {
      DWORD present = Get32(p + 8);
      sid_at = 12;
      for (DWORD bit : {ACE_OBJECT_TYPE_PRESENT, ACE_INHERITED_OBJECT_TYPE_PRESENT}) {
        if (!(present & bit)) continue;
        if (sid_at + 16 > ace_size) return false;
        (bit == ACE_OBJECT_TYPE_PRESENT ? ace.object_guid : ace.inherit_object_guid) = GuidText(p + sid_at);
        sid_at += 16;
      }
      // An object entry has a flags word at 8, then the GUIDs its bits name, then the SID. At
      // least the SID's fixed eight bytes must remain.
      if (sid_at + 8 > ace_size) return false;
    }
    ace.sid = SidFromBytes(p + sid_at);
    // The SID's full length, sub-authorities included, must fit inside the entry's declared size.
    if (ace.sid.empty() || sid_at + GetLengthSid((PSID)(p + sid_at)) > ace_size) return false;
    d->aces.push_back(ace);
    at += ace_size;
  }
  return true;
}

}  // namespace

// An alias is tried first. Otherwise the whole text must be SID characters and convert to bytes.
// The text is returned as written, so "S-1-05-18" stays so and renders with no alias.
std::string SidFromText(const std::string &text) {
  for (const auto &a : kAliases)
    if (text == a.first) return a.second;
  if (SidLength(text) != text.size()) return std::string();
  return SidBytes(text).empty() ? std::string() : text;
}

std::string SidText(const std::string &sid) {
  for (const auto &a : kAliases)
    if (sid == a.second) return a.first;
  return sid;
}

// Only even offsets are compared, so flags are read as two-letter tokens. "OICI" holds "OI" and
// "CI" but not "IC".
bool HasFlag(const std::string &flags, const char *flag) {
  for (size_t i = 0; i + 1 < flags.size(); i += 2)
    if (flags.compare(i, 2, flag) == 0) return true;
  return false;
}

BYTE AceFlagBits(const std::string &flags) {
  BYTE bits = 0;
  for (const auto &f : kAceFlags)
    if (HasFlag(flags, f.first)) bits |= f.second;
  return bits;
}

std::string AceFlagText(BYTE bits) {
  std::string out;
  for (const auto &f : kAceFlags)
    if (bits & f.second) out += f.first;
  return out;
}

// After "O:", an owner without the "S-" prefix is taken as a two-letter alias. For example,
// "O:BAD:(...)" gives owner "BA" and leaves "D:(...)". Empty text, or text with no owner and no
// list, is false.
bool ParseSddl(const std::string &whole, Descriptor *d) {
  std::string text = whole;
  *d = Descriptor();
  if (text.compare(0, 2, "O:") == 0) {
    text = text.substr(2);
    size_t n = SidLength(text);
    if (!n) n = 2;
    d->owner = SidFromText(text.substr(0, n));
    if (d->owner.empty()) return false;
    text = text.substr(n);
  }
  if (text.empty()) return !d->owner.empty();
  if (text.compare(0, 2, "D:") != 0) return false;
  d->has_dacl = true;
  size_t open = text.find('(');
  // The text between "D:" and the first "(" is the control flags. Their order is normalized, so
  // "AIP" is stored as "PAI". A list with no entries is valid.
  if (!TakeFlags(text.substr(2, open == std::string::npos ? std::string::npos : open - 2), {"P", "AI", "AR"}, &d->control))
    return false;
  size_t i = open;
  while (i != std::string::npos && i < text.size()) {
    // Entries must follow each other with nothing between or after them.
    if (text[i] != '(') return false;
    size_t close = EntryEnd(text, i);
    if (close == std::string::npos) return false;
    Ace ace;
    if (!ParseAce(text.substr(i + 1, close - i - 1), &ace)) return false;
    d->aces.push_back(ace);
    i = close + 1;
  }
  return true;
}

// The mask is always written in hex, even when it was parsed from a name: FA becomes "0x1f01ff".
// TakeRights reads that form back, so the text parses again.
std::string RenderDacl(const Descriptor &d) {
  std::string out = "D:" + d.control;
  for (const Ace &ace : d.aces) {
    char mask[16];
    snprintf(mask, sizeof mask, "0x%x", (unsigned)ace.mask);
    out += "(" + ace.type + ";" + ace.flags + ";" + mask + ";" + ace.object_guid + ";" + ace.inherit_object_guid + ";" +
           SidText(ace.sid) + (ace.condition.empty() ? "" : ";" + ace.condition) + ")";
  }
  return out;
}

// With neither owner nor list the result is an empty string.
std::string RenderSddl(const Descriptor &d) {
  return (d.owner.empty() ? std::string() : "O:" + SidText(d.owner)) + (d.has_dacl ? RenderDacl(d) : std::string());
}

// For example, "S-1-5-32-544" splits into S, 1, 5, 32, 544. That gives 16 bytes: revision 1, two
// sub-authorities, the 48-bit authority 5 big-endian in bytes 2 to 7, then 32 and 544
// little-endian at 8 and 12. Any malformed part gives an empty vector.
std::vector<uint8_t> SidBytes(const std::string &sid) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : sid) {
    if (c == '-') parts.push_back(cur), cur.clear();
    else cur += c;
  }
  parts.push_back(cur);
  uint64_t revision = 0, authority = 0;
  if (parts.size() < 3 || parts[0] != "S" || !TakeNumber(parts[1], 1, &revision) || revision != SID_REVISION ||
      !TakeNumber(parts[2], 0xFFFFFFFFFFFFull, &authority) || parts.size() - 3 > SID_MAX_SUB_AUTHORITIES)
    return {};
  std::vector<uint8_t> out(8 + 4 * (parts.size() - 3), 0);
  out[0] = SID_REVISION;
  out[1] = (uint8_t)(parts.size() - 3);
  for (int i = 0; i < 6; ++i) out[2 + i] = (uint8_t)(authority >> (8 * (5 - i)));
  for (size_t i = 3; i < parts.size(); ++i) {
    uint64_t sub = 0;
    if (!TakeNumber(parts[i], 0xFFFFFFFFu, &sub)) return {};
    Put32(&out, 8 + 4 * (i - 3), (DWORD)sub);
  }
  return out;
}

// The inverse of SidBytes: the six authority bytes read big-endian, the sub-authorities
// little-endian, all printed in decimal.
std::string SidFromBytes(const uint8_t *p) {
  if (!p || p[0] != SID_REVISION || p[1] > SID_MAX_SUB_AUTHORITIES) return std::string();
  uint64_t authority = 0;
  for (int i = 0; i < 6; ++i) authority = authority << 8 | p[2 + i];
  std::string out = "S-1-" + std::to_string(authority);
  for (int i = 0; i < p[1]; ++i) out += "-" + std::to_string(Get32(p + 8 + 4 * i));
  return out;
}

// Only the owner offset (at 4) and the DACL offset (at 16) are filled. Group and SACL offsets stay
// zero. The owner SID directly follows the header and the ACL follows it.
std::vector<uint8_t> SelfRelative(const Descriptor &d) {
  std::vector<uint8_t> out(sizeof(SECURITY_DESCRIPTOR_RELATIVE), 0);
  WORD control = SE_SELF_RELATIVE;
  out[0] = SECURITY_DESCRIPTOR_REVISION;
  if (!d.owner.empty()) {
    std::vector<uint8_t> sid = SidBytes(d.owner);
    Put32(&out, 4, (DWORD)out.size());
    out.insert(out.end(), sid.begin(), sid.end());
  }
  if (d.has_dacl) {
    control |= SE_DACL_PRESENT;
    // "P" occurs in no other token, so a plain search tells each one.
    for (const auto &c : kControl)
      if (d.control.find(c.first) != std::string::npos) control |= c.second;
    size_t acl = out.size();
    Put32(&out, 16, (DWORD)acl);
    out.resize(acl + 8, 0);
    out[acl] = ACL_REVISION;
    for (const Ace &ace : d.aces) {
      std::vector<uint8_t> body;  // what follows the header and the mask
      if (ace.type == "OA") {
        // One object entry raises the whole list to the DS revision.
        out[acl] = ACL_REVISION_DS;
        DWORD present = (ace.object_guid.empty() ? 0 : ACE_OBJECT_TYPE_PRESENT) |
                        (ace.inherit_object_guid.empty() ? 0 : ACE_INHERITED_OBJECT_TYPE_PRESENT);
        body.resize(4, 0);
        Put32(&body, 0, present);
        for (const std::string *guid : {&ace.object_guid, &ace.inherit_object_guid}) {
          uint8_t bytes[16];
          // GuidBytes fails on an empty string, so only the GUIDs counted in `present` are
          // written, in the order its bits describe.
          if (GuidBytes(*guid, bytes)) body.insert(body.end(), bytes, bytes + 16);
        }
      }
      std::vector<uint8_t> sid = SidBytes(ace.sid);
      body.insert(body.end(), sid.begin(), sid.end());
      if (ace.type == "XA") body.insert(body.end(), kConditionSignature, kConditionSignature + 4);
      size_t at = out.size();
      out.resize(at + 8 + body.size(), 0);
      for (const auto &t : kAceTypes)
        if (ace.type == t.first) out[at] = t.second;
      out[at + 1] = AceFlagBits(ace.flags);
      Put16(&out, at + 2, (unsigned)(8 + body.size()));
      Put32(&out, at + 4, ace.mask);
      memcpy(out.data() + at + 8, body.data(), body.size());
    }
    // The ACL's size and count are patched once every entry has been appended.
    Put16(&out, acl + 2, (unsigned)(out.size() - acl));
    Put16(&out, acl + 4, (unsigned)d.aces.size());
  }
  // The control word is written last because SE_DACL_PRESENT and the inheritance bits are
  // collected along the way.
  Put16(&out, 2, control);
  return out;
}

bool ReadDescriptor(const void *p, Descriptor *d) {
  *d = Descriptor();
  const uint8_t *b = (const uint8_t *)p;
  if (!b || b[0] != SECURITY_DESCRIPTOR_REVISION) return false;
  WORD control = (WORD)Get16(b + 2);
  const uint8_t *owner = nullptr, *dacl = nullptr;
  // A self-relative descriptor holds offsets, zero meaning absent; an absolute one holds pointers.
  // Group and SACL are not read in either case.
  if (control & SE_SELF_RELATIVE) {
    DWORD o = Get32(b + 4), a = Get32(b + 16);
    owner = o ? b + o : nullptr;
    dacl = a ? b + a : nullptr;
  } else {
    const SECURITY_DESCRIPTOR *sd = (const SECURITY_DESCRIPTOR *)p;
    owner = (const uint8_t *)sd->Owner;
    dacl = (const uint8_t *)sd->Dacl;
  }
  if (owner) {
    d->owner = SidFromBytes(owner);
    if (d->owner.empty()) return false;
  }
  // Without SE_DACL_PRESENT the result has no list, and that still counts as success.
  if (!(control & SE_DACL_PRESENT)) return true;
  d->has_dacl = true;
  for (const auto &c : kControl)
    if (control & c.second) d->control += c.first;
  // A present but null list grants everyone everything; winsim's model has no such list.
  return dacl && ReadAcl(dacl, d);
}

}  // namespace winsim
