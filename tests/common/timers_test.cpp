// The timer rules the installer's step pacing rests on, checked the same way on winsim and on the
// real platform: a tick that has fallen due waits behind posted messages and comes once however
// many periods passed, several timers tick in the order they fall due, KillTimer takes a due tick
// away with its timer, a window timer keeps the id it was given while a thread timer gets one of
// the platform's choosing, and setting a timer again replaces it. Sleep lets the time pass; every
// GetMessage here has a tick that is due or a timer that will fall due.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace {

using namespace testing_support;

INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

bool TickWaiting(HWND hwnd, MSG *msg) { return PeekMessageW(msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE) != 0; }

TEST(Timers, ADueTickWaitsBehindPostedMessagesAndComesOnce) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  const UINT_PTR kStep = 7;
  ASSERT_EQ(kStep, SetTimer(frame, kStep, 50, nullptr));
  Sleep(300);  // six periods: the tick is due
  PostMessageW(frame, WM_APP, 1, 0);
  PostMessageW(frame, WM_APP, 2, 0);
  MSG msg;
  for (WPARAM posted : {1, 2}) {
    ASSERT_GT(GetMessageW(&msg, frame, 0, 0), 0);
    EXPECT_EQ((UINT)WM_APP, msg.message) << "a posted message comes before a due tick";
    EXPECT_EQ(posted, msg.wParam);
  }
  ASSERT_GT(GetMessageW(&msg, frame, 0, 0), 0);
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  EXPECT_EQ(frame, msg.hwnd);
  EXPECT_EQ(kStep, msg.wParam);
  EXPECT_EQ(0, msg.lParam) << "no timer procedure";
  EXPECT_FALSE(TickWaiting(frame, &msg)) << "periods that passed unseen give one tick, not a burst";
  EXPECT_TRUE(KillTimer(frame, kStep));
}

TEST(Timers, SeveralTimersTickInTheOrderTheyFallDue) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  const UINT_PTR kSlow = 1, kFast = 2;
  SetTimer(frame, kSlow, 400, nullptr);  // set first, due last
  SetTimer(frame, kFast, 40, nullptr);
  std::vector<UINT_PTR> ticks;
  MSG msg;
  while (ticks.size() < 40 && (ticks.empty() || ticks.back() != kSlow)) {
    ASSERT_GT(GetMessageW(&msg, frame, 0, 0), 0);
    if (msg.message == WM_TIMER) ticks.push_back(msg.wParam);
  }
  ASSERT_EQ(kSlow, ticks.back()) << "the slow timer ticks too";
  ASSERT_GE(ticks.size(), 3u) << "the fast timer ticked several times before it";
  for (size_t i = 0; i + 1 < ticks.size(); ++i) EXPECT_EQ(kFast, ticks[i]) << "tick " << i;
  EXPECT_TRUE(KillTimer(frame, kSlow));
  EXPECT_TRUE(KillTimer(frame, kFast));
}

TEST(Timers, KillTimerTakesAwayItsDueTickAndOnlyThatOne) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  SetTimer(frame, 3, 20, nullptr);
  SetTimer(frame, 4, 20, nullptr);
  Sleep(100);  // both are due
  EXPECT_TRUE(KillTimer(frame, 3));
  MSG msg;
  ASSERT_TRUE(TickWaiting(frame, &msg));
  EXPECT_EQ(4u, msg.wParam) << "the tick of the timer that is left";
  EXPECT_TRUE(KillTimer(frame, 4));
  EXPECT_FALSE(TickWaiting(frame, &msg)) << "nothing left of either";
  EXPECT_FALSE(KillTimer(frame, 3)) << "a timer is killed once";
}

TEST(Timers, WindowTimersKeepTheirIdsThreadTimersGetThePlatformsOwn) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc), other = dialogs.Make(PlainProc);
  ASSERT_TRUE(frame && other);
  EXPECT_EQ((UINT_PTR)0x1234, SetTimer(frame, 0x1234, 20, nullptr));
  EXPECT_EQ((UINT_PTR)0x1234, SetTimer(other, 0x1234, 20, nullptr)) << "the same id on another window";
  EXPECT_TRUE(KillTimer(frame, 0x1234));
  EXPECT_TRUE(KillTimer(other, 0x1234)) << "was a timer of its own";

  UINT_PTR thread_timer = SetTimer(nullptr, 0x4321, 20, nullptr);
  EXPECT_NE(0u, thread_timer);
  EXPECT_NE((UINT_PTR)0x4321, thread_timer) << "an id that names no thread timer is not taken";
  UINT_PTR second = SetTimer(nullptr, 0, 20, nullptr);
  EXPECT_NE(0u, second);
  EXPECT_NE(thread_timer, second);
  EXPECT_TRUE(KillTimer(nullptr, second));
  EXPECT_EQ(thread_timer, SetTimer(nullptr, thread_timer, 20, nullptr)) << "an existing thread timer is set again";
  Sleep(100);
  MSG msg;
  ASSERT_TRUE(TickWaiting(nullptr, &msg));
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ(thread_timer, msg.wParam);
  EXPECT_TRUE(KillTimer(nullptr, thread_timer));

  DestroyWindow(other);
  SetLastError(0);
  EXPECT_EQ(0u, SetTimer(other, 1, 20, nullptr)) << "a window that is gone";
  if (UnderWine()) {
    // Known difference: Wine reports a window that is gone as ERROR_INVALID_HANDLE here, where
    // the other window calls (PostMessage, GetMessage) report ERROR_INVALID_WINDOW_HANDLE as
    // Windows does. Fails once Wine reports it as they do.
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError()) << "Wine now reports a window that is gone as "
                                                              "Windows does: check it as on Windows";
  } else {
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  }
}

TEST(Timers, SettingATimerAgainReplacesIt) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  SetTimer(frame, 6, 600000, nullptr);
  EXPECT_EQ(6u, SetTimer(frame, 6, 20, nullptr));
  Sleep(100);
  MSG msg;
  ASSERT_TRUE(TickWaiting(frame, &msg)) << "the new period counts from now";
  EXPECT_EQ(6u, msg.wParam);
  EXPECT_FALSE(TickWaiting(frame, &msg)) << "one timer, one tick";
  EXPECT_TRUE(KillTimer(frame, 6));
  EXPECT_FALSE(KillTimer(frame, 6)) << "no second timer of that id was left behind";
}

}  // namespace
