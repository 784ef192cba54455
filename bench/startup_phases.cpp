// The installer's own start-up work as CPU time of this thread, natively against winsim, from
// WinMain's entry until the frame is shown and the queue first goes idle, and split by phase:
//   payload load      FindResourceW .. LockResource of the payload and the zeroed 4 MiB block
//   decode+checksum   DecodePayloadStream and PayloadChecksum over the product payload
//   wizard            CreateDialogParamW of the frame, whose WM_INITDIALOG builds the wizard
//                     and shows it (the dialog manager's share is winsim's, not Windows')
//   rest              the entry-to-shown total less the three, run by run: COM, common
//                     controls, the default folders, the administrator check
// Each phase is timed on its own, with the platform calls the product makes, a run of the real
// WinMain gives the total. Prints the median of each over the runs, in microseconds.
//
// usage: startup_phases [runs]
#include <winsim_test.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <commctrl.h>
#include <objbase.h>

#include "payload/payload.h"
#include "resources/resource_ids.h"
#include "app/app.h"

namespace {

double CpuUs() {
  timespec cpu;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return cpu.tv_sec * 1e6 + cpu.tv_nsec / 1e3;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The real WinMain until the first idle turn with the frame shown; the frame is closed then.
bool TimeTotal(double *us) {
  winsim::Reset();
  double start = CpuUs(), shown = -1;
  winsim::SetIdleScript([&] {
    if (shown >= 0) return;
    shown = CpuUs();
    PostMessageW(g_setup->main_window, WM_CLOSE, 0, 0);
  });
  WinMain(GetModuleHandleW(nullptr), nullptr, (LPSTR) "", SW_SHOWNORMAL);
  winsim::ClearIdleScript();
  *us = shown - start;
  return shown >= 0 && winsim::CallCount("CreateDialogParamW") == 5;
}

struct Phases {
  double load, decode, wizard;
};

bool TimePhases(Phases *p) {
  winsim::Reset();
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) || !InitCommonControlsEx(&controls)) return false;
  SetupState state;
  ZeroMemory(&state, sizeof state);
  InitSetupState(&state);
  state.instance = GetModuleHandleW(nullptr);
  g_setup = &state;

  double t0 = CpuUs();
  HRSRC resource = FindResourceW(state.instance, MAKEINTRESOURCEW(PAYLOAD_RESOURCE_ID), RT_RCDATA);
  DWORD size = resource ? SizeofResource(state.instance, resource) : 0;
  HGLOBAL loaded = resource ? LoadResource(state.instance, resource) : nullptr;
  const BYTE *stored = loaded ? (const BYTE *)LockResource(loaded) : nullptr;
  BYTE *block = AllocOutputBuffer(&state.output);
  double t1 = CpuUs();
  DWORD produced = stored && block ? DecodePayloadStream(stored, size, block, state.output.length) : 0;
  DWORD sum = PayloadChecksum(block, produced);
  double t2 = CpuUs();
  FreeOutputBuffer(&state.output);
  bool ok = produced == PAYLOAD_IMAGE_SIZE && sum == PAYLOAD_IMAGE_CHECKSUM;

  // The wizard needs what PrepareSetup leaves: the decoded image and the default folders.
  ok = ok && PrepareSetup();
  double t3 = CpuUs();
  state.main_window = CreateDialogParamW(state.instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainDialogProc, 0);
  double t4 = CpuUs();
  ok = ok && state.main_window && winsim::Visible(state.main_window);
  if (state.main_window) DestroyWindow(state.main_window);
  FreeOutputBuffer(&state.output);
  CoUninitialize();
  g_setup = nullptr;
  *p = {t1 - t0, t2 - t1, t4 - t3};
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 25;
  std::vector<double> total, load, decode, wizard, rest;
  for (int i = 0; i < runs; ++i) {
    double us;
    Phases p;
    if (!TimeTotal(&us) || !TimePhases(&p)) {
      std::fprintf(stderr, "startup_phases: run %d did not reach the shown wizard\n", i + 1);
      return 1;
    }
    total.push_back(us);
    load.push_back(p.load);
    decode.push_back(p.decode);
    wizard.push_back(p.wizard);
    rest.push_back(us - p.load - p.decode - p.wizard);
  }
  double t = Median(total), l = Median(load), d = Median(decode), w = Median(wizard);
  // Two runs' difference: near zero it can come out below it.
  double r = std::max(0.0, Median(rest));
  std::printf("payload load %.0f us\n", l);
  std::printf("decode+checksum %.0f us\n", d);
  std::printf("wizard %.0f us\n", w);
  std::printf("rest %.0f us\n", r);
  std::printf("entry to shown %.0f us (median of %d runs, cpu time)\n", t, runs);
  return 0;
}
