/// \file
/// RegistryValueLine and Utf16ToUtf8 (registry_text.h): REG_SZ up to its first NUL, a 4-byte
/// DWORD in hex, everything else as its bytes.
#include "registry_text.h"

#include <cstdio>
#include <vector>

namespace observer {
namespace {

// Unlisted type numbers print numerically, e.g. 42 becomes "type(42)".
std::string TypeName(DWORD type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "type(" + std::to_string(type) + ")";
  }
}

// Two lower-case digits per byte, commas only between bytes: {0x01, 0xab} gives "hex:01,ab", and
// zero bytes give "hex:". byte[4] holds the two digits and the NUL.
std::string Hex(const uint8_t *data, size_t size) {
  std::string out = "hex:";
  char byte[4];
  for (size_t i = 0; i < size; ++i) {
    snprintf(byte, sizeof byte, "%02x", data[i]);
    out += (i ? "," : "") + std::string(byte);
  }
  return out;
}

// The text up to the first NUL, marked when there is none.
std::string Text(const uint8_t *data, size_t size) {
  std::vector<WCHAR> text;
  bool terminated = false;
  // Reads little-endian UTF-16 units, ignoring an odd final byte. The bytes 78 00 00 00 give "x"
  // with a terminator. Without a NUL, all units are shown and " [no terminator]" is added.
  for (size_t i = 0; i + 1 < size; i += 2) {
    WCHAR c = (WCHAR)(data[i] | data[i + 1] << 8);
    if (!c) {
      terminated = true;
      break;
    }
    text.push_back(c);
  }
  return "\"" + Utf16ToUtf8(text.data(), text.size()) + "\"" + (terminated ? "" : " [no terminator]");
}

}  // namespace

std::string RegistryValueLine(const std::string &name, DWORD type, const uint8_t *data, size_t size) {
  // An empty name becomes @, and any other name is quoted without escaping.
  std::string line = "  " + (name.empty() ? std::string("@") : "\"" + name + "\"") + " " + TypeName(type) + " ";
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    line += Text(data, size);
  } else if (type == REG_DWORD && size == 4) {
    char hex[16];
    snprintf(hex, sizeof hex, "0x%x", (unsigned)(data[0] | data[1] << 8 | data[2] << 16 | (uint32_t)data[3] << 24));
    line += hex;
  } else {
    line += Hex(data, size);
  }
  // The count is the stored size, even when the text stopped at an earlier NUL.
  return line + " (" + std::to_string(size) + " bytes)\n";
}

std::string Utf16ToUtf8(const WCHAR *text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = text[i];
    // A high surrogate directly followed by a low one becomes one code point: D83D DE00 gives
    // 0x1F600. An unpaired surrogate falls through and is encoded on its own.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10 | (uint32_t)(text[++i] - 0xDC00));
    // UTF-8 length by code point: below 0x80 one byte, below 0x800 two, below 0x10000 three,
    // otherwise four.
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | c >> 6);
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | c >> 12);
      out += (char)(0x80 | (c >> 6 & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | c >> 18);
      out += (char)(0x80 | (c >> 12 & 0x3F));
      out += (char)(0x80 | (c >> 6 & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace observer
