/// \file
/// What a program file says it is: its version resource, read as data, never run.
#pragma once
#include <windows.h>

// Whether some string table of a version resource (size bytes at data, read only within them)
// says ProductName is this product.
BOOL VersionResourceNamesProduct(const BYTE *data, DWORD size);
