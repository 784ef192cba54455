/// \file
/// The registry's state: the HKLM and HKCU trees, key handles, path walking, and the keys and
/// values reached by test-control paths.
#include "registry_tree.h"

#include <cstdio>
#include <cstdlib>

namespace winsim {
namespace {

// HKCR has no tree of its own: it is the machine tree below Software\Classes. handles maps each
// numeric handle to the key and access it was opened with.
struct Registry {
  RegKeyPtr machine = std::make_shared<RegKey>();
  RegKeyPtr user = std::make_shared<RegKey>();
  std::map<uintptr_t, KeyRef> handles;
  // Handles run 0x2000, 0x2004 and so on, and a value is not reused until the registry is reset.
  uintptr_t next_handle = 0x2000;
};

Registry &TheRegistry() {
  static Registry registry;
  return registry;
}

const std::vector<std::string> kClassesPrefix = {"Software", "Classes"};
const char kLinkValue[] = "SymbolicLinkValue";
const int kMaxLinkHops = 8;

}  // namespace

// Replacing the whole Registry drops both trees and every open handle, and restarts handle
// numbering at 0x2000.
void ResetRegistry() { TheRegistry() = Registry(); }

LONG LookupKey(HKEY handle, KeyRef *ref) {
  Registry &r = TheRegistry();
  *ref = KeyRef();
  if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER || handle == HKEY_CLASSES_ROOT) {
    ref->key = handle == HKEY_CURRENT_USER ? r.user : r.machine;
    // The predefined roots get KEY_ALL_ACCESS, so every access check on them passes.
    ref->access = KEY_ALL_ACCESS;
    if (handle == HKEY_CLASSES_ROOT) ref->prefix = kClassesPrefix;
    return ERROR_SUCCESS;
  }
  auto it = r.handles.find((uintptr_t)handle);
  if (it == r.handles.end()) return ERROR_INVALID_HANDLE;
  // A handle outlives the deletion of its key; every use of it then fails.
  if (it->second.key->deleted) return ERROR_KEY_DELETED;
  *ref = it->second;
  return ERROR_SUCCESS;
}

LONG SplitKeyPath(LPCWSTR sub_key, std::vector<std::string> *parts) {
  parts->clear();
  std::string path = Utf8(sub_key);
  // A leading backslash or an empty component, as in "A\\B", gives ERROR_BAD_PATHNAME. A trailing
  // backslash is accepted, and an empty path gives no parts.
  if (!path.empty() && path[0] == '\\') return ERROR_BAD_PATHNAME;
  std::string cur;
  for (char c : path) {
    if (c != '\\') {
      cur += c;
      continue;
    }
    if (cur.empty()) return ERROR_BAD_PATHNAME;
    parts->push_back(cur);
    cur.clear();
  }
  if (!cur.empty()) parts->push_back(cur);
  return ERROR_SUCCESS;
}

bool LinkTarget(const RegKey &key, std::vector<std::string> *parts) {
  const RegValue *link = FindValue(const_cast<RegKey *>(&key), kLinkValue);
  if (!link || link->type != REG_LINK) return false;
  // The data is the target's full name in UTF-16, without a terminator.
  std::vector<WCHAR> text(link->data.size() / 2 + 1, 0);
  for (size_t i = 0; i + 1 < text.size(); ++i) text[i] = (WCHAR)(link->data[2 * i] | link->data[2 * i + 1] << 8);
  std::string target = Utf8(text.data());
  const std::string machine = "\\registry\\machine\\";
  parts->clear();
  // This returns true with parts empty, and callers treat an empty target as a key that cannot be
  // reached.
  if (Lower(target.substr(0, machine.size())) != machine) return true;  // a target outside HKLM: unreachable
  // The prefix is matched without regard to case. For example, "\Registry\Machine\Software\X"
  // gives {"Software","X"} from the HKLM root.
  SplitKeyPath(Wide(target.substr(machine.size())).data(), parts);
  return true;
}

RegKeyPtr WalkKeys(const RegKeyPtr &from, const std::vector<std::string> &parts, bool create, bool *created,
                   bool open_link) {
  if (created) *created = false;
  RegKeyPtr key = from;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string &part = parts[i];
    auto it = key->subkeys.find(Lower(part));
    if (it != key->subkeys.end()) {
      key = it->second;
      // A link is followed on the way, and at the end unless the caller opens the link itself.
      std::vector<std::string> target;
      // Links are followed at every inner component, and at the last one only when open_link is
      // false. The recursive walk opens the target's own final link, so this loop follows each hop
      // in turn, up to kMaxLinkHops.
      for (int hops = 0; (i + 1 < parts.size() || !open_link) && LinkTarget(*key, &target); ++hops) {
        if (hops == kMaxLinkHops || target.empty()) return nullptr;
        key = WalkKeys(TheRegistry().machine, target, false, nullptr, true);
        if (!key) return nullptr;
      }
      continue;
    }
    // Once a component is missing, every component after it is created too.
    if (!create) return nullptr;
    auto child = std::make_shared<RegKey>();
    child->name = part;
    // Sub-keys are found by lower-case name, while the child keeps the caller's spelling for
    // enumeration.
    key->subkeys[Lower(part)] = child;
    key = child;
    if (created) *created = true;
  }
  return key;
}

RegValue *FindValue(RegKey *key, const std::string &name) {
  std::string want = Lower(name);
  for (RegValue &v : key->values)
    if (Lower(v.name) == want) return &v;
  return nullptr;
}

HKEY OpenHandle(const RegKeyPtr &key, REGSAM access) {
  Registry &r = TheRegistry();
  uintptr_t h = r.next_handle;
  r.next_handle += 4;
  KeyRef ref;
  ref.key = key;
  ref.access = access;
  r.handles[h] = ref;
  return (HKEY)h;
}

// This is false for a handle that is unknown or already closed.
bool CloseHandleOfKey(HKEY handle) { return TheRegistry().handles.erase((uintptr_t)handle) == 1; }

size_t OpenKeyHandles() { return TheRegistry().handles.size(); }

bool ParseTestPath(const std::string &path, RegKeyPtr *root, std::vector<std::string> *parts,
                   std::string *root_name) {
  EnsureReady();
  Registry &r = TheRegistry();
  size_t cut = path.find('\\');
  std::string head = Lower(path.substr(0, cut));
  parts->clear();
  // Root names match without regard to case, and HKCR maps to HKLM with the Software\Classes
  // prefix.
  if (head == "hklm" || head == "hkey_local_machine") {
    *root = r.machine;
    *root_name = "HKLM";
  } else if (head == "hkcu" || head == "hkey_current_user") {
    *root = r.user;
    *root_name = "HKCU";
  } else if (head == "hkcr" || head == "hkey_classes_root") {
    *root = r.machine;
    *root_name = "HKLM";
    *parts = kClassesPrefix;
  } else {
    return false;
  }
  std::string cur;
  std::string rest = cut == std::string::npos ? std::string() : path.substr(cut + 1);
  // The appended separator flushes the last component. Unlike SplitKeyPath, this skips empty
  // components, so "HKCU\\A\" gives {"A"}.
  for (char c : rest + "\\") {
    if (c != '\\') {
      cur += c;
    } else if (!cur.empty()) {
      parts->push_back(cur);
      cur.clear();
    }
  }
  return true;
}

RegKeyPtr KeyAtPath(const std::string &path, bool create) {
  RegKeyPtr root;
  std::vector<std::string> parts;
  std::string root_name;
  if (!ParseTestPath(path, &root, &parts, &root_name)) {
    // An unknown root gives null for a lookup, but stops the process when a key would be created.
    if (!create) return nullptr;
    fprintf(stderr, "winsim: unknown registry root in \"%s\"\n", path.c_str());
    abort();
  }
  // open_link is true, so a link key at the end of a test path is returned itself and not its
  // target.
  return WalkKeys(root, parts, create, nullptr, true);
}

void StoreValue(RegKey *key, const std::string &name, DWORD type, const std::vector<uint8_t> &bytes) {
  // An existing value keeps its position and the spelling of its name; only the type and data
  // change.
  if (RegValue *v = FindValue(key, name)) {
    v->type = type;
    v->data = bytes;
    return;
  }
  key->values.push_back(RegValue{name, type, bytes});
}

void EraseValue(RegKey *key, const std::string &name) {
  std::string want = Lower(name);
  for (auto it = key->values.begin(); it != key->values.end(); ++it) {
    if (Lower(it->name) != want) continue;
    // Only the first value matching without regard to case is removed; a missing name changes
    // nothing.
    key->values.erase(it);
    return;
  }
}

std::vector<uint8_t> SzData(const std::string &utf8) {
  // The terminator is included, so "ab" gives 6 bytes.
  std::vector<WCHAR> w = Wide(utf8);
  std::vector<uint8_t> out;
  for (WCHAR c : w) {
    out.push_back((uint8_t)((uint16_t)c & 0xff));
    out.push_back((uint8_t)((uint16_t)c >> 8));
  }
  return out;
}

bool RegistryInjected(const char *op, LPCWSTR name, LONG *error) {
  // Injected reports its error through the last error. That error becomes the returned status, and
  // the caller's last error is restored, because registry calls return a status instead of setting
  // the last error.
  DWORD saved = GetLastError();
  bool hit = Injected(op, name);
  *error = (LONG)GetLastError();
  SetLastError(saved);
  return hit;
}

}  // namespace winsim
