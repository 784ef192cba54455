/// \file
/// The few C library functions the Windows builds still call without a C runtime: the
/// compiler and liblzma emit memcpy, memmove and memset, and liblzma's fallback allocator
/// calls malloc and free (the installer hands it its own, on the same process heap).
#include <windows.h>

extern "C" {
void *memcpy(void *destination, const void *source, size_t count);
void *memmove(void *destination, const void *source, size_t count);
void *memset(void *destination, int value, size_t count);
void *malloc(size_t size);
void free(void *block);
}

// String instructions: small, and the compiler cannot turn them back into calls to these very
// functions, as it may do with a plain copy or fill loop.
void *memcpy(void *destination, const void *source, size_t count) {
  void *d = destination;
  __asm__ volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
  return destination;
}

void *memmove(void *destination, const void *source, size_t count) {
  BYTE *d = (BYTE *)destination;
  const BYTE *s = (const BYTE *)source;
  if (d <= s || d >= s + count) return memcpy(destination, source, count);
  // Overlapping with the destination above: copy from the last byte down.
  d += count - 1;
  s += count - 1;
  __asm__ volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
  return destination;
}

void *memset(void *destination, int value, size_t count) {
  void *d = destination;
  __asm__ volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
  return destination;
}

void *malloc(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void free(void *block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}
