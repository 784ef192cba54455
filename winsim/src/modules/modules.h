/// \file
/// modules/: the running program and the files it loads: its embedded resources, program
/// files loaded as data, its own path and its DLL search order. It includes world/ and files/.
#pragma once

#include "../world/world.h"

namespace winsim {

// --- The program's resources (resources.cpp) -----------------------------------------------
// Read from the embedded .res; the test control replaces or removes one of integer id.
// The bytes of one of integer id, empty when there is none or it was removed.
std::vector<uint8_t> ModuleResourceBytes(LPCWSTR type, WORD id);
void ReplaceModuleResource(LPCWSTR type, WORD id, const void *data, size_t size);
void RemoveModuleResource(LPCWSTR type, WORD id);
// Back to the embedded ones only, and no program file loaded as data.
void ResetResources();

// --- Program files loaded as data (data_modules.cpp) ---------------------------------------
// LoadLibraryExW with LOAD_LIBRARY_AS_DATAFILE: their resources, found by FindResourceW and
// read through the usual resource calls.
bool IsDataModule(HMODULE module);
// A resource of a loaded file: the HRSRC is a record that SizeofResource and LoadResource read
// like the running program's.
HRSRC FindDataModuleResource(HMODULE module, LPCWSTR name, LPCWSTR type);
size_t DataModuleCount();
void ResetDataModules();

// --- The program's path (module_path.cpp) --------------------------------------------------
// What GetModuleFileNameW answers; a new world has "C:\\winsim\\program.exe".
std::string &ModulePath();

// --- DLL search (kernel_dll_dirs.cpp) ------------------------------------------------------
// Its records are kept in the world's call table under names no platform operation has, so
// Reset clears them along with the counters they are compared with: the flags in force, the
// counters as they stood when the flags were first set (one per operation, and their sum),
// whether the system predates SetDefaultDllDirectories, and whether SetDllDirectoryW("") took
// the current folder out of the search.
constexpr char kDllSearchFlagsKey[] = "winsim:dll-search-flags";
constexpr char kBeforeDllSearchKey[] = "winsim:before-dll-search:";
constexpr char kBeforeDllSearchAllKey[] = "winsim:before-dll-search";
constexpr char kWithoutDefaultDllDirectoriesKey[] = "winsim:without-default-dll-directories";
constexpr char kCurrentFolderLeftKey[] = "winsim:current-folder-left-dll-search";

}  // namespace winsim
