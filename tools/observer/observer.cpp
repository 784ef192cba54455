/// \file
/// The observer's listings (observer.h) with Win32 calls only: RegOpenKeyExW, RegQueryInfoKeyW,
/// RegEnumKeyExW, RegEnumValueW, RegQueryValueExW, RegCloseKey; FindFirstFileW, FindNextFileW,
/// FindClose, GetFileAttributesW; CreateFileW, ReadFile, CloseHandle. The lines' text is the
/// registry text form (tools/registry-text), on both sides.
/// Wide text is kept in vectors: on Linux WCHAR is a 16-bit wchar_t that the C++ library's wide
/// strings do not know.
#include "tools/observer/observer.h"

#include "tools/registry-text/registry_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace observer {
namespace {

using Wide = std::vector<WCHAR>;  // not terminated; Terminated() adds one for a call

Wide Terminated(Wide w) {
  w.push_back(0);
  return w;
}

Wide FromUtf8(const std::string &s) {
  Wide out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = (unsigned char)s[i];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra ? c & (0x3F >> extra) : c;
    for (int k = 1; k <= extra && i + k < s.size(); ++k) code = code << 6 | ((unsigned char)s[i + k] & 0x3F);
    i += 1 + extra;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back((WCHAR)(0xD800 | code >> 10));
      out.push_back((WCHAR)(0xDC00 | (code & 0x3FF)));
    } else {
      out.push_back((WCHAR)code);
    }
  }
  return out;
}

std::string AsciiLower(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

bool LessIgnoringCase(const std::string &a, const std::string &b) { return AsciiLower(a) < AsciiLower(b); }

bool Fail(Listing *listing, const std::string &why) {
  listing->error = why;
  return false;
}

// --- registry ---------------------------------------------------------------------------------

struct Name {
  Wide name;
  std::string shown;  // UTF-8, for sorting and printing
};

// Names of a key's values or subkeys, sorted ignoring case. Sizes come from RegQueryInfoKeyW;
// the +1 is the terminator, which its counts leave out.
bool Names(Listing *listing, HKEY key, bool values, std::vector<Name> *out) {
  DWORD subkeys = 0, max_subkey = 0, count = 0, max_value = 0;
  LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &max_subkey, nullptr, &count,
                                    &max_value, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) return Fail(listing, "RegQueryInfoKeyW: " + std::to_string(status));
  DWORD n = values ? count : subkeys;
  Wide name((values ? max_value : max_subkey) + 1);
  out->clear();
  for (DWORD i = 0; i < n; ++i) {
    // Reset on each pass: the enum call takes the buffer size in and writes back the length it
    // copied, without the terminator.
    DWORD chars = (DWORD)name.size();
    status = values ? RegEnumValueW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr)
                    : RegEnumKeyExW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS)
      return Fail(listing, (values ? "RegEnumValueW: " : "RegEnumKeyExW: ") + std::to_string(status));
    // Only `chars` units are kept, so the terminator and any leftovers from a longer earlier name
    // are dropped.
    Wide w(name.begin(), name.begin() + chars);
    out->push_back({w, Utf8(w.data(), w.size())});
  }
  // std::sort is not stable, so names that differ only in ASCII case may come out in either order.
  std::sort(out->begin(), out->end(), [](const Name &a, const Name &b) { return LessIgnoringCase(a.shown, b.shown); });
  return true;
}

// Two queries: the first passes no buffer and only learns the type and byte size, and the second
// fills the buffer. An empty value skips the second call.
bool ValueLine(Listing *listing, HKEY key, const Name &value) {
  Wide name = Terminated(value.name);
  DWORD type = 0, size = 0;
  LSTATUS status = RegQueryValueExW(key, name.data(), nullptr, &type, nullptr, &size);
  std::vector<BYTE> data(size);
  if (status == ERROR_SUCCESS && size) status = RegQueryValueExW(key, name.data(), nullptr, &type, data.data(), &size);
  if (status != ERROR_SUCCESS)
    return Fail(listing, "RegQueryValueExW \"" + value.shown + "\": " + std::to_string(status));
  // The second call may report fewer bytes than the first did, so the buffer is trimmed to what
  // was written.
  data.resize(size);
  // The unnamed (default) value is always passed as an empty string.
  listing->out += RegistryValueLine(value.name.empty() ? std::string() : value.shown, type, data.data(), data.size());
  return true;
}

// The view flag from a prior "view" command is applied to every open. A failure only returns false
// and leaves `error` for the caller to set.
bool OpenSubkey(Listing *listing, HKEY key, const Wide &name, HKEY *child) {
  Wide terminated = Terminated(name);
  return RegOpenKeyExW(key, terminated.data(), 0, KEY_READ | listing->view, child) == ERROR_SUCCESS;
}

// The key's path, its values, then each subkey in full.
bool DumpKey(Listing *listing, HKEY key, const std::string &path) {
  listing->out += path + "\n";
  std::vector<Name> values, subkeys;
  if (!Names(listing, key, true, &values)) return false;
  for (const Name &v : values)
    if (!ValueLine(listing, key, v)) return false;
  if (!Names(listing, key, false, &subkeys)) return false;
  for (const Name &k : subkeys) {
    HKEY child;
    // Inside a dump, a subkey that cannot be opened fails the whole listing, unlike a missing step
    // on the way down in RegDump.
    if (!OpenSubkey(listing, key, k.name, &child)) return Fail(listing, "RegOpenKeyExW " + path + "\\" + k.shown);
    bool ok = DumpKey(listing, child, path + "\\" + k.shown);
    // The child is closed before `ok` is checked, so its handle is released on failure too.
    RegCloseKey(child);
    if (!ok) return false;
  }
  return true;
}

// Splits only on backslashes and drops empty parts, so "hklm\\\\Software\\" gives {"hklm",
// "Software"}. The appended backslash flushes the last part.
std::vector<std::string> SplitPath(const std::string &path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path + "\\") {
    if (c != '\\') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

// Root names match ignoring ASCII case. HKCR is read as HKLM\Software\Classes and printed under
// that path.
bool RegDump(Listing *listing, const std::string &key_path) {
  std::vector<std::string> parts = SplitPath(key_path);
  if (parts.empty()) return Fail(listing, "regdump needs a key path");
  std::string head = AsciiLower(parts[0]);
  parts.erase(parts.begin());
  HKEY root;
  std::string path;
  if (head == "hklm" || head == "hkey_local_machine") {
    root = HKEY_LOCAL_MACHINE;
    path = "HKLM";
  } else if (head == "hkcu" || head == "hkey_current_user") {
    root = HKEY_CURRENT_USER;
    path = "HKCU";
  } else if (head == "hkcr" || head == "hkey_classes_root") {
    root = HKEY_LOCAL_MACHINE;
    path = "HKLM";
    parts.insert(parts.begin(), {"Software", "Classes"});
  } else {
    return Fail(listing, "regdump: unknown root \"" + head + "\"");
  }
  // Each step is shown with its name as stored, found among the parent's subkeys.
  HKEY key = root;
  for (const std::string &part : parts) {
    std::vector<Name> subkeys;
    bool ok = Names(listing, key, false, &subkeys);
    const Name *found = nullptr;
    // There is no break here, so if several subkeys match ignoring case, the last one in sorted
    // order is used.
    for (const Name &k : subkeys)
      if (AsciiLower(k.shown) == AsciiLower(part)) found = &k;
    HKEY child = nullptr;
    // A step that is found but cannot be opened is treated like a missing key.
    if (ok && found && !OpenSubkey(listing, key, found->name, &child)) child = nullptr;
    if (found) path += "\\" + found->shown;
    // The predefined root handle is never closed; every key opened along the way is closed once
    // its child is taken.
    if (key != root) RegCloseKey(key);
    if (!ok) return false;
    if (!child) return true;  // a missing key prints nothing
    key = child;
  }
  // With no parts after the root, as in "HKLM", the whole root is dumped.
  bool ok = DumpKey(listing, key, path);
  if (key != root) RegCloseKey(key);
  return ok;
}

// --- files ------------------------------------------------------------------------------------

struct FileEntry {
  std::string path;  // relative, UTF-8, folders ending in a backslash
  // For folders both are 0; last_write is the raw FILETIME joined into 64 bits.
  uint64_t size, last_write;
  bool folder;
};

// Walks the folder depth-first. Each folder's entry is pushed before its contents, and `dir` is
// held without a terminator.
bool ListFiles(Listing *listing, const Wide &dir, const Wide &relative, std::vector<FileEntry> *out) {
  static const WCHAR kBackslash[] = {'\\', 0}, kAll[] = {'\\', '*', 0};
  Wide pattern = dir;
  // kAll's three units include the terminator, so `pattern` is ready for FindFirstFileW.
  pattern.insert(pattern.end(), kAll, kAll + 3);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern.data(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // An empty or vanished folder lists nothing and is not an error.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ||
           Fail(listing, "FindFirstFileW " + Utf8(dir.data(), dir.size()) + ": " + std::to_string(error));
  }
  bool ok = true;
  do {
    // cFileName is a fixed array, so the name is cut at its first NUL.
    Wide name(found.cFileName, std::find(found.cFileName, found.cFileName + MAX_PATH, (WCHAR)0));
    // In a do-while, `continue` jumps to the condition, so FindNextFileW still runs after "." and
    // "..".
    if ((name.size() == 1 && name[0] == '.') || (name.size() == 2 && name[0] == '.' && name[1] == '.')) continue;
    Wide rel = relative;
    rel.insert(rel.end(), name.begin(), name.end());
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      rel.push_back('\\');
      out->push_back({Utf8(rel.data(), rel.size()), 0, 0, true});
      Wide sub = dir;
      // Only the backslash is added here; the recursive call terminates `sub` through its own
      // pattern.
      sub.insert(sub.end(), kBackslash, kBackslash + 1);
      sub.insert(sub.end(), name.begin(), name.end());
      // A failure deeper down sets `ok` to false, which ends this loop and is passed up.
      ok = ListFiles(listing, sub, rel, out);
    } else {
      uint64_t size = (uint64_t)found.nFileSizeHigh << 32 | found.nFileSizeLow;
      uint64_t time = (uint64_t)found.ftLastWriteTime.dwHighDateTime << 32 | found.ftLastWriteTime.dwLowDateTime;
      out->push_back({Utf8(rel.data(), rel.size()), size, time, false});
    }
  } while (ok && FindNextFileW(find, &found));
  FindClose(find);
  return ok;
}

// The 64-bit FNV-1a hash of a file's bytes, read through the platform's file calls.
bool HashFile(Listing *listing, const Wide &path, uint64_t *hash) {
  HANDLE file = CreateFileW(Terminated(path).data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return Fail(listing, "CreateFileW " + Utf8(path.data(), path.size()) + ": " + std::to_string(GetLastError()));
  *hash = 0xcbf29ce484222325ull;
  std::vector<BYTE> buffer(1 << 16);
  DWORD got = 0;
  bool ok;
  // The file is read in 64 KiB chunks until ReadFile succeeds with zero bytes (end of file) or
  // fails.
  while ((ok = ReadFile(file, buffer.data(), (DWORD)buffer.size(), &got, nullptr) != 0) && got)
    for (DWORD i = 0; i < got; ++i) *hash = (*hash ^ buffer[i]) * 0x100000001b3ull;
  // Fail's return value is ignored here because `ok` already carries the result; the handle is
  // closed on both paths.
  if (!ok) Fail(listing, "ReadFile " + Utf8(path.data(), path.size()) + ": " + std::to_string(GetLastError()));
  CloseHandle(file);
  return ok;
}

// "files" and, with hashes, "hashes": the folder's entries sorted, as their lines.
bool Files(Listing *listing, const std::string &path, bool hashes) {
  Wide dir = FromUtf8(path);
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  DWORD attributes = GetFileAttributesW(Terminated(dir).data());
  // A missing path, or one that is not a folder, prints nothing and succeeds.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  std::vector<FileEntry> entries;
  if (!ListFiles(listing, dir, Wide(), &entries)) return false;
  std::sort(entries.begin(), entries.end(),
            [](const FileEntry &a, const FileEntry &b) { return LessIgnoringCase(a.path, b.path); });
  // The text is built locally and appended only at the end, so a failure part-way leaves
  // `listing->out` untouched by this call.
  std::string out = Utf8(dir.data(), dir.size()) + "\n";
  for (const FileEntry &e : entries) {
    // In hashes mode, folder entries are left out entirely.
    if (hashes && !e.folder) {
      Wide file = dir;
      file.push_back('\\');
      // The stored UTF-8 relative path is converted back to wide text to rebuild the full path for
      // opening.
      Wide relative = FromUtf8(e.path);
      file.insert(file.end(), relative.begin(), relative.end());
      uint64_t hash = 0;
      if (!HashFile(listing, file, &hash)) return false;
      char hex[20];
      // Sixteen zero-padded hex digits plus the NUL fit the 20-byte buffer.
      snprintf(hex, sizeof hex, "%016llx", (unsigned long long)hash);
      out += "  " + e.path + " fnv1a64 " + hex + "\n";
    } else if (!hashes) {
      // For example "  sub\\a.txt 12 bytes, last write " followed by the raw FILETIME number; a
      // folder line is just its path, ending in a backslash.
      out += "  " + e.path +
             (e.folder ? "" : " " + std::to_string(e.size) + " bytes, last write " + std::to_string(e.last_write)) + "\n";
    }
  }
  listing->out += out;
  return true;
}

}  // namespace

std::string Utf8(const WCHAR *text, size_t length) { return Utf16ToUtf8(text, length); }

// Control units become caret notation: 0x09 gives "^I", 0x1B gives "^[", and 0x7F gives "^?".
// Other units pass through unchanged.
std::string Shown(const WCHAR *text, size_t length) {
  Wide out;
  for (size_t i = 0; i < length; ++i) {
    WCHAR c = text[i];
    if (c < 0x20 || c == 0x7F) {
      out.push_back('^');
      out.push_back(c == 0x7F ? (WCHAR)'?' : (WCHAR)(c + 0x40));
    } else {
      out.push_back(c);
    }
  }
  return Utf8(out.data(), out.size());
}

// The same four words that Run dispatches on.
bool IsCommand(const std::string &word) {
  return word == "view" || word == "regdump" || word == "files" || word == "hashes";
}

bool Run(Listing *listing, const std::string &command, const std::string &operand) {
  // Cleared first so a message from an earlier call does not remain after a success.
  listing->error.clear();
  if (command == "regdump") return RegDump(listing, operand);
  if (command == "files") return Files(listing, operand, false);
  if (command == "hashes") return Files(listing, operand, true);
  if (command == "view") {
    if (operand != "32" && operand != "64") return Fail(listing, "view needs 32 or 64");
    // The chosen view stays in `listing` and applies to every later regdump until it is changed.
    listing->view = operand == "32" ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    return true;
  }
  return Fail(listing, "unknown listing command \"" + command + "\"");
}

}  // namespace observer
