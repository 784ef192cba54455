/// \file
/// LoadLibraryExW as data and FreeLibrary: a PE32 or PE32+ file's resource section is read
/// through its section table, as the loader maps it; FindResourceW then finds the file's
/// resources by type, name and the first language.
#include "../files/files.h"
#include "modules.h"

#include <deque>
#include <memory>

namespace winsim {
namespace {

struct DataResource {
  // The same fields in the same order as the running program's resource record, which
  // SizeofResource and LoadResource read through the HRSRC.
  std::string type, name;
  const uint8_t *data = nullptr;
  DWORD size = 0;
  bool removed = false;
};

struct DataModule {
  std::vector<uint8_t> image;  // the file's bytes
  std::deque<DataResource> resources;
};

std::map<uintptr_t, std::unique_ptr<DataModule>> &Modules() {
  static std::map<uintptr_t, std::unique_ptr<DataModule>> modules;
  return modules;
}
uintptr_t g_next_module = 0x10000002;  // data modules' handles have the low bit set, as the platform's

uint32_t Read32(const std::vector<uint8_t> &b, size_t at) {
  return at + 4 > b.size() ? 0 : b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
uint16_t Read16(const std::vector<uint8_t> &b, size_t at) {
  return at + 2 > b.size() ? 0 : (uint16_t)(b[at] | b[at + 1] << 8);
}

struct Section {
  uint32_t rva, size, file_offset;
};

// The file offset of an address inside a section; 0 when none holds it.
size_t FileOffset(const std::vector<Section> &sections, uint32_t rva, uint32_t bytes) {
  for (const Section &s : sections)
    if (rva >= s.rva && (uint64_t)rva + bytes <= (uint64_t)s.rva + s.size) return s.file_offset + (rva - s.rva);
  return 0;
}

// A resource directory entry's id: "#n" or the upper-case name.
std::string EntryId(const std::vector<uint8_t> &b, size_t rsrc, uint32_t id) {
  if (!(id & 0x80000000u)) return "#" + std::to_string(id & 0xFFFF);
  size_t at = rsrc + (id & 0x7FFFFFFFu);
  std::vector<WCHAR> name;
  for (uint16_t n = Read16(b, at), i = 0; i < n; ++i) name.push_back((WCHAR)Read16(b, at + 2 + 2 * i));
  name.push_back(0);
  std::string s = Utf8(name.data());
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return s;
}

// Type, name, then the first language of each: the three levels of the resource directory.
bool ReadResources(DataModule *m) {
  const std::vector<uint8_t> &b = m->image;
  if (Read16(b, 0) != 0x5A4D) return false;  // "MZ"
  uint32_t pe = Read32(b, 0x3C);
  if (Read32(b, pe) != 0x4550) return false;  // "PE\0\0"
  uint16_t sections = Read16(b, pe + 6), optional_size = Read16(b, pe + 20);
  size_t optional = pe + 24;
  uint16_t magic = Read16(b, optional);
  size_t directories = optional + (magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0);
  if (directories == optional) return false;
  uint32_t rsrc_rva = Read32(b, directories + 2 * 8);
  std::vector<Section> table;
  for (uint16_t i = 0; i < sections; ++i) {
    size_t at = optional + optional_size + 40 * i;
    table.push_back(Section{Read32(b, at + 12), Read32(b, at + 16), Read32(b, at + 20)});
  }
  size_t rsrc = rsrc_rva ? FileOffset(table, rsrc_rva, 16) : 0;
  if (!rsrc) return true;  // no resources
  auto entries = [&](size_t dir, std::vector<std::pair<uint32_t, uint32_t>> *out) {
    uint32_t count = (uint32_t)Read16(b, dir + 12) + Read16(b, dir + 14);
    for (uint32_t i = 0; i < count && i < 4096; ++i) out->push_back({Read32(b, dir + 16 + 8 * i), Read32(b, dir + 20 + 8 * i)});
  };
  std::vector<std::pair<uint32_t, uint32_t>> types;
  entries(rsrc, &types);
  for (const auto &type : types) {
    if (!(type.second & 0x80000000u)) continue;
    std::vector<std::pair<uint32_t, uint32_t>> names;
    entries(rsrc + (type.second & 0x7FFFFFFFu), &names);
    for (const auto &name : names) {
      if (!(name.second & 0x80000000u)) continue;
      std::vector<std::pair<uint32_t, uint32_t>> languages;
      entries(rsrc + (name.second & 0x7FFFFFFFu), &languages);
      if (languages.empty() || (languages[0].second & 0x80000000u)) continue;
      size_t entry = rsrc + languages[0].second;
      uint32_t data_rva = Read32(b, entry), data_size = Read32(b, entry + 4);
      size_t at = FileOffset(table, data_rva, data_size);
      if (!at || at + data_size > b.size()) continue;
      m->resources.push_back(DataResource{EntryId(b, rsrc, type.first), EntryId(b, rsrc, name.first), b.data() + at, data_size, false});
    }
  }
  return true;
}

}  // namespace

bool IsDataModule(HMODULE module) { return Modules().count((uintptr_t)module) != 0; }

HRSRC FindDataModuleResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  auto id = [](LPCWSTR s) {
    if (IS_INTRESOURCE(s)) return "#" + std::to_string((unsigned)(ULONG_PTR)s);
    std::string u = Utf8(s);
    for (char &c : u)
      if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return u;
  };
  DataModule *m = Modules()[(uintptr_t)module].get();
  for (DataResource &r : m->resources)
    if (r.type == id(type) && r.name == id(name)) return (HRSRC)&r;
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

void ResetDataModules() { Modules().clear(); }

size_t DataModuleCount() { return Modules().size(); }

}  // namespace winsim

using namespace winsim;

extern "C" HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE, DWORD flags) {
  if (Injected("LoadLibraryExW", name)) return nullptr;
  // Only loading as data is modelled: nothing of the file runs.
  if (!(flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  std::unique_ptr<DataModule> m(new DataModule);
  Resolved r = Resolve(name);
  if (r.error || !r.exists || r.is_dir)
    return SetLastError(!r.error && r.exists ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND), nullptr;
  if (!ReadHostFile(r.host, &m->image)) return SetLastError(ERROR_ACCESS_DENIED), nullptr;
  if (!ReadResources(m.get())) return SetLastError(ERROR_BAD_EXE_FORMAT), nullptr;
  uintptr_t h = g_next_module;
  g_next_module += 4;
  Modules()[h] = std::move(m);
  return (HMODULE)h;
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE module) {
  if (!Modules().erase((uintptr_t)module)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  return TRUE;
}
