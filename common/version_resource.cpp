/// \file
/// VersionResourceNamesProduct: reads a version resource's string tables as data, within the
/// bytes given, for a ProductName that is this product.
#include "common/version_resource.h"

#include "common/little_endian.h"
#include "common/product.h"

static const WCHAR kProductKey[] = L"ProductName";
static const WCHAR kProduct[] = L"" PRODUCT_TITLE;

static DWORD Align4(DWORD n) { return (n + 3) & ~3u; }

// One block of a version resource: 16-bit length, value length and type (1: text, counted in
// UTF-16 units), a terminated key, then the value and the children, each on a 4-byte boundary.
struct VersionBlock {
  const BYTE *at;
  DWORD length;    // bytes, children included; at least the header
  BOOL key_match;  // the key is the one asked for (any key when none was asked)
  DWORD value;     // offset of the value
  DWORD children;  // offset of the first child
};

// FALSE when the block does not fit in `room` bytes.
static BOOL ReadBlock(const BYTE *at, DWORD room, LPCWSTR key, VersionBlock *block) {
  if (room < 6) return FALSE;
  block->at = at;
  block->length = ReadWord(at);
  if (block->length < 6 || block->length > room) return FALSE;
  block->key_match = TRUE;
  DWORD i = 6;
  for (;; i += 2) {
    if (i + 2 > block->length) return FALSE;
    WORD c = ReadWord(at + i);
    if (key && c != *key) block->key_match = FALSE;
    if (key && *key) ++key;
    if (!c) break;
  }
  DWORD value_bytes = ReadWord(at + 2) * (ReadWord(at + 4) == 1 ? 2u : 1u);
  block->value = Align4(i + 2);
  block->children = Align4(block->value + value_bytes);
  return block->value + value_bytes <= block->length;
}

// The child of `parent` at *offset whose key is `key`; *offset moves past each child read.
static BOOL NextChild(const VersionBlock *parent, DWORD *offset, LPCWSTR key, VersionBlock *child) {
  while (*offset < parent->length) {
    if (!ReadBlock(parent->at + *offset, parent->length - *offset, key, child)) return FALSE;
    *offset = Align4(*offset + child->length);
    if (child->key_match) return TRUE;
  }
  return FALSE;
}

static BOOL ValueIsProduct(const VersionBlock *string) {
  const BYTE *value = string->at + string->value;
  DWORD room = string->length - string->value;
  for (DWORD i = 0; i * 2 + 2 <= room; ++i) {
    if (ReadWord(value + 2 * i) != kProduct[i]) return FALSE;
    if (!kProduct[i]) return TRUE;
  }
  return FALSE;
}

BOOL VersionResourceNamesProduct(const BYTE *data, DWORD size) {
  VersionBlock root, info, table, string;
  if (!ReadBlock(data, size, L"VS_VERSION_INFO", &root) || !root.key_match) return FALSE;
  for (DWORD i = root.children; NextChild(&root, &i, L"StringFileInfo", &info);)
    for (DWORD j = info.children; NextChild(&info, &j, NULL, &table);)
      for (DWORD k = table.children; NextChild(&table, &k, kProductKey, &string);)
        if (ValueIsProduct(&string)) return TRUE;
  return FALSE;
}
