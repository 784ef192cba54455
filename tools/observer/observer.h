/// \file
/// The observer: what an installation left, read through the platform's own calls and printed
/// as text. The Wine driver runs it on Windows' calls under Wine, parity_native on winsim's, so
/// the parity check compares two platforms reading their own state with one piece of code.
#pragma once

#include <windows.h>

#include <string>

namespace observer {

// The listing commands, each a word and one operand, as the driver's and parity_native's
// command lines give them:
//
//   view 32|64          the registry view the following regdumps read
//   regdump KEYPATH     the key and everything below it, in RegistryDump's format
//                       (tools/registry-text/registry_dump.h); nothing when the key does not
//                       exist. Roots:
//                       HKLM, HKCU, HKCR (shown as HKLM\Software\Classes), long names too
//   files DIR           DIR as given, then "  RELPATH SIZE bytes, last write FILETIME" per file
//                       and "  RELPATH\" per folder, below DIR at any depth, sorted by path
//                       ignoring case; nothing when DIR does not exist
//   hashes DIR          DIR as given, then "  RELPATH fnv1a64 HASH" per file below DIR, the
//                       64-bit FNV-1a hash of its bytes in 16 hex digits, in the order of files
//
// Paths and output are UTF-8; names are sorted and matched ignoring the case of ASCII letters.
struct Listing {
  REGSAM view = 0;    // KEY_WOW64_32KEY, KEY_WOW64_64KEY, or 0 for the program's own
  std::string out;    // what the commands printed, each line ending in "\n"
  std::string error;  // why the last command failed
};

bool IsCommand(const std::string &word);
// Runs one listing command; false with listing->error set when it fails.
bool Run(Listing *listing, const std::string &command, const std::string &operand);

// UTF-16 text as UTF-8.
std::string Utf8(const WCHAR *text, size_t length);
// A text read from a control as one output line: UTF-8 with control characters in caret
// notation (CR LF becomes ^M^J).
std::string Shown(const WCHAR *text, size_t length);

}  // namespace observer
