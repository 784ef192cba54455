/// \file
/// registry/: the in-memory registry (one key tree per root, the table of open key handles)
/// with the registry calls; control/ dumps a tree as text. It includes only world/.
#pragma once

#include "../world/world.h"

#include <memory>

namespace winsim {

struct RegValue {
  std::string name;  // as first stored
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};

struct RegKey {
  std::string name;  // as created
  bool deleted = false;
  std::map<std::string, std::shared_ptr<RegKey>> subkeys;  // by lower-case name
  std::vector<RegValue> values;                           // in the order they were first set
};
using RegKeyPtr = std::shared_ptr<RegKey>;

// The key a handle stands for, with the rights it was opened with. Predefined roots have every
// right. HKEY_CLASSES_ROOT is HKLM\Software\Classes: `prefix` receives the path below the real
// root that a sub-key path must be appended to ("Software", "Classes"), and `key` that root.
struct KeyRef {
  RegKeyPtr key;
  REGSAM access = 0;
  std::vector<std::string> prefix;
};
LONG LookupKey(HKEY handle, KeyRef *ref);

// Splits a sub-key path at backslashes. A leading backslash is an error (ERROR_BAD_PATHNAME);
// a trailing one is ignored.
LONG SplitKeyPath(LPCWSTR sub_key, std::vector<std::string> *parts);

// Walks `parts` down from `from`. With `create`, missing keys are made (and *created is set
// when at least one was). Returns null when a key is missing and not created. Registry links
// (a key whose REG_LINK value "SymbolicLinkValue" names "\Registry\Machine\<path>") are
// followed, the last one only without `open_link` (REG_OPTION_OPEN_LINK).
RegKeyPtr WalkKeys(const RegKeyPtr &from, const std::vector<std::string> &parts, bool create, bool *created,
                   bool open_link = false);
// Whether the key is a link; *parts receives its target below HKLM (empty if it is elsewhere).
bool LinkTarget(const RegKey &key, std::vector<std::string> *parts);

RegValue *FindValue(RegKey *key, const std::string &name);
HKEY OpenHandle(const RegKeyPtr &key, REGSAM access);
bool CloseHandleOfKey(HKEY handle);
// Key handles open now (predefined roots excluded).
size_t OpenKeyHandles();
// Back to empty trees and no open handle.
void ResetRegistry();

// Test-control paths ("HKLM\\Software\\X"): the root's key and the parts below it; the
// canonical spelling of the root ("HKLM", "HKCU") for printing.
bool ParseTestPath(const std::string &path, RegKeyPtr *root, std::vector<std::string> *parts,
                   std::string *root_name);
// The key at such a path, without counted calls or faults: how the test control and winsim's
// own records (the pending renames) reach the tree. A link key is the key itself, as with
// REG_OPTION_OPEN_LINK. With `create`, missing keys are made, and an unknown root stops the
// program (a mistake of the caller); without it, null when the key is missing.
RegKeyPtr KeyAtPath(const std::string &path, bool create);
// Sets a value (replacing the data and type of one of that name) or removes it; names compare
// ignoring case.
void StoreValue(RegKey *key, const std::string &name, DWORD type, const std::vector<uint8_t> &bytes);
void EraseValue(RegKey *key, const std::string &name);
// REG_SZ data: the UTF-16LE string with its terminator.
std::vector<uint8_t> SzData(const std::string &utf8);

// Registry calls report their failures by return value only; an injected fault is read from
// the last error, which the call then restores.
bool RegistryInjected(const char *op, LPCWSTR name, LONG *error);

}  // namespace winsim
