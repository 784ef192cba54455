/// \file
/// Bounded copies of UTF-16 text into fixed buffers, for the installer and the uninstaller.
/// Unlike lstrcpyW and lstrcatW they never write past the buffer and never hide a fault: text
/// that does not fit leaves the buffer as it was and the call returns FALSE.
#pragma once
#include <windows.h>

// Copies source, terminator included, into destination[capacity].
BOOL CopyText(LPWSTR destination, SIZE_T capacity, LPCWSTR source);
// Appends source to the text already in destination[capacity].
BOOL AppendText(LPWSTR destination, SIZE_T capacity, LPCWSTR source);
// Writes first, then second and third when given, one after the other into
// destination[capacity], terminator included.
BOOL JoinText(LPWSTR destination, SIZE_T capacity, LPCWSTR first, LPCWSTR second, LPCWSTR third);
