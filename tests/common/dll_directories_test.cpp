// SetDefaultDllDirectories accepts the documented search flags and nothing else, checked the same
// way on winsim and on the real platform.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

TEST(DllDirectories, TheDocumentedFlagsAreAcceptedAndOthersRefused) {
  struct Case {
    DWORD flags;
    BOOL result;
    DWORD error;  // last error after the call (0xdeadbeef: untouched)
  } cases[] = {
      {LOAD_LIBRARY_SEARCH_SYSTEM32, TRUE, 0xdeadbeef},
      {LOAD_LIBRARY_SEARCH_DEFAULT_DIRS, TRUE, 0xdeadbeef},
      {LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR, TRUE, 0xdeadbeef},
      {LOAD_LIBRARY_SEARCH_USER_DIRS, TRUE, 0xdeadbeef},
      {0, FALSE, ERROR_INVALID_PARAMETER},
      {0x100 /* LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR: LoadLibraryEx only */, FALSE, ERROR_INVALID_PARAMETER},
      {LOAD_LIBRARY_SEARCH_SYSTEM32 | 0x8 /* LOAD_WITH_ALTERED_SEARCH_PATH */, FALSE, ERROR_INVALID_PARAMETER},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(c.result, SetDefaultDllDirectories(c.flags));
    EXPECT_EQ(c.error, GetLastError());
  }
  // The rest of the test program loads its DLLs with the platform's default safe search.
  EXPECT_TRUE(SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
}

}  // namespace
