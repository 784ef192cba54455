/// \file
/// ResetSystem and ResetUser: each puts its rooms back to their initial state (the registry,
/// security, COM, shell folders and picker; the windows and device contexts). Reset() runs
/// them once the sandbox exists.
#include "../registry/registry_tree.h"
#include "../security/security.h"
#include "../shell/shell.h"
#include "../user/user.h"

#include <winsim_test.h>

namespace winsim {

void ResetSystem() {
  ResetRegistry();
  ResetSecurity();
  ResetDescriptors();
  ResetCom();
  ResetShellFolders();
  ResetPicker();
}

void ResetUser() {
  User() = UserWorld();
  ResetGdi();
}

}  // namespace winsim
