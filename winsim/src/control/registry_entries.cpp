/// \file
/// RegistryEntries: the registry below a key as stored, in the order its text form prints it.
/// It reads the tree itself, so a test can look under injected faults without counting or
/// failing a call, and sees registry links as themselves.
#include "../registry/registry_tree.h"

#include <winsim_test.h>

#include <algorithm>

namespace winsim {
namespace {

void ListKey(const RegKey &key, const std::string &path, std::vector<RegistryEntry> *out) {
  out->push_back({true, path, 0, {}});
  std::vector<const RegValue *> values;
  for (const RegValue &v : key.values) values.push_back(&v);
  std::sort(values.begin(), values.end(),
            [](const RegValue *a, const RegValue *b) { return Lower(a->name) < Lower(b->name); });
  for (const RegValue *v : values) out->push_back({false, v->name, v->type, v->data});
  // Sub-keys are held by lower-case name, so the map's order is the case-blind order.
  for (auto &entry : key.subkeys) ListKey(*entry.second, path + "\\" + entry.second->name, out);
}

}  // namespace

std::vector<RegistryEntry> RegistryEntries(const std::string &key_path) {
  RegKeyPtr root;
  std::vector<std::string> parts;
  std::string path;
  std::vector<RegistryEntry> out;
  if (!ParseTestPath(key_path, &root, &parts, &path)) return out;
  RegKeyPtr key = root;
  for (const std::string &part : parts) {
    auto it = key->subkeys.find(Lower(part));
    if (it == key->subkeys.end()) return out;
    key = it->second;
    path += "\\" + key->name;
  }
  ListKey(*key, path, &out);
  return out;
}

}  // namespace winsim
