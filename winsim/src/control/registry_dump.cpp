/// \file
/// RegistryDump: the registry below a key as sorted, deterministic text for comparisons
/// (the format is described in winsim_test_system.h). It reads the tree itself, so a test can
/// dump under injected faults without counting or failing a call, and sees registry links as
/// themselves. The observer (tools/observer/observer.cpp) reads the same through the platform's
/// calls and prints it with the same lines (tools/registry-text/registry_text.h, the text form's
/// one home); tests/parity/observer_test.cpp holds the two to each other.
#include "../registry/registry_tree.h"
#include "registry_text.h"

#include <winsim_test.h>

#include <algorithm>

namespace winsim {
namespace {

std::string ValueLine(const RegValue &v) { return observer::RegistryValueLine(v.name, v.type, v.data.data(), v.data.size()); }

void DumpKey(const RegKey &key, const std::string &path, std::string *out) {
  *out += path + "\n";
  std::vector<const RegValue *> values;
  for (const RegValue &v : key.values) values.push_back(&v);
  std::sort(values.begin(), values.end(),
            [](const RegValue *a, const RegValue *b) { return Lower(a->name) < Lower(b->name); });
  for (const RegValue *v : values) *out += ValueLine(*v);
  // Sub-keys are held by lower-case name, so the map's order is the case-blind order.
  for (auto &entry : key.subkeys) DumpKey(*entry.second, path + "\\" + entry.second->name, out);
}

}  // namespace

std::string RegistryDump(const std::string &key_path) {
  RegKeyPtr root;
  std::vector<std::string> parts;
  std::string path;
  if (!ParseTestPath(key_path, &root, &parts, &path)) return std::string();
  RegKeyPtr key = root;
  for (const std::string &part : parts) {
    auto it = key->subkeys.find(Lower(part));
    if (it == key->subkeys.end()) return std::string();
    key = it->second;
    path += "\\" + key->name;
  }
  std::string out;
  DumpKey(*key, path, &out);
  return out;
}

}  // namespace winsim
