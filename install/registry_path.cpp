/// \file
/// BuildRegistryPath: key paths under "Software" built in the state's scratch area.
#include "install/install.h"
#include "common/text_copy.h"

LPWSTR BuildRegistryPath(SetupState *state, LPCWSTR name1, LPCWSTR name2, LPCWSTR name3, LPCWSTR name4,
                         LPCWSTR name5, LPCWSTR name6) {
  const SIZE_T units = sizeof state->scratch.wide / sizeof state->scratch.wide[0];
  LPCWSTR names[6] = {name1, name2, name3, name4, name5, name6};
  LPWSTR path = state->scratch.wide;
  CopyText(path, units, L"Software");
  // Names after the first null one are ignored. Names that do not fit give no path at all
  // rather than a shorter one, which would name another key.
  for (int i = 0; i < 6 && names[i]; ++i) {
    if (!AppendText(path, units, L"\\") || !AppendText(path, units, names[i])) return NULL;
  }
  return path;
}
