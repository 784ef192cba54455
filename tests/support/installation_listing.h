/// \file
/// The expected listing of an installation of every component, kept once as a fixture in the
/// observer's text form (tests/fixtures/default_installation.txt), filled in for one folder.
/// The Wine scenarios fill the same file in with tests/wine/e2e_helper.py.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace installation_listing {

// What a file's lines show of it.
struct FileFacts {
  uint64_t size = 0, last_write = 0, hash = 0;
};

// What the placeholders stand for.
struct Fill {
  std::string folder;                      // {FOLDER}, without a closing backslash
  unsigned long estimated_size = 0;        // {ESTIMATED_SIZE}, printed as the observer prints a REG_DWORD
  std::map<std::string, FileFacts> files;  // {SIZE} {TIME} {HASH} by the name on the line; a
                                           // file line whose name is missing here is left out
};

// One part of the fixture ("files" or "registry") filled in; {SZ} is the byte count of the
// line's text with its NUL. Notes (lines starting with #) are left out. Empty when the file
// cannot be read or has no such part.
std::string Expected(const char *fixture_path, const std::string &part, const Fill &fill);

// The observer's commands that list the registry part: view 32 (where a 32-bit program's own
// keys are), a regdump of the installer's two keys, view 64, a regdump of each class key. A
// key the listing shows below the one before it is part of that one's regdump.
std::vector<std::pair<std::string, std::string>> RegistryCommands(const std::string &listing);

// The whole registry as winsim's RegistryDump("HKLM") prints it when the keys of the registry
// part are all there is: its keys and the keys on their way, sorted by name ignoring case.
std::string WholeRegistry(const std::string &listing);

// The 64-bit FNV-1a hash, as the observer's "hashes" computes it.
uint64_t Fnv1a64(const uint8_t *data, size_t size);

}  // namespace installation_listing
