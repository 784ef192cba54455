// Where a path's root ends, for every form a path is typed in, stored as, or read back from the
// platform in: the one reading that the destination's walk, the directory chain, the free-space
// query, the real path, the mount point's target and the uninstaller's volume roots share.
#include <gtest/gtest.h>

#include "common/path_text.h"
#include "support/test_support.h"

namespace {

using testing_support::W;

TEST(FindPathRoot, Table) {
  struct Case {
    const char *path;
    RootKind kind;
    int prefix, units;
  } cases[] = {
      // Drive letters: the root with its separator; without one, the drive's current folder.
      {"C:\\", ROOT_DRIVE, 0, 3},
      {"c:\\Apps\\x", ROOT_DRIVE, 0, 3},
      {"C:/Apps", ROOT_DRIVE, 0, 3},
      {"C:", ROOT_OF_CURRENT, 0, 2},
      {"C:Apps\\", ROOT_OF_CURRENT, 0, 2},
      {"1:\\Apps", ROOT_RELATIVE, 0, 0},
      // The current drive's root, and relative paths.
      {"\\Apps\\", ROOT_OF_CURRENT, 0, 1},
      {"/Apps", ROOT_OF_CURRENT, 0, 1},
      {"\\?\\C:\\", ROOT_OF_CURRENT, 0, 1},  // one separator: "?" is a name there
      {"Apps\\x", ROOT_RELATIVE, 0, 0},
      {"", ROOT_RELATIVE, 0, 0},
      // Shares: server and share name, each at least one unit.
      {"\\\\server\\share\\x", ROOT_SHARE, 0, 15},
      {"\\\\server\\share", ROOT_SHARE, 0, 14},
      {"//server/share/", ROOT_SHARE, 0, 15},
      {"\\\\server", ROOT_RELATIVE, 0, 0},
      {"\\\\server\\", ROOT_RELATIVE, 0, 0},
      {"\\\\server\\\\share", ROOT_RELATIVE, 0, 0},
      {"\\\\\\share\\x", ROOT_RELATIVE, 0, 0},
      // The long forms, the device form and the native form of the same roots.
      {"\\\\?\\C:\\a", ROOT_DRIVE, 4, 7},
      {"\\\\?\\C:", ROOT_DRIVE, 4, 6},
      {"\\\\?\\C:a", ROOT_RELATIVE, 0, 0},
      {"\\\\.\\C:\\", ROOT_DRIVE, 4, 7},
      {"\\??\\C:\\a", ROOT_DRIVE, 4, 7},
      {"\\\\?\\UNC\\server\\share\\a", ROOT_SHARE, 8, 21},
      {"\\\\?\\unc\\server\\share", ROOT_SHARE, 8, 20},
      {"\\??\\UNC\\server\\share\\", ROOT_SHARE, 8, 21},
      {"\\\\?\\UNC\\server", ROOT_RELATIVE, 0, 0},
      {"\\\\?\\UNCX\\server\\share\\", ROOT_RELATIVE, 0, 0},
      // A volume's GUID name, and names that only look like one.
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789ABCDEF}\\", ROOT_VOLUME, 4, 49},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789ABCDEF}", ROOT_VOLUME, 4, 48},
      {"\\??\\volume{01234567-89ab-cdef-0123-456789abcdef}\\x", ROOT_VOLUME, 4, 49},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdeg}\\", ROOT_RELATIVE, 0, 0},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123+456789abcdef}\\", ROOT_RELATIVE, 0, 0},
      {"\\\\?\\Volume{0123456-89ab-cdef-0123-456789abcdef0}\\", ROOT_RELATIVE, 0, 0},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}x\\", ROOT_RELATIVE, 0, 0},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcde}\\", ROOT_RELATIVE, 0, 0},
      // Devices and other names of the platform's namespace are nobody's root.
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\", ROOT_RELATIVE, 0, 0},
      {"\\\\.\\PhysicalDrive0", ROOT_RELATIVE, 0, 0},
      {"\\\\?\\", ROOT_RELATIVE, 0, 0},
  };
  for (const Case &c : cases) {
    PathRoot root = FindPathRoot(W(c.path).data());
    EXPECT_EQ(c.kind, root.kind) << c.path;
    EXPECT_EQ(c.prefix, root.prefix) << c.path;
    EXPECT_EQ(c.units, root.units) << c.path;
    EXPECT_EQ(c.kind >= ROOT_DRIVE, IsAbsolutePath(W(c.path).data()) != FALSE) << c.path;
  }
}

}  // namespace
