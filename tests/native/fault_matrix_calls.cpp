// Counting, injecting and the leftovers check of the fault matrices.
#include "native/fault_matrix_calls.h"

#include <winsim_test.h>

namespace fault_matrix {

Counts CountNow(const std::vector<FailableCall> &calls) {
  Counts counts;
  for (const FailableCall &call : calls) counts[call.op] = winsim::CallCount(call.op);
  return counts;
}

std::vector<Injection> EveryCall(const std::vector<FailableCall> &calls, const Counts &from, const Counts &to) {
  std::vector<Injection> injections;
  for (const FailableCall &call : calls)
    for (unsigned n = 1; n <= to.at(call.op) - from.at(call.op); ++n) injections.push_back({call.op, n, call.error});
  return injections;
}

void Inject(const Injection &injection) { winsim::FailCall(injection.op.c_str(), injection.nth, injection.error); }

std::vector<std::string> NotCalled(const std::vector<FailableCall> &calls, const Counts &from, const Counts &to) {
  std::vector<std::string> ops;
  for (const FailableCall &call : calls)
    if (to.at(call.op) == from.at(call.op)) ops.push_back(call.op);
  return ops;
}

Leftovers LeftNow() {
  Leftovers left;
  left.windows = winsim::WindowCount();
  left.heap_blocks = winsim::HeapBlocksInUse();
  left.handles = winsim::OpenHandleCount();
  left.keys = winsim::OpenKeyCount();
  left.finds = winsim::OpenFindCount();
  left.com_objects = winsim::LiveComObjects();
  left.sids = winsim::LiveSids();
  left.descriptors = winsim::LiveSecurityDescriptors();
  left.task_allocations = winsim::LiveTaskAllocations();
  left.data_modules = winsim::LoadedDataModules();
  left.com_depth = winsim::ComInitDepth();
  return left;
}

std::vector<std::string> Unreleased(const Leftovers &left, size_t handles_kept, size_t keys_kept) {
  std::vector<std::string> wrong;
  auto none = [&](size_t count, const char *what) {
    if (count) wrong.push_back(std::to_string(count) + " " + what + " left");
  };
  none(left.windows, "windows");
  none(left.heap_blocks, "heap blocks");
  if (left.handles != handles_kept)
    wrong.push_back(std::to_string(left.handles) + " handles left, expected " + std::to_string(handles_kept));
  if (left.keys != keys_kept)
    wrong.push_back(std::to_string(left.keys) + " registry keys left open, expected " + std::to_string(keys_kept));
  none(left.finds, "folder listings");
  none(left.com_objects, "COM objects");
  none(left.sids, "SIDs");
  none(left.descriptors, "security descriptors");
  none(left.task_allocations, "task allocations");
  none(left.data_modules, "programs loaded as data");
  if (left.com_depth) wrong.push_back("CoUninitialize did not balance CoInitializeEx");
  return wrong;
}

}  // namespace fault_matrix
