// Builds the image: its table, then the entries' bytes.
#include "image.h"

namespace {

// Little-endian into bytes at..at+3, which must already exist: it overwrites rather than appends.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// Saturates instead of wrapping, so an entry of UINT64_MAX bytes gives UINT64_MAX, which the size
// check then refuses.
uint64_t ImageSizeFor(const std::vector<uint64_t>& entry_sizes) {
  uint64_t total = PAYLOAD_TABLE_SIZE;
  for (uint64_t size : entry_sizes) {
    // Saturate: anything this big is refused anyway.
    total = (size > UINT64_MAX - total) ? UINT64_MAX : total + size;
  }
  return total;
}

std::vector<uint8_t> BuildImage(const std::vector<PayloadEntry>& entries) {
  std::vector<uint64_t> sizes;
  for (const PayloadEntry& e : entries) sizes.push_back(e.data.size());
  // The table starts as zeros and the rows are patched in. Each entry's bytes are appended in row
  // order, and the size and FILETIME halves are stored as 32-bit values.
  std::vector<uint8_t> image(PAYLOAD_TABLE_SIZE, 0);
  image.reserve(ImageSizeFor(sizes));
  for (size_t row = 0; row < entries.size(); ++row) {
    const PayloadEntry& e = entries[row];
    const size_t at = row * PAYLOAD_ROW_SIZE;
    PutU32(image, at, static_cast<uint32_t>(e.data.size()));
    PutU32(image, at + 4, static_cast<uint32_t>(e.filetime));
    PutU32(image, at + 8, static_cast<uint32_t>(e.filetime >> 32));
    image.insert(image.end(), e.data.begin(), e.data.end());
  }
  return image;
}
