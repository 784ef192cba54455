/// \file
/// Little-endian words in byte buffers the system hands over (reparse data, version resources,
/// the payload's table): read byte by byte, so no alignment is assumed.
#pragma once
#include <windows.h>

inline WORD ReadWord(const BYTE *p) { return (WORD)(p[0] | p[1] << 8); }

inline DWORD ReadDword(const BYTE *p) {
  return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}
