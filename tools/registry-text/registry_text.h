/// \file
/// The registry's text form for comparisons: one value as a line. Plain formatting over the
/// platform's types, the one home of the form (its whole description is RegistryDump's, in
/// registry_dump.h): the observer (tools/observer/observer.h) prints with it on winsim's calls
/// and, in the Wine driver, on Windows' own; the dump of winsim's own tree prints with it too.
/// It includes nothing but the platform's header, so every build can build it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace observer {

// "  NAME TYPE DATA (N bytes)\n": NAME quoted, or @ for the default value (name ""); the name
// is UTF-8.
std::string RegistryValueLine(const std::string &name, DWORD type, const uint8_t *data, size_t size);

// UTF-16 text as UTF-8 (surrogate pairs joined).
std::string Utf16ToUtf8(const WCHAR *text, size_t length);

}  // namespace observer
