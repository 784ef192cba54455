/// \file
/// Test control of files and folders: host paths of Windows paths, file fixtures read and
/// written around the platform's calls, open handles, the restart that carries out pending
/// renames, mount-point folders and volume GUID names.
#include "../files/files.h"

#include <winsim_test.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace winsim {

std::string HostPath(const std::string &path) { return Resolve(Wide(path).data()).host; }

bool FileExists(const std::string &path) {
  Resolved r = Resolve(Wide(path).data());
  return !r.error && r.exists && !r.is_dir;
}

bool FolderExists(const std::string &path) {
  Resolved r = Resolve(Wide(path).data());
  return !r.error && r.exists && r.is_dir;
}

bool ReadWholeFile(const std::string &path, std::vector<uint8_t> *bytes) {
  Resolved r = Resolve(Wide(path).data());
  bytes->clear();
  if (r.error || !r.exists || r.is_dir) return false;
  return ReadHostFile(r.host, bytes);
}

void WriteWholeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::vector<WCHAR> w = Wide(path);
  // Make the folders along the way directly, so fixtures neither count as calls nor meet faults.
  for (size_t i = 3; i < w.size(); ++i) {
    if (w[i] != '\\' && w[i] != '/') continue;
    WCHAR keep = w[i];
    w[i] = 0;
    Resolved prefix = Resolve(w.data());
    if (!prefix.error && !prefix.exists) mkdir(prefix.host.c_str(), 0755);
    w[i] = keep;
  }
  Resolved r = Resolve(w.data());
  FILE *f = fopen(r.host.c_str(), "wb");
  if (!f) abort();
  if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
  fclose(f);
}

uint64_t LastWriteTime(const std::string &path) {
  struct stat st;
  if (stat(HostPath(path).c_str(), &st) != 0) return 0;
  return FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

uint64_t CreationTime(const std::string &path) { return TheWorld().creation[HostPath(path)]; }

size_t OpenHandleCount() { return OpenFileHandles(); }

size_t OpenFindCount() { return OpenFindHandles(); }

std::vector<PendingRename> PendingRenames() {
  EnsureReady();
  return PendingMoves();
}

void Restart() {
  EnsureReady();
  std::vector<PendingRename> pending = PendingMoves();
  ForgetPendingMoves();
  // In the order recorded; each one that cannot be done is skipped, as the system does.
  for (const PendingRename &op : pending) {
    std::vector<WCHAR> from = Wide(op.from);
    if (!op.to.empty()) {
      MoveFileExW(from.data(), Wide(op.to).data(), MOVEFILE_REPLACE_EXISTING);
    } else if (FolderExists(op.from)) {
      RemoveDirectoryW(from.data());  // only an empty one goes
    } else {
      SetFileAttributesW(from.data(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(from.data());
    }
  }
}

void AddMountPoint(const std::string &folder) {
  EnsureReady();
  std::string key = PathKey(folder);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  TheWorld().mount_points.push_back(key);
}

std::string VolumeGuidPath(char letter) { return VolumeGuidName(letter); }

}  // namespace winsim
