/// \file
/// ReadProductFile: whether a file is a program of this product, as its version resource says.
/// The installer replaces, and the uninstaller removes, only a program of ours.
#pragma once
#include <windows.h>

enum ProductFile {
  PRODUCT_FILE_OURS,        // its version resource names this product
  PRODUCT_FILE_NOT_OURS,    // not a program, no version resource, or another product's
  PRODUCT_FILE_UNREADABLE,  // it could not be read (in use, access denied, out of memory)
};

ProductFile ReadProductFile(LPCWSTR path);
