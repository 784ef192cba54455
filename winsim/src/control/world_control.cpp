/// \file
/// control/: what tests use to set up a world, inject faults and look inside, kept apart from
/// the calls it controls. It may include every room; no room includes it.
///
/// This file: Reset and the world's first making, sandbox removal, drives and shares, the
/// current folder, faults and call counts, the heap's live blocks.
#include "../files/files.h"
#include "../modules/modules.h"
#include "../world/world.h"

#include <winsim_test.h>

#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winsim {

namespace {

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
  remove(path);
  return 0;
}

void RemoveTree(const std::string &root) {
  if (!root.empty()) nftw(root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void RemoveSandboxAtExit() { RemoveTree(TheWorld().sandbox); }

}  // namespace

// The world made on a program's first platform call keeps the last error the program set
// before it: no call of the platform clears it unasked.
void EnsureReady() {
  if (TheWorld().ready) return;
  DWORD error = GetLastError();
  Reset();
  SetLastError(error);
}

void Reset() {
  World &w = TheWorld();
  static bool registered = false;
  if (!registered) {
    atexit(RemoveSandboxAtExit);
    registered = true;
  }
  ResetHandles();
  RemoveTree(w.sandbox);
  w = World();
  const char *tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/winsim.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) abort();
  w.sandbox = buf.data();
  w.ready = true;
  AddDrive('C', 100ull << 30);
  ResetResources();
  ResetHeap();
  ResetLastError();
  ResetUser();
  ResetSystem();
}

void AddDrive(char letter, uint64_t free_bytes) {
  World &w = TheWorld();
  std::string key = Lower(std::string(1, letter) + ":");
  std::string root = w.sandbox + "/drive_" + Lower(std::string(1, letter));
  mkdir(root.c_str(), 0755);
  w.volumes[key] = Volume{root, free_bytes, std::string(1, (char)(letter & ~0x20)) + ":", DRIVE_FIXED, ""};
}

void SetFreeSpace(char letter, uint64_t free_bytes) {
  EnsureReady();
  TheWorld().volumes[Lower(std::string(1, letter) + ":")].free_bytes = free_bytes;
}

void AddShare(const std::string &server, const std::string &share, uint64_t free_bytes) {
  EnsureReady();
  World &w = TheWorld();
  std::string root = w.sandbox + "/unc_" + Lower(server);
  mkdir(root.c_str(), 0755);
  root += "/" + Lower(share);
  mkdir(root.c_str(), 0755);
  w.volumes["\\\\" + Lower(server) + "\\" + Lower(share)] =
      Volume{root, free_bytes, "\\\\" + server + "\\" + share, DRIVE_REMOTE, ""};
}

void MapNetworkDrive(char letter, const std::string &server, const std::string &share) {
  EnsureReady();
  World &w = TheWorld();
  std::string key = "\\\\" + Lower(server) + "\\" + Lower(share);
  if (!w.volumes.count(key)) AddShare(server, share, 100ull << 30);
  const Volume &unc = w.volumes[key];
  w.volumes[Lower(std::string(1, letter) + ":")] =
      Volume{unc.host_root, unc.free_bytes, std::string(1, (char)(letter & ~0x20)) + ":", DRIVE_REMOTE, ""};
}

void SubstDrive(char letter, const std::string &folder) {
  EnsureReady();
  World &w = TheWorld();
  Resolved r = Resolve(Wide(folder).data());
  if (r.error || !r.is_dir) abort();  // a fixture that names no folder is a mistake of the test
  // Its free space and kind are the real volume's (Resolve answers that volume for its paths).
  w.volumes[Lower(std::string(1, letter) + ":")] =
      Volume{r.host, 0, std::string(1, (char)(letter & ~0x20)) + ":", w.volumes[r.volume_key].drive_type, r.volume_key};
}

void SetCurrentFolder(const std::string &path) {
  EnsureReady();
  TheWorld().current_dir = path;
}

void FailCall(const char *op, unsigned nth, DWORD error) {
  EnsureReady();
  Fault f;
  f.op = op;
  f.call = TheWorld().calls[op] + nth;
  f.error = error;
  TheWorld().faults.push_back(f);
}

void FailPath(const char *op, const std::string &path, DWORD error) {
  EnsureReady();
  Fault f;
  f.op = op;
  f.path_key = PathKey(path);
  f.error = error;
  TheWorld().faults.push_back(f);
}

void FailAllocationsFrom(size_t bytes) {
  EnsureReady();
  TheWorld().fail_alloc_from = bytes;
}

void ShortWrite(unsigned nth, DWORD bytes) {
  EnsureReady();
  Fault f;
  f.op = "WriteFile";
  f.call = TheWorld().calls["WriteFile"] + nth;
  f.short_write = true;
  f.short_bytes = bytes;
  TheWorld().faults.push_back(f);
}

unsigned CallCount(const char *op) {
  EnsureReady();
  auto it = TheWorld().calls.find(op);
  return it == TheWorld().calls.end() ? 0 : it->second;
}

size_t HeapBlocksInUse() { return LiveHeapBlocks().size(); }

}  // namespace winsim
