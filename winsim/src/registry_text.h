/// \file
/// The registry's text form for comparisons (winsim_test_system.h): one value as a line. Plain
/// formatting over the platform's types, shared by winsim's dump of its own tree and by the
/// observer (tests/parity/observer.cpp), which the Windows driver builds too.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace winsim {

// "  NAME TYPE DATA (N bytes)\n": NAME quoted, or @ for the default value (name ""); the name
// is UTF-8.
std::string RegistryValueLine(const std::string &name, DWORD type, const uint8_t *data, size_t size);

// UTF-16 text as UTF-8 (surrogate pairs joined).
std::string Utf16ToUtf8(const WCHAR *text, size_t length);

}  // namespace winsim
