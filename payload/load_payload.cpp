/// \file
/// LoadPayload: find RCDATA 102, check its size, decode it into the 4 MiB block, verify the
/// image's size and checksum and derive the ten entries from its table.
#include "payload/payload.h"
#include "shell/setup_state.h"

static DWORD ReadLe32(const BYTE *p) {
  return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// Fills the ten entries from the table and returns where the last one ends. The end is summed
// in 64 bits, so sizes that wrap past 2^32 cannot add up to the image's size and slip an entry
// outside the image or back into the table; each entry's offset is the running sum, so an end
// no larger than the image's size keeps every entry inside it.
static ULONGLONG FillEntries(SetupState *state) {
  const BYTE *row = state->output.data;
  ULONGLONG end = PAYLOAD_TABLE_SIZE;
  for (DWORD i = 0; i < PAYLOAD_ENTRY_COUNT; ++i, row += PAYLOAD_ROW_SIZE) {
    PayloadEntry *entry = &state->entries[i];
    entry->offset = (DWORD)end;
    entry->size = ReadLe32(row);
    entry->mtime.dwLowDateTime = ReadLe32(row + 4);
    entry->mtime.dwHighDateTime = ReadLe32(row + 8);
    end += entry->size;
  }
  return end;
}

static DWORD FindPayloadResource(SetupState *state) {
  HRSRC resource = FindResourceW(state->instance, MAKEINTRESOURCEW(PAYLOAD_RESOURCE_ID), RT_RCDATA);
  if (!resource) {
    state->payload_data = NULL;
    return LOAD_NO_RESOURCE;
  }
  state->payload_size = SizeofResource(state->instance, resource);
  if (state->payload_size == 0) {
    state->payload_data = NULL;
    return LOAD_NO_RESOURCE;
  }
  HGLOBAL loaded = LoadResource(state->instance, resource);
  if (!loaded) {
    state->payload_data = NULL;
    return LOAD_NO_RESOURCE;
  }
  state->payload_data = (const BYTE *)LockResource(loaded);
  return state->payload_data ? LOAD_OK : LOAD_NO_RESOURCE;
}

DWORD LoadPayload(SetupState *state) {
  DWORD result = FindPayloadResource(state);
  if (result != LOAD_OK) return result;
  if (state->payload_size != PAYLOAD_RESOURCE_SIZE) return LOAD_NO_RESOURCE;
  if (!AllocOutputBuffer(&state->output)) return LOAD_NO_MEMORY;

  DWORD produced = DecodePayloadStream(state->payload_data, state->payload_size, state->output.data,
                                       state->output.length);
  if (produced != PAYLOAD_IMAGE_SIZE) return LOAD_BAD_IMAGE;
  if (PayloadChecksum(state->output.data, PAYLOAD_IMAGE_SIZE) != PAYLOAD_IMAGE_CHECKSUM) return LOAD_BAD_IMAGE;

  return FillEntries(state) == PAYLOAD_IMAGE_SIZE ? LOAD_OK : LOAD_BAD_IMAGE;
}
