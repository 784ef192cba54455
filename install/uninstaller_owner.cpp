/// \file
/// MayReplaceUninstaller: an uninstall.exe already in the destination is replaced only when
/// its version resource names this product.
#include "install/install.h"

#include "common/product_file.h"

BOOL MayReplaceUninstaller(LPCWSTR path) {
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return TRUE;  // nothing there to keep
  return ReadProductFile(path) == PRODUCT_FILE_OURS;
}
