// The three payload numbers for the fuzz target that takes them from its input. They are
// declared here exactly as the product declares them (payload_numbers.h, `extern const DWORD`);
// each name is an alias of a plain variable of this file, which is what the target writes
// between inputs, so no object defined const is ever written.
#include "payload/payload_numbers.h"
#include "tests/fuzz/fuzz_payload_numbers.h"

extern "C" {
DWORD tevorlyn_fuzz_resource_size = 0;
DWORD tevorlyn_fuzz_image_size = 0;
DWORD tevorlyn_fuzz_image_checksum = 0;
}

extern const DWORD PAYLOAD_RESOURCE_SIZE __attribute__((alias("tevorlyn_fuzz_resource_size")));
extern const DWORD PAYLOAD_IMAGE_SIZE __attribute__((alias("tevorlyn_fuzz_image_size")));
extern const DWORD PAYLOAD_IMAGE_CHECKSUM __attribute__((alias("tevorlyn_fuzz_image_checksum")));

void SetFuzzPayloadNumbers(DWORD resource_size, DWORD image_size, DWORD image_checksum) {
  tevorlyn_fuzz_resource_size = resource_size;
  tevorlyn_fuzz_image_size = image_size;
  tevorlyn_fuzz_image_checksum = image_checksum;
}
