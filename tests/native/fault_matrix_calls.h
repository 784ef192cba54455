// What the installer's and the uninstaller's fault matrices share: counting a run's failable
// platform calls, one injected failure per numbered call, what a run must give back, the verdict.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace fault_matrix {

// A failable platform call, as winsim names it, with the error an injected failure carries.
struct FailableCall {
  const char *op;
  DWORD error;
};

// Every call winsim can make fail, each with the error its failure carries (a function, so
// that lists made from it at start-up find it made).
const std::vector<FailableCall> &EveryFailableCall();
// Those of them that are named here.
std::vector<FailableCall> Among(const std::vector<std::string> &ops);

using Counts = std::map<std::string, unsigned>;  // op -> calls made so far

Counts CountNow(const std::vector<FailableCall> &calls);

// The nth call of op, counted from the run's start, fails with error.
struct Injection {
  std::string op;
  unsigned nth = 0;
  DWORD error = 0;
};

// One injection for every call made between the two counts, op by op in the list's order.
std::vector<Injection> EveryCall(const std::vector<FailableCall> &calls, const Counts &from, const Counts &to);
// Registers the injection; call it when the run starts, right after counting its baseline.
void Inject(const Injection &injection);
// The calls of the list that a run did not make: a matrix that cannot reach them says so.
std::vector<std::string> NotCalled(const std::vector<FailableCall> &calls, const Counts &from, const Counts &to);

// What a run holds when it has ended.
struct Leftovers {
  size_t windows = 0, heap_blocks = 0, handles = 0, keys = 0, finds = 0, com_objects = 0, sids = 0,
         descriptors = 0, task_allocations = 0, data_modules = 0;
  unsigned com_depth = 0;
};
Leftovers LeftNow();

// What was not given back. A close that was made to fail keeps its handle or key open in
// winsim, so the run may hold that many.
std::vector<std::string> Unreleased(const Leftovers &left, size_t handles_kept, size_t keys_kept);

// One run's verdict: as due when nothing differs from what was due, else one test failure
// that names the run and lists every difference.
bool Judge(const std::string &run, const std::vector<std::string> &differences);

}  // namespace fault_matrix
