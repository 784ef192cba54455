/// \file
/// PayloadChecksum: the image's checksum, computed as the payload builder computes it.
#include "common/payload_format.h"
#include "payload/payload.h"

DWORD PayloadChecksum(const BYTE *data, DWORD count) { return PayloadChecksumOf(data, count); }
