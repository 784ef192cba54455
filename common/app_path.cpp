/// \file
/// ReadAppPath: one bounded read of the recorded installation folder.
#include "common/app_path.h"

#include "common/product.h"

BOOL ReadAppPath(LPWSTR destination, DWORD units, DWORD *type) {
  // Straight into the zero-filled destination, bounded inside it, so the text that lands there
  // is terminated even when the stored value is not (nor is text at all).
  ZeroMemory(destination, units * sizeof(WCHAR));
  DWORD bytes = (units - 1) * sizeof(WCHAR);
  if (bytes > APP_PATH_MAX_BYTES) bytes = APP_PATH_MAX_BYTES;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PRODUCT_KEY_PATH, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return FALSE;
  LONG result = RegQueryValueExW(key, PRODUCT_APP_PATH_VALUE, NULL, type, (LPBYTE)destination, &bytes);
  RegCloseKey(key);
  if (result == ERROR_SUCCESS && destination[0]) return TRUE;
  destination[0] = 0;  // a value too long leaves the buffer's contents undefined
  return FALSE;
}
