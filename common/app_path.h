/// \file
/// ReadAppPath: the installation folder that an installation recorded in "AppPath", as the
/// installer's next run and the uninstaller read it.
#pragma once
#include <windows.h>

// Bytes read from "AppPath" at most, terminator included: 235 units of text.
const DWORD APP_PATH_MAX_BYTES = 472;

// TRUE when "AppPath" is a REG_SZ of text that fits APP_PATH_MAX_BYTES and is not empty; it is
// then in destination[units], terminated whether or not it was stored with a terminator.
// FALSE leaves destination empty.
BOOL ReadAppPath(LPWSTR destination, DWORD units);
