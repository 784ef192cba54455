/// \file
/// The process heap: HeapAlloc/HeapFree over the C++ allocator, with injectable failures and a
/// count of live blocks so tests can see that everything taken was given back.
#include "world.h"

#include <algorithm>
#include <new>

namespace winsim {

std::set<void *> &LiveHeapBlocks() {
  static std::set<void *> blocks;
  return blocks;
}

void ResetHeap() {
  // Blocks a previous test leaked stay leaked (LeakSanitizer reports them); only forget them.
  LiveHeapBlocks().clear();
}

}  // namespace winsim

using namespace winsim;

extern "C" HANDLE WINAPI GetProcessHeap(void) { return (HANDLE)0x50000; }

extern "C" LPVOID WINAPI HeapAlloc(HANDLE, DWORD flags, SIZE_T bytes) {
  if (Injected("HeapAlloc", nullptr)) return nullptr;
  size_t limit = TheWorld().fail_alloc_from;
  if (limit && bytes >= limit) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), nullptr;
  void *p = ::operator new(bytes ? bytes : 1, std::nothrow);
  if (!p) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), nullptr;
  // Without HEAP_ZERO_MEMORY the platform promises nothing about the contents: a filled block
  // shows code that takes a fresh block for zeroed.
  std::fill_n(static_cast<unsigned char *>(p), bytes, (flags & HEAP_ZERO_MEMORY) ? 0 : 0xA5);
  LiveHeapBlocks().insert(p);
  return p;
}

extern "C" BOOL WINAPI HeapFree(HANDLE, DWORD, LPVOID block) {
  if (!block) return TRUE;
  auto it = LiveHeapBlocks().find(block);
  if (it == LiveHeapBlocks().end()) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  LiveHeapBlocks().erase(it);
  ::operator delete(block);
  return TRUE;
}
