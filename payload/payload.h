/// \file
/// The installer's side of the payload: its resource, its two records (PayloadEntry,
/// OutputBuffer), the loader, the decoder and the operations on the decoded image. The image's
/// layout and checksum are shared with the payload builder (common/payload_format.h).
#pragma once
#include <windows.h>

#include "common/payload_format.h"
#include "payload/payload_numbers.h"
#include "resources/resource_ids.h"

const WORD PAYLOAD_RESOURCE_ID = IDR_PAYLOAD;  // RT_RCDATA resource holding the payload
#ifndef OUTPUT_BUFFER_CAPACITY_BYTES
// The largest image that loads. Only the fuzz targets build with a smaller block, so that each
// input does not cost a 4 MiB allocation and fill.
#define OUTPUT_BUFFER_CAPACITY_BYTES PAYLOAD_MAX_IMAGE_SIZE
#endif
const DWORD OUTPUT_BUFFER_CAPACITY = OUTPUT_BUFFER_CAPACITY_BYTES;

// LoadPayload results.
const DWORD LOAD_OK = 0;
const DWORD LOAD_NO_RESOURCE = 4;   // missing, empty, unloadable, or not PAYLOAD_RESOURCE_SIZE bytes
const DWORD LOAD_NO_MEMORY = 7;     // the 4 MiB block cannot be had
const DWORD LOAD_BAD_IMAGE = 21;    // wrong size, wrong checksum, or a table that does not add up

// WriteComponentFile results.
const DWORD WRITE_OK = 0;
const DWORD WRITE_NOT_OPENED = 16;  // nothing written: no path, no block, offset past length, no file
const DWORD WRITE_SHORT = 17;       // the write failed or fell short; what stood at the name stays

// One row of the payload table as the installer holds it.
struct PayloadEntry {
  DWORD offset;    // where the entry's data begins in the decoded image
  DWORD size;      // byte count of the entry's data
  FILETIME mtime;  // last-write time for the installed file; zero: none
};

// Owner of the block that the image is decoded into.
struct OutputBuffer {
  BYTE *data;      // the block, or null when none is held
  DWORD owned;     // non-zero while this record allocated the block and must free it
  DWORD capacity;  // bytes allocated
  DWORD unit;      // always 1
  DWORD length;    // usable bytes: the decoder's limit and the writer's bound
  DWORD position;  // always 0
};

// Where the stored payload is found, and where what is found there is recorded: the resource's
// bytes as they stand in the image (null when there are none) and their count.
struct PayloadSource {
  HINSTANCE instance;
  const BYTE **data;
  DWORD *size;
};

// Finds RCDATA PAYLOAD_RESOURCE_ID, checks its size, decodes it into the output block, verifies
// the image's size and checksum and fills the ten entries from its table; a LOAD_ result.
DWORD LoadPayloadImage(PayloadSource *source, OutputBuffer *output, PayloadEntry *entries);

void InitOutputBuffer(OutputBuffer *buffer);
BYTE *AllocOutputBuffer(OutputBuffer *buffer);
void FreeOutputBuffer(OutputBuffer *buffer);

DWORD PayloadChecksum(const BYTE *data, DWORD count);

// Decodes a raw LZMA1 stream behind its five property bytes straight into `out`, in one call;
// returns the number of bytes produced (0 when the decoder could not even start).
DWORD DecodePayloadStream(const BYTE *stored, DWORD stored_size, BYTE *out, DWORD out_limit);
