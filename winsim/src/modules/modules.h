/// \file
/// Program files loaded as data (LoadLibraryExW with LOAD_LIBRARY_AS_DATAFILE): their
/// resources, found by FindResourceW and read through the usual resource calls.
#pragma once

#include "../world/world.h"

namespace winsim {

bool IsDataModule(HMODULE module);
// A resource of a loaded file: the HRSRC is a record that SizeofResource and LoadResource read
// like the running program's.
HRSRC FindDataModuleResource(HMODULE module, LPCWSTR name, LPCWSTR type);
void ResetDataModules();

}  // namespace winsim
