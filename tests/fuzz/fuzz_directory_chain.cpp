// CreateDirectoryChain against winsim on arbitrary UTF-16 paths: drive, rooted, relative and
// UNC forms, with both separators. When the chain reports success, every folder it was to make
// exists as a folder; a run never leaves a handle open. Each input starts from the same world, so
// a saved crashing input reproduces on its own: the folders an input made are removed again
// afterwards (a full reset costs far more than an input), and where that fails the world is
// made afresh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <winsim_test.h>

#include "common/path_text.h"
#include "install/install.h"

namespace {

void Require(bool ok, const char *what, const std::string &path) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_directory_chain: %s: %s\n", what, path.c_str());
  std::abort();
}

void FreshWorld() {
  winsim::Reset();
  winsim::AddDrive('D', 1ull << 30);
  winsim::AddShare("server", "share", 1ull << 30);
  winsim::SetCurrentFolder("C:\\Work");
  winsim::WriteWholeFile("C:\\Work\\file", {'x'});  // makes the folder without CreateDirectoryW
}

// How the path begins decides which prefixes ending in a separator are folders to make: the
// separators passed (this one included) and this separator's index must reach these limits.
// Roots of drives and shares, and the server part of a UNC path, are not made.
void Limits(const std::vector<WCHAR> &path, int *separators, size_t *index) {
  if (IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    *separators = 4, *index = 5;
  } else if (IsPathSeparator(path[0])) {
    *separators = 2, *index = 2;
  } else if (path[0] && path[1] == L':') {
    *separators = 2, *index = 4;
  } else {
    *separators = 1, *index = 1;
  }
}

// The prefixes of the path, each ending in a separator and terminated, that are folders to make.
std::vector<std::vector<WCHAR>> FoldersToMake(const std::vector<WCHAR> &path) {
  int separators_needed, separators = 0;
  size_t index_needed;
  Limits(path, &separators_needed, &index_needed);
  std::vector<std::vector<WCHAR>> folders;
  for (size_t i = 0; path[i]; ++i) {
    if (!IsPathSeparator(path[i])) continue;
    if (++separators < separators_needed || i < index_needed) continue;
    folders.emplace_back(path.begin(), path.begin() + i + 1);
    folders.back().push_back(0);
  }
  return folders;
}

bool IsFolder(const std::vector<WCHAR> &prefix) {
  DWORD attributes = GetFileAttributesW(prefix.data());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Units up to the first zero, at most MAX_PATH + 8 of them so the length limit is crossed.
  std::vector<WCHAR> path;
  for (size_t i = 0; i + 1 < size && path.size() < MAX_PATH + 8; i += 2) {
    WCHAR unit = (WCHAR)(data[i] | data[i + 1] << 8);
    if (!unit) break;
    path.push_back(unit);
  }
  path.push_back(0);
  path.push_back(0);  // so that path[1] can be read for a one-unit path

  static bool ready = false;
  if (!ready) FreshWorld();
  ready = true;
  std::vector<std::vector<WCHAR>> folders = FoldersToMake(path);
  std::vector<bool> existed;
  for (const std::vector<WCHAR> &folder : folders) existed.push_back(IsFolder(folder));

  BOOL made = CreateDirectoryChain(path.data());
  Require(winsim::OpenHandleCount() == 0, "handles left", winsim::Utf8(path.data()));
  if (made)
    for (const std::vector<WCHAR> &folder : folders)
      Require(IsFolder(folder), "reported made but missing", winsim::Utf8(folder.data()));

  // Deepest first, so that each folder is empty when it goes.
  for (size_t i = folders.size(); i-- > 0;)
    if (!existed[i] && IsFolder(folders[i]) && !RemoveDirectoryW(folders[i].data())) ready = false;
  return 0;
}
