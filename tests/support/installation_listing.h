/// \file
/// The expected listing of an installation of every component, kept once as a fixture in the
/// observer's text form (tests/fixtures/default_installation.txt), filled in for one folder.
/// The Wine scenarios fill the same file in with tests/wine/e2e_helper.py.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace installation_listing {

// The fixture's listing: {FOLDER} is FOLDER (no closing backslash), {ESTIMATED_SIZE} the figure
// as the observer prints a REG_DWORD, {SZ} the byte count of the line's text with its NUL.
// Notes (lines starting with #) are left out. Empty when the file cannot be read.
std::string Expected(const char *fixture_path, const std::string &folder, unsigned long estimated_size);

// The observer's commands that list what the listing holds: view 32 (where a 32-bit program's
// own keys are), a regdump of the installer's two keys, view 64, a regdump of each class key. A
// key the listing shows below the one before it is part of that one's regdump.
std::vector<std::pair<std::string, std::string>> Commands(const std::string &listing);

// The whole registry as winsim's RegistryDump("HKLM") prints it when the keys of the listing
// are all there is: the listing's keys and the keys on their way, sorted by name ignoring case.
std::string WholeRegistry(const std::string &listing);

}  // namespace installation_listing
