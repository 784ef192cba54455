/// \file
/// Security descriptors from their SDDL text (the subset sddl.h lists), in the self-relative
/// binary form, and LocalFree for them.
#include "security.h"

#include <sddl.h>

#include <cstdlib>
#include <cstring>

namespace winsim {

std::map<void *, size_t> &LiveDescriptors() {
  static std::map<void *, size_t> live;
  return live;
}

void ResetDescriptors() {
  // Descriptors a previous test leaked stay leaked (LeakSanitizer reports them); only forget them.
  LiveDescriptors().clear();
}

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                                           PSECURITY_DESCRIPTOR *descriptor,
                                                                           PULONG size) {
  if (Injected("ConvertStringSecurityDescriptorToSecurityDescriptorW", nullptr)) return FALSE;
  if (!text || !descriptor || revision != SDDL_REVISION_1) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Descriptor parsed;
  if (!ParseSddl(Utf8(text), &parsed)) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  std::vector<uint8_t> bytes = SelfRelative(parsed);
  void *block = malloc(bytes.size());
  if (!block) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), FALSE;
  memcpy(block, bytes.data(), bytes.size());
  LiveDescriptors()[block] = bytes.size();
  *descriptor = block;
  if (size) *size = (ULONG)bytes.size();
  return TRUE;
}

extern "C" HLOCAL WINAPI LocalFree(HLOCAL memory) {
  if (!memory) return nullptr;
  auto it = LiveDescriptors().find(memory);
  // The platform returns null on success and the block itself on failure.
  if (it == LiveDescriptors().end()) return SetLastError(ERROR_INVALID_HANDLE), memory;
  LiveDescriptors().erase(it);
  free(memory);
  return nullptr;
}
