/// \file
/// The world's record, the handle sequence, and the check every counted call makes: it counts
/// the call and reports whether a registered fault hits it.
#include "world.h"

namespace winsim {

World &TheWorld() {
  static World world;
  return world;
}

uintptr_t NewHandleValue() {
  static uintptr_t next = 0x100;
  next += 4;
  return next;
}

bool Injected(const char *op, LPCWSTR path, Fault *hit) {
  EnsureReady();
  World &w = TheWorld();
  unsigned n = ++w.calls[op];
  std::string key = path ? PathKey(Utf8(path)) : std::string();
  for (const Fault &f : w.faults) {
    if (f.op != op) continue;
    bool match = f.call ? f.call == n : (!f.path_key.empty() && f.path_key == key);
    if (!match) continue;
    if (hit) *hit = f;
    if (!f.short_write) SetLastError(f.error);
    return true;
  }
  return false;
}

bool Injected(const char *op, LPCWSTR path) { return Injected(op, path, nullptr); }

}  // namespace winsim
