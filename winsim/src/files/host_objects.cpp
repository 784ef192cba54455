/// \file
/// What winsim knows of a host object beyond the host's own answer: where it really is (every
/// junction, link and mount point resolved) and on which volume, its attributes, its bytes.
#include "files.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace winsim {
namespace {

std::string RealPath(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

// The volume holding a real host path, and the path below its root ("\a\b", "" for the root).
// A share is preferred to a drive letter mapped to it, as the platform answers the share; a
// drive letter that stands for a folder (subst) is never the answer.
const Volume *VolumeOf(const std::string &real, std::string *below) {
  const Volume *best = nullptr;
  size_t best_size = 0;
  for (const auto &entry : TheWorld().volumes) {
    if (!entry.second.alias_of.empty()) continue;
    std::string root = RealPath(entry.second.host_root);
    if (root.empty() || (real != root && real.compare(0, root.size() + 1, root + "/") != 0)) continue;
    bool share = entry.first.size() > 2;
    if (best && (root.size() < best_size || (root.size() == best_size && !share))) continue;
    best = &entry.second;
    best_size = root.size();
  }
  if (!best) return nullptr;
  below->clear();
  for (char c : real.substr(best_size)) *below += c == '/' ? '\\' : c;
  return best;
}

std::string RealHostPath(const std::string &host, bool as_itself) {
  if (!as_itself) return RealPath(host);
  size_t slash = host.rfind('/');
  std::string real = RealPath(host.substr(0, slash));
  return real.empty() ? real : real + host.substr(slash);
}

DWORD ObjectAttributes(const std::string &host, bool as_itself) {
  const World &w = TheWorld();
  // A junction or folder link is a folder, itself too; a file link is a file.
  struct stat st;
  bool dir = stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  auto extra = w.attributes.find(host);
  DWORD attributes = dir ? FILE_ATTRIBUTE_DIRECTORY
                         : FILE_ATTRIBUTE_ARCHIVE | (extra == w.attributes.end() ? 0 : extra->second);
  if (as_itself && w.reparse.count(host)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}

bool ReadHostFile(const std::string &host, std::vector<uint8_t> *bytes) {
  bytes->clear();
  FILE *f = fopen(host.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
  fclose(f);
  return true;
}

}  // namespace winsim
