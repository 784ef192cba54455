// The licence that ships, on the licence page: shown byte for byte as pack/license.txt holds it,
// its last sentence included, in no more lines than the box shows. Built against a fixture
// payload whose licence entry is the pack's own file.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "scenario/setup_scenario.h"

namespace {

using namespace scenario;

// winsim lays dialogs out with a vertical base unit of 15 pixels, which is the dialog font's
// character height: one line of the licence box.
const int kLinePixels = 15;

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(Wizard, ThePacksLicenceIsShownWhole) {
  testing_support::NewTestFolder();
  std::vector<uint8_t> file = testing_support::LoadFile(TEVORLYN_PACK_LICENCE);
  std::string shown;
  RECT text_area = {};
  Outcome outcome = RunSetup({
      Do([&] {
        HWND edit = Item(PAGE_LICENSE, IDC_LICENSE_TEXT);
        shown = winsim::Text(edit);
        text_area = winsim::EditFormattingRect(edit);
      }),
      Click(PAGE_LICENSE, IDC_CANCEL),
  });
  ExpectCleanEnd(outcome);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::string(file.begin(), file.end()), shown);
  std::vector<std::string> lines = Lines(shown);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("By installing the software you accept these terms.", lines.back());
  EXPECT_LE(lines.size(), (size_t)((text_area.bottom - text_area.top) / kLinePixels))
      << "the box's text area is " << text_area.bottom - text_area.top << " pixels high";
}

}  // namespace
