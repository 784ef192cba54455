/// \file
/// SIDs, SDDL text and self-relative descriptors: parsing, rendering and the binary layout the
/// platform documents (header, owner SID, access list with its entries).
#include "security_model.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace winsim {
namespace {

// Each alias maps to its SID string. SidFromText maps first to second and SidText maps second to
// first, so a SID in this table always renders as its alias.
const std::pair<const char *, const char *> kAliases[] = {
    {"SY", "S-1-5-18"}, {"BA", "S-1-5-32-544"}, {"BU", "S-1-5-32-545"},
    {"AU", "S-1-5-11"}, {"WD", "S-1-1-0"},      {"CO", "S-1-3-0"},
};

// Splits s into tokens out of `known`, kept in the order of `known`; false when something
// else is there or a token repeats.
bool TakeFlags(const std::string &s, const std::vector<std::string> &known, std::string *out) {
  // Tokens are matched greedily in the order of `known`. For example, "CIOI" matches CI and then
  // OI, and the result is "OICI". "OIOI" fails on the repeat. Empty input gives empty output and
  // true.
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

// Only decimal digits, with no sign. The limit is checked after each digit, and every limit passed
// here is at most 48 bits, so v*10+9 cannot wrap. For example, "256" with limit 255 fails on its
// last digit.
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

bool TakeRights(const std::string &s, DWORD *mask) {
  static const std::pair<const char *, DWORD> kNames[] = {
      {"FA", 0x1F01FF},    {"FR", 0x120089},    {"FW", 0x120116},    {"FX", 0x1200A0},
      {"GA", 0x10000000u}, {"GR", 0x80000000u}, {"GW", 0x40000000u}, {"GX", 0x20000000u},
  };
  for (const auto &n : kNames)
    if (s == n.first) return *mask = n.second, true;
  // Any text other than a name must be "0x" followed by 1 to 8 hex digits, so the value always
  // fits in 32 bits. For example, "0x1f01ff" gives the same mask as "FA".
  if (s.size() < 3 || s.size() > 10 || (s.compare(0, 2, "0x") != 0 && s.compare(0, 2, "0X") != 0)) return false;
  DWORD value = 0;
  for (size_t i = 2; i < s.size(); ++i) {
    char c = s[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | (DWORD)digit;
  }
  *mask = value;
  return true;
}

// "S-1-..." at the start of text: its length, 0 when there is none.
size_t SidLength(const std::string &text) {
  // Counts "S-" and then any digits and dashes, without checking them. This is how ParseSddl finds
  // where the owner ends: "S-1-5-18D:..." gives 8.
  if (text.compare(0, 2, "S-") != 0) return 0;
  size_t n = 2;
  while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '-')) ++n;
  return n;
}

// Splitting on ';' keeps empty fields, so "A;;FA;;;SY" gives six fields. Only "A" and "D" entries
// without GUIDs parse here.
bool ParseAce(const std::string &body, Ace *ace) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : body) {
    if (c == ';') fields.push_back(field), field.clear();
    else field += c;
  }
  fields.push_back(field);
  // type;flags;rights;object guid;inherit object guid;sid
  if (fields.size() != 6 || !fields[3].empty() || !fields[4].empty()) return false;
  ace->type = fields[0];
  if (ace->type != "A" && ace->type != "D") return false;
  if (!TakeFlags(fields[1], {"OI", "CI", "NP", "IO", "ID"}, &ace->flags)) return false;
  if (!TakeRights(fields[2], &ace->mask)) return false;
  // An alias or a valid "S-..." string becomes "S-..."; anything else gives "".
  ace->sid = SidFromText(fields[5]);
  return !ace->sid.empty();
}

// These little-endian writers overwrite bytes in place, so the vector must already be large
// enough.
void Put16(std::vector<uint8_t> *out, size_t at, unsigned v) {
  (*out)[at] = (uint8_t)v;
  (*out)[at + 1] = (uint8_t)(v >> 8);
}

void Put32(std::vector<uint8_t> *out, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = (uint8_t)(v >> (8 * i));
}

unsigned Get16(const uint8_t *p) { return p[0] | (unsigned)p[1] << 8; }
DWORD Get32(const uint8_t *p) { return p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }

// The table is in SDDL order, so AceFlagText emits flags in the same order TakeFlags produces.
const std::pair<const char *, BYTE> kAceFlags[] = {
    {"OI", OBJECT_INHERIT_ACE}, {"CI", CONTAINER_INHERIT_ACE}, {"NP", NO_PROPAGATE_INHERIT_ACE},
    {"IO", INHERIT_ONLY_ACE},   {"ID", INHERITED_ACE},
};

// The table's order P, AI, AR matches the control text ParseSddl stores, which makes read-back
// text equal to parsed text.
const std::pair<const char *, WORD> kControl[] = {
    {"P", SE_DACL_PROTECTED}, {"AI", SE_DACL_AUTO_INHERITED}, {"AR", SE_DACL_AUTO_INHERIT_REQ}};

// Accepts list revision 2 (ACL_REVISION) or 4. Each entry must lie within AclSize and be at least
// 16 bytes (4-byte header, mask, 8-byte SID head). Only allowed and denied entries are read.
bool ReadAcl(const uint8_t *acl, Descriptor *d) {
  if (acl[0] != ACL_REVISION && acl[0] != 4) return false;
  unsigned count = Get16(acl + 4), size = Get16(acl + 2);
  size_t at = 8;
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t *p = acl + at;
    unsigned ace_size = Get16(p + 2);
    if (at + ace_size > size || ace_size < 16) return false;
    if (p[0] != ACCESS_ALLOWED_ACE_TYPE && p[0] != ACCESS_DENIED_ACE_TYPE) return false;
    Ace ace;
    ace.type = p[0] == ACCESS_ALLOWED_ACE_TYPE ? "A" : "D";
    ace.flags = AceFlagText(p[1]);
    ace.mask = Get32(p + 4);
    ace.sid = SidFromBytes(p + 8);
    // Checks that the whole SID, including its sub-authorities, fits inside the entry.
    if (ace.sid.empty() || 8 + GetLengthSid((PSID)(p + 8)) > ace_size) return false;
    d->aces.push_back(ace);
    at += ace_size;
  }
  return true;
}

}  // namespace

std::string SidFromText(const std::string &text) {
  for (const auto &a : kAliases)
    if (text == a.first) return a.second;
  // Text that is not an alias must consist entirely of "S-", digits and dashes, and must parse. It
  // is returned unchanged, so "S-1-5-32-544" stays in that form rather than becoming "BA".
  if (SidLength(text) != text.size()) return std::string();
  return SidBytes(text).empty() ? std::string() : text;
}

std::string SidText(const std::string &sid) {
  for (const auto &a : kAliases)
    if (sid == a.second) return a.first;
  return sid;
}

bool HasFlag(const std::string &flags, const char *flag) {
  // Only even offsets are searched because flags are two-letter tokens. For example, "OICI"
  // contains "CI" at 2, but "IC" at 1 is never matched.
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

bool ParseSddl(const std::string &whole, Descriptor *d) {
  std::string text = whole;
  *d = Descriptor();
  if (text.compare(0, 2, "O:") == 0) {
    text = text.substr(2);
    size_t n = SidLength(text);
    // A part that does not start with "S-" is taken as a two-letter alias.
    if (!n) n = 2;
    d->owner = SidFromText(text.substr(0, n));
    if (d->owner.empty()) return false;
    text = text.substr(n);
  }
  // "O:BA" alone is a descriptor with an owner and no list. Empty text fails because it has no
  // owner.
  if (text.empty()) return !d->owner.empty();
  if (text.compare(0, 2, "D:") != 0) return false;
  d->has_dacl = true;
  size_t open = text.find('(');
  // The control text runs from "D:" to the first '(' (or to the end when there is none). For
  // example, "D:PAI(" gives "PAI".
  if (!TakeFlags(text.substr(2, open == std::string::npos ? std::string::npos : open - 2), {"P", "AI", "AR"}, &d->control))
    return false;
  size_t i = open;
  // Entries must follow one another directly; any text between them or after the last one fails.
  while (i != std::string::npos && i < text.size()) {
    if (text[i] != '(') return false;
    size_t close = text.find(')', i);
    if (close == std::string::npos) return false;
    Ace ace;
    if (!ParseAce(text.substr(i + 1, close - i - 1), &ace)) return false;
    d->aces.push_back(ace);
    i = close + 1;
  }
  return true;
}

std::string RenderDacl(const Descriptor &d) {
  std::string out = "D:" + d.control;
  for (const Ace &ace : d.aces) {
    char mask[16];
    // Masks always render as lowercase hex, so "FA" comes back as "0x1f01ff".
    snprintf(mask, sizeof mask, "0x%x", (unsigned)ace.mask);
    out += "(" + ace.type + ";" + ace.flags + ";" + mask + ";;;" + SidText(ace.sid) + ")";
  }
  return out;
}

std::string RenderSddl(const Descriptor &d) {
  return (d.owner.empty() ? std::string() : "O:" + SidText(d.owner)) + (d.has_dacl ? RenderDacl(d) : std::string());
}

std::vector<uint8_t> SidBytes(const std::string &sid) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : sid) {
    if (c == '-') parts.push_back(cur), cur.clear();
    else cur += c;
  }
  parts.push_back(cur);
  uint64_t revision = 0, authority = 0;
  // "S-1-5-32-544" splits into S, 1, 5, 32, 544. The revision must be 1 and the authority must fit
  // in 48 bits.
  if (parts.size() < 3 || parts[0] != "S" || !TakeNumber(parts[1], 1, &revision) || revision != SID_REVISION ||
      !TakeNumber(parts[2], 0xFFFFFFFFFFFFull, &authority) || parts.size() - 3 > SID_MAX_SUB_AUTHORITIES)
    return {};
  std::vector<uint8_t> out(8 + 4 * (parts.size() - 3), 0);
  out[0] = SID_REVISION;
  out[1] = (uint8_t)(parts.size() - 3);
  // The authority is stored big-endian and the sub-authorities little-endian, as the SID layout
  // has them.
  for (int i = 0; i < 6; ++i) out[2 + i] = (uint8_t)(authority >> (8 * (5 - i)));
  for (size_t i = 3; i < parts.size(); ++i) {
    uint64_t sub = 0;
    if (!TakeNumber(parts[i], 0xFFFFFFFFu, &sub)) return {};
    Put32(&out, 8 + 4 * (i - 3), (DWORD)sub);
  }
  return out;
}

std::string SidFromBytes(const uint8_t *p) {
  if (!p || p[0] != SID_REVISION || p[1] > SID_MAX_SUB_AUTHORITIES) return std::string();
  uint64_t authority = 0;
  for (int i = 0; i < 6; ++i) authority = authority << 8 | p[2 + i];
  std::string out = "S-1-" + std::to_string(authority);
  // For example, bytes 01 02 00 00 00 00 00 05 20 00 00 00 20 02 00 00 give "S-1-5-32-544".
  for (int i = 0; i < p[1]; ++i) out += "-" + std::to_string(Get32(p + 8 + 4 * i));
  return out;
}

// The layout is a 20-byte header, then the owner, then the list; the group and SACL offsets stay
// 0. For example, "O:BAD:(A;;FA;;;SY)" puts the owner at 20 (16 bytes) and the list at 36, with an
// 8-byte head plus a 20-byte entry, 64 bytes in all.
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
    // Offset 16 in the header is the Dacl field.
    Put32(&out, 16, (DWORD)acl);
    out.resize(acl + 8, 0);
    out[acl] = ACL_REVISION;
    for (const Ace &ace : d.aces) {
      std::vector<uint8_t> sid = SidBytes(ace.sid);
      size_t at = out.size();
      out.resize(at + 8 + sid.size(), 0);
      out[at] = ace.type == "A" ? ACCESS_ALLOWED_ACE_TYPE : ACCESS_DENIED_ACE_TYPE;
      out[at + 1] = AceFlagBits(ace.flags);
      Put16(&out, at + 2, (unsigned)(8 + sid.size()));
      Put32(&out, at + 4, ace.mask);
      memcpy(out.data() + at + 8, sid.data(), sid.size());
    }
    // AclSize and AceCount are written only after every entry is appended, because only then are
    // they known.
    Put16(&out, acl + 2, (unsigned)(out.size() - acl));
    Put16(&out, acl + 4, (unsigned)d.aces.size());
  }
  // Control is written last, once the list bits have been gathered.
  Put16(&out, 2, control);
  return out;
}

bool ReadDescriptor(const void *p, Descriptor *d) {
  *d = Descriptor();
  const uint8_t *b = (const uint8_t *)p;
  if (!b || b[0] != SECURITY_DESCRIPTOR_REVISION) return false;
  WORD control = (WORD)Get16(b + 2);
  const uint8_t *owner = nullptr, *dacl = nullptr;
  if (control & SE_SELF_RELATIVE) {
    // These are the Owner and Dacl offsets at 4 and 16. The group and SACL are not read.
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
  if (!(control & SE_DACL_PRESENT)) return true;
  d->has_dacl = true;
  // Building the text in table order gives the same order ParseSddl keeps.
  for (const auto &c : kControl)
    if (control & c.second) d->control += c.first;
  // A present but null list grants everyone everything; winsim's model has no such list.
  return dacl && ReadAcl(dacl, d);
}

}  // namespace winsim
