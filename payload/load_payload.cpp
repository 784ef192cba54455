/// \file
/// LoadPayloadImage: find RCDATA 102, check its size, decode it into the 4 MiB block, verify the
/// image's size and checksum and derive the ten entries from its table.
#include "common/little_endian.h"
#include "payload/payload.h"

// Fills the ten entries from the table and returns where the last one ends. The end is summed
// in 64 bits, so sizes that wrap past 2^32 cannot add up to the image's size and slip an entry
// outside the image or back into the table; each entry's offset is the running sum, so an end
// no larger than the image's size keeps every entry inside it.
static ULONGLONG FillEntries(const BYTE *image, PayloadEntry *entries) {
  const BYTE *row = image;
  ULONGLONG end = PAYLOAD_TABLE_SIZE;
  for (DWORD i = 0; i < PAYLOAD_ENTRY_COUNT; ++i, row += PAYLOAD_ROW_SIZE) {
    PayloadEntry *entry = &entries[i];
    entry->offset = (DWORD)end;
    entry->size = ReadDword(row);
    entry->mtime.dwLowDateTime = ReadDword(row + 4);
    entry->mtime.dwHighDateTime = ReadDword(row + 8);
    end += entry->size;
  }
  return end;
}

static DWORD FindPayloadResource(PayloadSource *source) {
  HRSRC resource = FindResourceW(source->instance, MAKEINTRESOURCEW(PAYLOAD_RESOURCE_ID), RT_RCDATA);
  if (!resource) {
    *source->data = NULL;
    return LOAD_NO_RESOURCE;
  }
  *source->size = SizeofResource(source->instance, resource);
  if (*source->size == 0) {
    *source->data = NULL;
    return LOAD_NO_RESOURCE;
  }
  HGLOBAL loaded = LoadResource(source->instance, resource);
  if (!loaded) {
    *source->data = NULL;
    return LOAD_NO_RESOURCE;
  }
  *source->data = (const BYTE *)LockResource(loaded);
  return *source->data ? LOAD_OK : LOAD_NO_RESOURCE;
}

DWORD LoadPayloadImage(PayloadSource *source, OutputBuffer *output, PayloadEntry *entries) {
  DWORD result = FindPayloadResource(source);
  if (result != LOAD_OK) return result;
  if (*source->size != PAYLOAD_RESOURCE_SIZE) return LOAD_NO_RESOURCE;
  if (!AllocOutputBuffer(output)) return LOAD_NO_MEMORY;

  DWORD produced = DecodePayloadStream(*source->data, *source->size, output->data, output->length);
  if (produced != PAYLOAD_IMAGE_SIZE) return LOAD_BAD_IMAGE;
  if (PayloadChecksum(output->data, PAYLOAD_IMAGE_SIZE) != PAYLOAD_IMAGE_CHECKSUM) return LOAD_BAD_IMAGE;

  return FillEntries(output->data, entries) == PAYLOAD_IMAGE_SIZE ? LOAD_OK : LOAD_BAD_IMAGE;
}
