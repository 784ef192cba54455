/// \file
/// UTF-8 <-> UTF-16 conversions that tests and winsim itself use (WCHAR is 16-bit here, so no
/// libc wcs* function may touch these strings). Included via winsim_test.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winsim {

std::string Utf8(LPCWSTR text);
std::vector<WCHAR> Wide(const std::string &utf8);  // terminated

}  // namespace winsim
