/// \file
/// The decoded payload image, as the payload builder writes it and the installer reads it: a
/// table of ten rows, each an entry's byte count and its last-write time (low half, then high
/// half), all three little-endian 32-bit words; then the entries' bytes in row order. The whole
/// image is checked by PayloadChecksumOf. The stored resource is a raw LZMA1 stream behind its
/// five property bytes.
#pragma once
#include <stddef.h>
#include <stdint.h>

const uint32_t PAYLOAD_ENTRY_COUNT = 10;
const uint32_t PAYLOAD_ROW_SIZE = 12;
const uint32_t PAYLOAD_TABLE_SIZE = PAYLOAD_ENTRY_COUNT * PAYLOAD_ROW_SIZE;  // entry 0's data starts here
const uint32_t PAYLOAD_PROPERTIES_SIZE = 5;  // LZMA properties byte and dictionary size
const uint32_t PAYLOAD_MAX_IMAGE_SIZE = 0x400000;  // 4 MiB: the largest image that loads

// Add each byte, then rotate left by one bit; four bytes per iteration.
#define PAYLOAD_CHECKSUM_STEP(r, b) ((r) = (r) + (b), (r) = ((r) << 1) | ((r) >> 31))

inline uint32_t PayloadChecksumOf(const uint8_t *data, size_t count) {
  uint32_t r = 0;
  for (size_t blocks = count / 4; blocks != 0; --blocks, data += 4) {
    PAYLOAD_CHECKSUM_STEP(r, data[0]);
    PAYLOAD_CHECKSUM_STEP(r, data[1]);
    PAYLOAD_CHECKSUM_STEP(r, data[2]);
    PAYLOAD_CHECKSUM_STEP(r, data[3]);
  }
  for (size_t rest = count % 4; rest != 0; --rest, ++data) PAYLOAD_CHECKSUM_STEP(r, data[0]);
  return r;
}
