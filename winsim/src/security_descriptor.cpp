/// \file
/// Security descriptors from their SDDL text (the subset sddl.h lists), LocalFree for them,
/// and the record of the access list each folder was created with.
#include "sim.h"

#include <sddl.h>
#include <winsim_test.h>

#include <cstdio>
#include <set>

namespace winsim {
namespace {

struct Ace {
  std::string type;   // "A" allowed, "D" denied
  std::string flags;  // in the order OI, CI, NP, IO, ID
  DWORD mask = 0;
  std::string sid;
};

struct Descriptor {
  std::string owner;    // "" when the descriptor names none
  std::string control;  // "P", "AI", "AR" in that order
  std::vector<Ace> aces;
};

std::set<Descriptor *> &Live() {
  static std::set<Descriptor *> live;
  return live;
}

// Splits text at the start of s into two-letter tokens out of `known`, kept in the order of
// `known`; false when something else is there.
bool TakeFlags(const std::string &s, const std::vector<std::string> &known, std::string *out) {
  std::set<std::string> seen;
  for (size_t i = 0; i < s.size(); ) {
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

bool TakeRights(const std::string &s, DWORD *mask) {
  static const std::pair<const char *, DWORD> kNames[] = {
      {"FA", 0x1F01FF},     {"FR", 0x120089},     {"FW", 0x120116},     {"FX", 0x1200A0},
      {"GA", 0x10000000u},  {"GR", 0x80000000u},  {"GW", 0x40000000u},  {"GX", 0x20000000u},
  };
  for (const auto &n : kNames)
    if (s == n.first) return *mask = n.second, true;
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

const std::set<std::string> &KnownSids() {
  static const std::set<std::string> sids = {"SY", "BA", "BU", "AU", "WD", "CO"};
  return sids;
}

bool Parse(std::string text, Descriptor *d) {
  if (text.compare(0, 2, "O:") == 0) {
    d->owner = text.substr(2, 2);
    if (!KnownSids().count(d->owner)) return false;
    text = text.substr(4);
  }
  if (text.compare(0, 2, "D:") != 0) return false;
  size_t open = text.find('(');
  if (!TakeFlags(text.substr(2, open == std::string::npos ? std::string::npos : open - 2), {"P", "AI", "AR"}, &d->control))
    return false;
  size_t i = open;
  while (i != std::string::npos && i < text.size()) {
    if (text[i] != '(') return false;
    size_t close = text.find(')', i);
    if (close == std::string::npos) return false;
    std::vector<std::string> fields;
    std::string body = text.substr(i + 1, close - i - 1), field;
    for (char c : body) {
      if (c == ';') fields.push_back(field), field.clear();
      else field += c;
    }
    fields.push_back(field);
    // type;flags;rights;object guid;inherit object guid;sid
    if (fields.size() != 6 || !fields[3].empty() || !fields[4].empty()) return false;
    Ace ace;
    ace.type = fields[0];
    ace.sid = fields[5];
    if (ace.type != "A" && ace.type != "D") return false;
    if (!TakeFlags(fields[1], {"OI", "CI", "NP", "IO", "ID"}, &ace.flags)) return false;
    if (!TakeRights(fields[2], &ace.mask)) return false;
    if (!KnownSids().count(ace.sid)) return false;
    d->aces.push_back(ace);
    i = close + 1;
  }
  return true;
}

std::string Render(const Descriptor &d) {
  std::string out = "D:" + d.control;
  for (const Ace &ace : d.aces) {
    char mask[16];
    snprintf(mask, sizeof mask, "0x%x", (unsigned)ace.mask);
    out += "(" + ace.type + ";" + ace.flags + ";" + mask + ";;;" + ace.sid + ")";
  }
  return out;
}

}  // namespace

void ResetDescriptors() {
  // Descriptors a previous test leaked stay leaked (LeakSanitizer reports them); only forget them.
  Live().clear();
}

bool SecurityDescriptorText(const void *descriptor, std::string *text, std::string *owner) {
  Descriptor *d = (Descriptor *)descriptor;
  if (!Live().count(d)) return false;
  *text = Render(*d);
  if (owner) *owner = d->owner;
  return true;
}

size_t LiveSecurityDescriptors() { return Live().size(); }

std::string FolderAccessList(const std::string &path) {
  auto it = TheWorld().access.find(HostPath(path));
  return it == TheWorld().access.end() ? std::string() : it->second;
}

std::string OwnerOf(const std::string &path) {
  auto it = TheWorld().owner.find(HostPath(path));
  return it == TheWorld().owner.end() ? std::string() : it->second;
}

void SetOwnerAndAccess(const std::string &path, const std::string &owner, const std::string &access) {
  EnsureReady();
  std::string host = HostPath(path);
  TheWorld().owner[host] = owner;
  TheWorld().access[host] = access;
}

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                                           PSECURITY_DESCRIPTOR *descriptor,
                                                                           PULONG size) {
  if (Injected("ConvertStringSecurityDescriptorToSecurityDescriptorW", nullptr)) return FALSE;
  if (!text || !descriptor || revision != SDDL_REVISION_1) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Descriptor parsed;
  if (!Parse(Utf8(text), &parsed)) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Descriptor *d = new Descriptor(parsed);
  Live().insert(d);
  *descriptor = d;
  // A self-relative descriptor: header, then the list's header and its entries.
  if (size) *size = (ULONG)(20 + (d->owner.empty() ? 0 : 16) + 8 + 36 * d->aces.size());
  return TRUE;
}

extern "C" HLOCAL WINAPI LocalFree(HLOCAL memory) {
  if (!memory) return nullptr;
  auto it = Live().find((Descriptor *)memory);
  // The platform returns null on success and the block itself on failure.
  if (it == Live().end()) return SetLastError(ERROR_INVALID_HANDLE), memory;
  Live().erase(it);
  delete (Descriptor *)memory;
  return nullptr;
}
