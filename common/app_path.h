/// \file
/// ReadAppPath: the installation folder that an installation recorded in "AppPath", as the
/// installer's next run and the uninstaller read it.
#pragma once
#include <windows.h>

// Bytes read from "AppPath" at most, terminator included.
const DWORD APP_PATH_MAX_BYTES = 472;
// The longest folder that can be recorded and read back whole: 235 characters.
const int APP_PATH_MAX_CHARACTERS = (int)(APP_PATH_MAX_BYTES / sizeof(WCHAR)) - 1;

// TRUE when "AppPath" could be read within APP_PATH_MAX_BYTES and is not empty; it is then in
// destination[units], terminated whether or not it was stored with a terminator. The value's
// type is not examined here: with `type` given, it receives it for the caller to judge. FALSE
// leaves destination empty.
BOOL ReadAppPath(LPWSTR destination, DWORD units, DWORD *type);
