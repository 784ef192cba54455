// winsim's own side of its message queue: the quit rule without a stall, the scripted user on
// an idle queue, and the stall guard that ends a loop going nowhere. The rules shared with the
// platform (sent versus posted, order, filters, windows gone) are in tests/common.
#include <gtest/gtest.h>

#include "winsim/winsim_user_fixture.h"

namespace {

using namespace user_fixture;

// A private message in the WM_APP range that nothing in the fixture handles.
const UINT kPing = WM_APP + 1;

// The platform's quit rule is checked in tests/common; here, that winsim tells a real quit from
// the stall guard's.
TEST(WinsimQueue, APostedQuitIsNotAStall) {
  Fresh();
  HWND frame = MakeWizard().frame;
  PostMessageW(frame, kPing, 1, 0);
  PostQuitMessage(7);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  EXPECT_EQ(7u, msg.wParam);
  EXPECT_FALSE(winsim::LoopStalled());
}

TEST(WinsimQueue, TheIdleScriptActsWhenTheQueueIsEmptyAndItsClicksComeThroughTheQueue) {
  Fresh();
  Wizard w = MakeWizard();
  int idle_calls = 0;
  // The script runs only when the queue is empty: on the first call it clicks Next, and on the
  // second it posts the quit.
  winsim::SetIdleScript([&] {
    ++idle_calls;
    // winsim::Control is given the frame rather than the page and is expected to find the page's
    // Next button.
    if (idle_calls == 1) winsim::Click(winsim::Control(w.frame, kNext));
    if (idle_calls == 2) PostQuitMessage(0);
  });
  std::vector<UINT> seen;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    seen.push_back(msg.message);
    // The BM_CLICK is aimed at a control inside the frame, so IsDialogMessageW dispatches it
    // itself.
    if (!IsDialogMessageW(w.frame, &msg)) DispatchMessageW(&msg);
  }
  EXPECT_FALSE(winsim::LoopStalled());
  EXPECT_EQ(2, idle_calls);
  // The quit ends the loop without entering `seen`, so the click is the only message that is
  // recorded.
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ((UINT)BM_CLICK, seen[0]);
  std::vector<Event> commands = EventsOf(WM_COMMAND);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(MAKEWPARAM(kNext, BN_CLICKED), commands[0].wparam);
  EXPECT_EQ(w.page, commands[0].hwnd) << "a button reports to its parent";
}

TEST(WinsimQueue, ALoopThatCanReceiveNothingMoreStallsInsteadOfHanging) {
  struct Row {
    const char *name;
    void (*arrange)(const Wizard &);
  } rows[] = {
      {"empty queue", [](const Wizard &) {}},
      {"idle script that does nothing", [](const Wizard &) { winsim::SetIdleScript([] {}); }},
      {"idle script clicking a disabled button for ever, a timer starved",
       [](const Wizard &w) {
         SetTimer(w.frame, 1, 100, nullptr);
         HWND back = GetDlgItem(w.page, kBack);
         // The handle is captured by value because the script outlives this arrange function.
         winsim::SetIdleScript([back] { winsim::Click(back); });
       }},
  };
  for (const Row &r : rows) {
    Fresh();
    Wizard w = MakeWizard();
    r.arrange(w);
    // stderr is captured so the stall diagnostic can be checked for the word "stalls".
    testing::internal::CaptureStderr();
    MSG msg;
    int received = 0;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ++received;
      DispatchMessageW(&msg);
    }
    std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_EQ((UINT)WM_QUIT, msg.message) << r.name;
    EXPECT_EQ(0u, msg.wParam) << r.name;
    EXPECT_TRUE(winsim::LoopStalled()) << r.name;
    EXPECT_NE(std::string::npos, diagnostic.find("stalls")) << r.name << ": " << diagnostic;
    // The clock stays at 0 in every row, so even the 100 ms timer never becomes due before the
    // guard ends the loop.
    EXPECT_EQ(0u, winsim::VirtualTimeMs()) << r.name;
    EXPECT_TRUE(IsWindow(w.frame)) << r.name;
    EXPECT_EQ(0, GetMessageW(&msg, nullptr, 0, 0)) << r.name << ": a stalled loop stays stalled";
  }
}

TEST(WinsimQueue, TheStallGuardStopsTimersPastTheVirtualTimeLimit) {
  Fresh();
  HWND frame = MakeWizard().frame;
  // With a 1000 ms limit, the 300 ms timer fires at 300, 600 and 900 ms; the next firing would
  // fall at 1200 ms, past the limit, so the loop stops and the clock stays at 900.
  winsim::SetStallLimitMs(1000);
  SetTimer(frame, 1, 300, nullptr);
  MSG msg;
  int timers = 0;
  testing::internal::CaptureStderr();
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) ++timers;
  // The diagnostic is captured and dropped so it does not appear in the test output.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(3, timers);
  EXPECT_EQ(900u, winsim::VirtualTimeMs());
  EXPECT_TRUE(winsim::LoopStalled());
}

TEST(WinsimQueue, PeekNeitherRunsTheScriptNorMovesTheClock) {
  Fresh();
  HWND frame = MakeWizard().frame;
  bool ran = false;
  winsim::SetIdleScript([&] { ran = true; });
  SetTimer(frame, 1, 50, nullptr);
  MSG msg;
  // Nothing is queued and the timer is not yet due, so the peek returns FALSE without advancing
  // virtual time.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(ran);
  EXPECT_EQ(0u, winsim::VirtualTimeMs());
  // The assignment inside the parentheses gives `&` the updated msg; a key-down counts as
  // translated, while a WM_COMMAND does not.
  EXPECT_TRUE(TranslateMessage(&(msg = MSG{frame, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}})));
  EXPECT_FALSE(TranslateMessage(&(msg = MSG{frame, WM_COMMAND, 0, 0, 0, {0, 0}})));
}

}  // namespace
