/// \file
/// KERNEL32 resource subset: the module's resources, read from the .res that windres makes
/// out of resources/ and that the test executable embeds.
#pragma once

#include "winsim/types.h"

#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

// A program file loaded as data only, for its resources: its code is not run and its imports
// are not loaded. winsim: PE32 and PE32+ files, resources read from their resource section.
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif
WINSIM_EXTERN_C HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags);
WINSIM_EXTERN_C BOOL WINAPI FreeLibrary(HMODULE module);
// The running program's resources for GetModuleHandleW's module or null; a loaded file's own.
WINSIM_EXTERN_C HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
WINSIM_EXTERN_C DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
WINSIM_EXTERN_C HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
WINSIM_EXTERN_C LPVOID WINAPI LockResource(HGLOBAL data);
