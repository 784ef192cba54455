// What every WinMain scenario must leave behind: nothing (the GoogleTest side of
// scenario/setup_scenario.h).
#include <gtest/gtest.h>

#include "scenario/setup_scenario.h"

namespace scenario {

void ExpectCleanEnd(const Outcome &outcome) {
  EXPECT_EQ(0, outcome.exit_code);
  EXPECT_FALSE(outcome.stalled) << "the message loop ran out of things to do";
  EXPECT_EQ(outcome.steps_total, outcome.steps_done) << "not every scripted step ran";
  EXPECT_EQ(0u, winsim::WindowCount()) << "windows left";
  EXPECT_EQ(0u, winsim::HeapBlocksInUse()) << "the payload block or decoder memory was kept";
  EXPECT_EQ(0u, winsim::OpenHandleCount()) << "files left open";
  EXPECT_EQ(0u, winsim::OpenTokenCount()) << "the process token left open";
  EXPECT_EQ(0u, winsim::OpenKeyCount()) << "registry keys left open";
  EXPECT_EQ(0u, winsim::LiveComObjects()) << "COM objects left";
  EXPECT_EQ(0u, winsim::LiveSids());
  EXPECT_EQ(0u, winsim::LiveSecurityDescriptors()) << "a folder's access list was not given back";
  EXPECT_EQ(0u, winsim::LiveTaskAllocations());
  EXPECT_EQ(0u, winsim::LoadedDataModules()) << "a program loaded as data was not freed";
  EXPECT_EQ(0u, winsim::OpenFindCount()) << "a folder listing was not closed";
  EXPECT_EQ(0u, winsim::ComInitDepth()) << "CoUninitialize did not balance CoInitializeEx";
}

}  // namespace scenario
