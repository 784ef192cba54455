// The window rules the wizard relies on, checked the same way on winsim and on the real
// platform: visibility through the ancestors, what ShowWindow and EnableWindow report, window
// text and its truncation, and a push button that keeps no check state.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_support.h"

namespace {

using namespace testing_support;

INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(Windows, AWindowIsVisibleOnlyIfItAndItsParentAre) {
  struct Row {
    const char *name;
    bool frame, control;
    bool visible;
  } rows[] = {
      {"both shown", true, true, true},
      {"control hidden", true, false, false},
      {"frame hidden", false, true, false},
  };
  for (const Row &r : rows) {
    TestDialogs dialogs;
    HWND frame = dialogs.Make(PlainProc);
    ASSERT_NE(nullptr, frame) << r.name;
    HWND button = GetDlgItem(frame, 1);
    ShowWindow(frame, r.frame ? SW_SHOW : SW_HIDE);
    ShowWindow(button, r.control ? SW_SHOW : SW_HIDE);
    EXPECT_EQ(r.visible, IsWindowVisible(button) != 0) << r.name;
  }
}

TEST(Windows, ShowAndEnableReportThePreviousState) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  HWND button = GetDlgItem(frame, 1);
  EXPECT_TRUE(ShowWindow(button, SW_HIDE));
  EXPECT_FALSE(ShowWindow(button, SW_HIDE));
  EXPECT_FALSE(ShowWindow(button, SW_SHOWNORMAL));
  EXPECT_FALSE(EnableWindow(button, FALSE)) << "was enabled";
  EXPECT_TRUE(EnableWindow(button, FALSE)) << "was disabled";
  EXPECT_FALSE(IsWindowEnabled(button));
  EXPECT_TRUE(EnableWindow(button, TRUE));
  EXPECT_TRUE(IsWindowEnabled(button));
  EnableWindow(frame, FALSE);
  EXPECT_TRUE(IsWindowEnabled(button)) << "children of a disabled window keep their own state";
}

TEST(Windows, WindowTextRoundTripsAndTruncatesLikeTheBufferSays) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  ASSERT_TRUE(SetDlgItemTextW(frame, 1, W("Installing… 3 of 9").data()));
  HWND button = GetDlgItem(frame, 1);
  EXPECT_EQ(18, GetWindowTextLengthW(button));
  WCHAR buffer[8];
  memset(buffer, 0xff, sizeof buffer);
  EXPECT_EQ(7, GetWindowTextW(button, buffer, 8));
  EXPECT_EQ("Install", U8(buffer));
  EXPECT_EQ(0u, GetDlgItemTextW(frame, 4242, buffer, 8));
  EXPECT_EQ(0, buffer[0]);
  EXPECT_TRUE(SetWindowTextW(frame, W("Tevorlyn Setup").data()));
  WCHAR title[32];
  EXPECT_EQ(14, GetWindowTextW(frame, title, 32));
  EXPECT_EQ("Tevorlyn Setup", U8(title));
}

TEST(Windows, APushButtonKeepsNoCheckState) {
  TestDialogs dialogs;
  HWND frame = dialogs.Make(PlainProc);
  ASSERT_NE(nullptr, frame);
  CheckDlgButton(frame, 1, BST_CHECKED);
  EXPECT_EQ((UINT)BST_UNCHECKED, IsDlgButtonChecked(frame, 1));
  BOOL missing = CheckDlgButton(frame, 4242, BST_CHECKED);
  if (UnderWine()) {
    // Known difference: Wine's CheckDlgButton answers TRUE without looking for the control; the
    // call is documented to fail, answering zero, when it cannot set the state. Fails once Wine
    // looks.
    EXPECT_TRUE(missing) << "Wine now refuses a missing control: check it as Windows does";
  } else {
    EXPECT_FALSE(missing) << "no such control";
  }
}

}  // namespace
