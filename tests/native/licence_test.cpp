// The licence page shows at most 511 bytes of the payload's licence text, and its margins
// follow DPI changes. Built against two fixtures: a 503-byte and a 600-byte licence.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "scenario/setup_scenario.h"

namespace {

using namespace scenario;

TEST(Wizard, LicenceTextAndItsMargins) {
  testing_support::NewTestFolder();
  // Each DPI change moves the left and top edges further in by the inset of the new vertical
  // DPI (the high word); the horizontal DPI in the low word plays no part.
  struct DpiChange {
    WORD x, y;
    int inset;
  } changes[] = {{96, 96, 5}, {480, 480, 20}, {96, 192, 10}, {192, 96, 5}, {144, 120, 6}};
  RECT start = {};
  std::vector<RECT> after;
  std::vector<uint8_t> image = testing_support::LoadFile(TEVORLYN_FIXTURE_IMAGE);
  Outcome outcome = RunSetup({
      Do([&] {
        HWND edit = Item(PAGE_LICENSE, IDC_LICENSE_TEXT);
        std::string shown = winsim::Text(edit);
        const PayloadEntry &licence = State().entries[0];
        size_t expected = licence.size < 511 ? licence.size : 511;
        EXPECT_EQ(std::string(image.begin() + licence.offset, image.begin() + licence.offset + expected), shown);
        EXPECT_EQ(expected, shown.size());
        start = winsim::EditFormattingRect(edit);
        for (const DpiChange &c : changes) {
          SendMessageW(State().main_window, WM_DPICHANGED, MAKEWPARAM(c.x, c.y), 0);
          after.push_back(winsim::EditFormattingRect(edit));
        }
      }),
      Click(PAGE_LICENSE, IDC_CANCEL),
  });
  ExpectCleanEnd(outcome);
  EXPECT_EQ(6, start.left);  // the initial inset from a client rectangle at 0, 0
  EXPECT_EQ(6, start.top);
  ASSERT_EQ(sizeof changes / sizeof changes[0], after.size());
  RECT before = start;
  for (size_t i = 0; i < after.size(); ++i) {
    const DpiChange &c = changes[i];
    SCOPED_TRACE(testing::Message() << "DPI " << c.x << " x " << c.y);
    EXPECT_EQ(before.left + c.inset, after[i].left);
    EXPECT_EQ(before.top + c.inset, after[i].top);
    EXPECT_EQ(start.right, after[i].right);
    EXPECT_EQ(start.bottom, after[i].bottom);
    before = after[i];
  }
}

}  // namespace
