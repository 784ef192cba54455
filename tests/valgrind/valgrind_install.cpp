// One full installation through the real WinMain, as a plain program for valgrind: every
// component with its shortcut, Install, Close. Exit status 0 when the installation succeeded
// and left nothing behind.
#include <winsim_test.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scenario/setup_scenario.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char *what) {
  if (ok) return;
  std::fprintf(stderr, "valgrind_install: %s\n", what);
  ++g_failures;
}

}  // namespace

int main() {
  winsim::Reset();
  scenario::Walk walk = scenario::InstallAsChosen();

  Check(walk.outcome.exit_code == 0, "exit code is not 0");
  Check(!walk.outcome.stalled, "the message loop stalled");
  Check(walk.finished, "the installation did not reach its result");
  Check(walk.status == "Installation completed successfully.", "the installation did not succeed");
  Check(walk.details.size() == 17, "not eight components with links and the uninstaller");
  Check(winsim::FileExists("C:\\Program Files\\Tevorlyn\\uninstall.exe"), "no uninstaller");
  Check(winsim::WindowCount() == 0, "windows left");
  Check(winsim::HeapBlocksInUse() == 0, "heap blocks left");
  Check(winsim::OpenHandleCount() == 0, "handles left");
  Check(winsim::OpenKeyCount() == 0, "registry keys left");
  Check(winsim::LiveComObjects() == 0, "COM objects left");
  std::printf("valgrind_install: %zu lines, \"%s\"\n", walk.details.size(), walk.status.c_str());
  return g_failures ? 2 : 0;
}
