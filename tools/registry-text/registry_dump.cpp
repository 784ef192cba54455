/// \file
/// RegistryDump (registry_dump.h): winsim's entries, each printed in the registry's text form.
#include "tools/registry-text/registry_dump.h"

#include <winsim_test.h>

#include "tools/registry-text/registry_text.h"

namespace observer {

std::string RegistryDump(const std::string &key_path) {
  std::string out;
  for (const winsim::RegistryEntry &entry : winsim::RegistryEntries(key_path))
    out += entry.key ? entry.name + "\n" : RegistryValueLine(entry.name, entry.type, entry.data.data(), entry.data.size());
  return out;
}

}  // namespace observer
