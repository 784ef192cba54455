/// \file
/// Security descriptors from their SDDL text (the subset sddl.h lists), in the self-relative
/// binary form, and LocalFree for them.
#include "security_model.h"

#include <sddl.h>
#include <winsim_test.h>

#include <cstdlib>
#include <cstring>

namespace winsim {
namespace {

std::map<void *, size_t> &Live() {
  static std::map<void *, size_t> live;
  return live;
}

}  // namespace

void ResetDescriptors() {
  // Descriptors a previous test leaked stay leaked (LeakSanitizer reports them); only forget them.
  Live().clear();
}

size_t LiveSecurityDescriptors() { return Live().size(); }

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
  Live()[block] = bytes.size();
  *descriptor = block;
  if (size) *size = (ULONG)bytes.size();
  return TRUE;
}

extern "C" HLOCAL WINAPI LocalFree(HLOCAL memory) {
  if (!memory) return nullptr;
  auto it = Live().find(memory);
  // The platform returns null on success and the block itself on failure.
  if (it == Live().end()) return SetLastError(ERROR_INVALID_HANDLE), memory;
  Live().erase(it);
  free(memory);
  return nullptr;
}
