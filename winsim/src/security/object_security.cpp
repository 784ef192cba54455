/// \file
/// Security of files and folders by identity (hard links share it, renames keep it): recorded
/// owners and lists, the defaults of a new object, inheritance from the parent as the platform
/// applies it, and the administrators-only list of a volume root nobody set.
#include "security.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace winsim {
namespace {

const char kRootOwner[] = "S-1-5-18";
const char kRootList[] = "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
const DWORD kGenericBits = 0xF0000000u;

std::string RealPath(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// The host path with every link resolved, the last component too when `follow`.
std::string Canonical(const std::string &host, bool follow) {
  if (follow) return RealPath(host);
  size_t slash = host.rfind('/');
  if (slash == std::string::npos || slash == 0) return host;
  return RealPath(host.substr(0, slash)) + host.substr(slash);
}

// A volume's root, or a path on none (nothing above it to inherit from).
bool IsRoot(const std::string &canonical) {
  for (const auto &volume : TheWorld().volumes) {
    if (!volume.second.alias_of.empty()) continue;  // a subst letter's root is a folder
    std::string root = RealPath(volume.second.host_root);
    if (canonical == root) return true;
    if (canonical.compare(0, root.size() + 1, root + "/") == 0) return false;
  }
  return true;
}

bool IsContainer(const std::string &canonical) {
  struct stat st;
  return stat(canonical.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Generic rights of an entry that takes effect on a file or folder become the file rights.
DWORD MapGeneric(DWORD mask) {
  static const std::pair<DWORD, DWORD> kMap[] = {
      {0x80000000u, 0x120089}, {0x40000000u, 0x120116}, {0x20000000u, 0x1200A0}, {0x10000000u, FILE_ALL_ACCESS}};
  DWORD out = mask & ~kGenericBits;
  for (const auto &m : kMap)
    if (mask & m.first) out |= m.second;
  return out;
}

// The entries a child inherits from its parent's list. A folder takes CI entries as its own and
// passes them on, OI-only ones only to pass on (IO); a file takes OI entries. NP stops the
// passing on; entries with generic rights or CREATOR OWNER split into the effective one (mapped,
// the owner named) and the one passed on.
std::vector<Ace> Inherit(const Descriptor &parent, bool container, const std::string &owner) {
  std::vector<Ace> out;
  for (const Ace &p : parent.aces) {
    BYTE bits = AceFlagBits(p.flags);
    bool oi = bits & OBJECT_INHERIT_ACE, ci = bits & CONTAINER_INHERIT_ACE, np = bits & NO_PROPAGATE_INHERIT_ACE;
    bool effective = container ? ci : oi;
    bool passed_on = container && !np && (oi || ci);
    if (!effective && !passed_on) continue;
    BYTE inherit = bits & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    bool split = effective && passed_on && ((p.mask & kGenericBits) || p.sid == "S-1-3-0");
    if (effective && (split || !passed_on)) {
      Ace own = p;
      own.flags = AceFlagText(INHERITED_ACE);
      own.mask = MapGeneric(p.mask);
      if (p.sid == "S-1-3-0") own.sid = owner;
      out.push_back(own);
    }
    if (passed_on) {
      Ace on = p;
      on.flags = AceFlagText(inherit | INHERITED_ACE | (effective && !split ? 0 : INHERIT_ONLY_ACE));
      out.push_back(on);
    }
  }
  return out;
}

Descriptor Parsed(const std::string &text) {
  Descriptor d;
  if (!ParseSddl(text, &d)) abort();  // winsim stores only what it rendered or checked
  return d;
}

Descriptor Effective(const std::string &canonical) {
  World &w = TheWorld();
  std::string key = ObjectKey(canonical, false);
  bool root = IsRoot(canonical);
  auto defaults = w.defaulted.find(key);
  Descriptor d;
  auto owner = w.owner.find(key);
  if (owner != w.owner.end() && !owner->second.empty()) d.owner = owner->second;
  else if (defaults != w.defaulted.end() && !defaults->second.first.empty()) d.owner = defaults->second.first;
  else d.owner = root ? kRootOwner : "S-1-5-32-544";
  auto access = w.access.find(key);
  Descriptor list;
  if (access != w.access.end()) {
    list = Parsed(access->second);
  } else if (defaults != w.defaulted.end() && !defaults->second.second.empty()) {
    list = Parsed(defaults->second.second);
  } else if (root) {
    list = Parsed(kRootList);
  } else {
    // Made around the platform's calls: as if made by them, inheriting from the parent now.
    list.has_dacl = true;
    Descriptor parent = Effective(canonical.substr(0, canonical.rfind('/')));
    list.aces = Inherit(parent, IsContainer(canonical), d.owner);
    if (!list.aces.empty()) list.control = "AI";
  }
  d.has_dacl = true;
  d.control = list.control;
  d.aces = list.aces;
  return d;
}

}  // namespace

std::string ObjectKey(const std::string &host, bool follow) {
  struct stat st;
  if ((follow ? stat(host.c_str(), &st) : lstat(host.c_str(), &st)) != 0) return std::string();
  return std::to_string((unsigned long long)st.st_dev) + ":" + std::to_string((unsigned long long)st.st_ino);
}

Descriptor ObjectSecurity(const std::string &host, bool follow) { return Effective(Canonical(host, follow)); }

void SecureNewObject(const std::string &host, const Descriptor *given) {
  std::string canonical = Canonical(host, false);
  std::string key = ObjectKey(canonical, false);
  if (key.empty()) return;
  World &w = TheWorld();
  ForgetObject(key);
  std::string owner = given && !given->owner.empty() ? given->owner : DefaultOwnerSid();
  Descriptor list;
  list.has_dacl = true;
  if (given && given->has_dacl) list = *given;
  // A protected list stands as given; any other gets the parent's inheritable entries after its own.
  if (list.control.find('P') == std::string::npos) {
    Descriptor parent = Effective(canonical.substr(0, canonical.rfind('/')));
    std::vector<Ace> inherited = Inherit(parent, IsContainer(canonical), owner);
    list.aces.insert(list.aces.end(), inherited.begin(), inherited.end());
    if (!inherited.empty() && list.control.find("AI") == std::string::npos)
      list.control = list.control == "AR" ? "AIAR" : "AI" + list.control;
  }
  if (given && !given->owner.empty()) w.owner[key] = owner;
  if (given && given->has_dacl) w.access[key] = RenderDacl(list);
  w.defaulted[key] = {given && !given->owner.empty() ? std::string() : owner,
                      given && given->has_dacl ? std::string() : RenderDacl(list)};
}

void SetObjectSecurity(const std::string &key, const Descriptor &d, bool owner, bool dacl) {
  World &w = TheWorld();
  if (owner) w.owner[key] = d.owner;
  if (dacl) w.access[key] = RenderDacl(d);
}

void ForgetObject(const std::string &key) {
  World &w = TheWorld();
  w.access.erase(key);
  w.owner.erase(key);
  w.defaulted.erase(key);
}

}  // namespace winsim
