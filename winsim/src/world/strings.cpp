/// \file
/// The UTF-8/UTF-16 conversions tests and winsim use, and the case folding of names and paths.
/// WCHAR is 16-bit here, so no libc wcs* function may touch these strings.
#include "world.h"

namespace winsim {

std::string Utf8(LPCWSTR text) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; text[i]; ++i) {
    uint32_t c = (uint16_t)text[i];
    // Only a high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600. A lone surrogate is encoded by itself as three bytes. Reading text[i + 1]
    // stays in bounds because text[i] is not the terminator.
    if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((uint16_t)text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | (c >> 18));
      out += (char)(0x80 | ((c >> 12) & 0x3F));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<WCHAR> Wide(const std::string &utf8) {
  std::vector<WCHAR> out;
  for (size_t i = 0; i < utf8.size();) {
    uint8_t b = (uint8_t)utf8[i];
    uint32_t c;
    size_t extra;
    // The lead byte alone sets how many continuation bytes follow; any byte from 0x80 to 0xDF
    // counts as a two-byte lead.
    if (b < 0x80) { c = b; extra = 0; }
    else if (b >= 0xF0) { c = b & 0x07; extra = 3; }
    else if (b >= 0xE0) { c = b & 0x0F; extra = 2; }
    else { c = b & 0x1F; extra = 1; }
    ++i;
    // A sequence cut short by the end of the string keeps the bits gathered so far.
    for (size_t k = 0; k < extra && i < utf8.size(); ++k, ++i) c = (c << 6) | ((uint8_t)utf8[i] & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back((WCHAR)(0xD800 + (c >> 10)));
      out.push_back((WCHAR)(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back((WCHAR)c);
    }
  }
  // The vector always ends in a 0 unit, so its data() can be passed as an LPCWSTR.
  out.push_back(0);
  return out;
}

std::string Lower(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return out;
}

// Lower folds only ASCII letters, so UTF-8 bytes above 0x7F pass through unchanged: "C:/Dir"
// becomes "c:\dir".
std::string PathKey(const std::string &utf8) {
  std::string out = Lower(utf8);
  for (char &c : out)
    if (c == '/') c = '\\';
  return out;
}

}  // namespace winsim
