// The message queue rules the wizard relies on, checked the same way on winsim and on the real
// platform: sent messages arrive at once and posted ones in order when dispatched, WM_QUIT after
// them and once, filters, and windows that are gone. No call here waits on an empty queue.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using namespace testing_support;

const UINT kPing = WM_APP + 1;

// Function-local static that records the wparam of each kPing reaching PingProc, in arrival order;
// every dialog in every test shares it, so a test that reads it clears it first.
std::vector<WPARAM> &Pings() {
  static std::vector<WPARAM> pings;
  return pings;
}

// Returns TRUE only for WM_INITDIALOG and FALSE for everything else, so the dialog manager does
// its default handling for all other messages.
INT_PTR CALLBACK PingProc(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == kPing) Pings().push_back(wparam);
  return message == WM_INITDIALOG;
}

TEST(MessageQueue, SentMessagesArriveAtOncePostedOnesWhenDispatchedInOrder) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PingProc);
  ASSERT_NE(nullptr, frame) << GetLastError();
  Pings().clear();
  // SendMessageW runs the procedure before it returns, so the record already holds 1 on the next
  // line.
  SendMessageW(frame, kPing, 1, 0);
  EXPECT_EQ(std::vector<WPARAM>{1}, Pings());
  ASSERT_TRUE(PostMessageW(frame, kPing, 2, 0));
  ASSERT_TRUE(PostMessageW(frame, kPing, 3, 0));
  EXPECT_EQ(std::vector<WPARAM>{1}, Pings()) << "a posted message waits in the queue";
  MSG msg;
  for (WPARAM expected : {2, 3}) {
    // The kPing filter and the two posted messages mean this never waits; a result above 0 means a
    // message other than WM_QUIT was taken.
    ASSERT_GT(GetMessageW(&msg, nullptr, kPing, kPing), 0);
    EXPECT_EQ(frame, msg.hwnd);
    EXPECT_EQ(expected, msg.wParam) << "posted messages come out first-in first-out";
    DispatchMessageW(&msg);
  }
  EXPECT_EQ((std::vector<WPARAM>{1, 2, 3}), Pings());
}

TEST(MessageQueue, QuitComesAfterThePostedMessagesAndOnlyOnce) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PingProc);
  ASSERT_NE(nullptr, frame);
  PostMessageW(frame, kPing, 1, 0);
  PostQuitMessage(7);
  PostMessageW(nullptr, kPing, 2, 0);  // a thread message
  MSG msg;
  // PostQuitMessage is called before thread message 2 is posted, yet both posted messages come out
  // first: WM_QUIT is handed back only once no other posted message is left.
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(1u, msg.wParam);
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ(2u, msg.wParam);
  // GetMessageW returns 0 for WM_QUIT, and its wParam carries the exit code 7 given to
  // PostQuitMessage.
  EXPECT_EQ(0, GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ((UINT)WM_QUIT, msg.message);
  EXPECT_EQ(7u, msg.wParam);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is retrieved once";
}

TEST(MessageQueue, FiltersTakeAWindowAndItsChildrenOrThreadMessages) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PingProc), other = dialogs.Make(PingProc);
  ASSERT_TRUE(frame && other);
  HWND button = GetDlgItem(frame, 1);
  ASSERT_NE(nullptr, button);
  PostMessageW(other, kPing, 1, 0);
  PostMessageW(nullptr, kPing, 2, 0);
  PostMessageW(button, kPing, 3, 0);
  MSG msg;
  // A window filter takes messages for that window and its child controls, so the button's 3 comes
  // out while 1 (another window) and 2 (a thread message) stay queued.
  ASSERT_GT(GetMessageW(&msg, frame, kPing, kPing), 0);
  EXPECT_EQ(3u, msg.wParam) << "a control of the frame";
  // The filter (HWND)-1 matches only messages posted with a null window.
  ASSERT_TRUE(PeekMessageW(&msg, (HWND)-1, kPing, kPing, PM_REMOVE));
  EXPECT_EQ(2u, msg.wParam) << "-1 takes thread messages";
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, kPing, kPing, PM_NOREMOVE));
  EXPECT_EQ(1u, msg.wParam);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, kPing, kPing, PM_REMOVE)) << "PM_NOREMOVE left it there";
  EXPECT_EQ(1u, msg.wParam);
}

TEST(MessageQueue, WindowsThatAreGone) {
  TestDialogs dialogs;
  HWND gone = dialogs.Make(PingProc), kept = dialogs.Make(PingProc);
  ASSERT_TRUE(gone && kept);
  PostMessageW(gone, kPing, 1, 0);
  PostMessageW(kept, kPing, 2, 0);
  DestroyWindow(gone);
  // A marker error is set first, so the check below proves that the failing call set the error
  // itself.
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(PostMessageW(gone, kPing, 3, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  MSG msg;
  SetLastError(0xdeadbeef);
  // GetMessageW returns -1, not 0, for a filter window that is gone, so a loop that only tests for
  // nonzero would run on.
  EXPECT_EQ(-1, GetMessageW(&msg, gone, 0, 0)) << "a filter window that is gone";
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, kPing, kPing, PM_REMOVE));
  EXPECT_EQ(2u, msg.wParam) << "the messages of a destroyed window are dropped";
  // The queue is empty now, and PeekMessageW returns FALSE at once instead of waiting.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, kPing, kPing, PM_REMOVE));
}

}  // namespace
