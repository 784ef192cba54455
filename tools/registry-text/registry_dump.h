/// \file
/// RegistryDump: winsim's registry below a key in the registry's text form, for the native
/// tests to compare (native build only: it reads winsim's tree through its test-control
/// interface).
#pragma once

#include <string>

namespace observer {

// The key at `path` (default the whole HKLM) and everything below, one line per key and per
// value, each ending in "\n":
//   HKLM\Software\Tevorlyn                       a key: its full path, names as created
//     "AppPath" REG_SZ "D:\Apps\" (18 bytes)     its values, two blanks in, sorted by name
//     "EstimatedSize" REG_DWORD 0x861 (4 bytes)
//     @ REG_SZ "x" (4 bytes)                     the default (unnamed) value is shown as @
// then the key's subkeys, each with its own values and subkeys. Keys and values are sorted by
// name ignoring case. Data: REG_SZ and REG_EXPAND_SZ as the text up to the first NUL, raw
// (no escaping), followed by " [no terminator]" when the data holds no NUL character;
// REG_DWORD of 4 bytes as 0x%x; everything else (REG_MULTI_SZ, REG_BINARY, a DWORD of
// another size, ...) as "hex:" and lower-case bytes separated by commas ("hex:" when empty).
// Every value ends with its stored byte count. Types without a name print as "type(N)".
// An unknown or missing path gives an empty string.
std::string RegistryDump(const std::string &key_path = "HKLM");

}  // namespace observer
