// An image of the right size and checksum whose row sizes add up to it only when the sum wraps
// past 2^32 gives 21: entry 1 would start inside the table and entry 0 would reach 4 GiB past
// the block.
#include <gtest/gtest.h>

#include "native/built_in_payload.h"

TEST(LoadPayload, TableThatAddsUpOnlyByWrappingGives21) {
  SetupState state;
  EXPECT_EQ(LOAD_BAD_IMAGE, LoadBuiltInPayload(&state));
  EXPECT_EQ(503u + 0xFFFFFE00u, state.entries[0].size);
  FreeOutputBuffer(&state.output);
}
