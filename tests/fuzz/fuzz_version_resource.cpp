// The version resource reader over any bytes: it reads only within the block it is given (the
// block sits on the heap at its exact size, so a read past it is caught) and answers without
// looping; a block that names the product must start with the resource's own key.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  BYTE *block = new BYTE[size ? size : 1];
  if (size) std::memcpy(block, data, size);
  BOOL names = VersionResourceNamesProduct(block, (DWORD)size);
  static const char kKey[] = "V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0";
  if (names && (size < 6 + sizeof kKey - 1 || std::memcmp(block + 6, kKey, sizeof kKey - 1) != 0)) std::abort();
  delete[] block;
  return 0;
}
