/// \file
/// Test control of the window side: the screen and display settings, the idle
/// script and the stall guard, the virtual clock and timers, message boxes and their answers.
#include "../user/user.h"

namespace winsim {

// --- The screen ----------------------------------------------------------------------------

void SetScreen(int cx, int cy) {
  EnsureReady();
  User().screen_cx = cx;
  User().screen_cy = cy;
}

void SetWorkArea(RECT area) {
  EnsureReady();
  User().work_area = area;
}

void SetHighContrast(bool on, COLORREF window, COLORREF window_text) {
  EnsureReady();
  User().high_contrast = on;
  User().window_color = window;
  User().window_text_color = window_text;
}

// --- The loop ------------------------------------------------------------------------------

void SetIdleScript(std::function<void()> script) {
  EnsureReady();
  User().script = std::move(script);
}

void ClearIdleScript() {
  EnsureReady();
  User().script = nullptr;
}

void SetStallLimitMs(uint64_t limit_ms) {
  EnsureReady();
  User().stall_limit_ms = limit_ms;
}

bool LoopStalled() {
  EnsureReady();
  return User().stalled;
}

uint64_t VirtualTimeMs() {
  EnsureReady();
  return User().now_ms;
}

bool TimerActive(HWND hwnd, UINT_PTR id) {
  EnsureReady();
  return FindTimer(hwnd, id) != nullptr;
}

UINT TimerPeriod(HWND hwnd, UINT_PTR id) {
  EnsureReady();
  Timer *t = FindTimer(hwnd, id);
  return t ? t->period : 0;
}

// --- Message boxes -------------------------------------------------------------------------

std::vector<MessageBoxRecord> MessageBoxes() {
  EnsureReady();
  return User().boxes;
}

void AnswerNextMessageBox(int answer) {
  EnsureReady();
  User().answers.push_back(answer);
}

}  // namespace winsim
