// The registry helpers and value cases that both ways of reading the registry use: the
// platform's own calls (registry_test.cpp, on winsim and under Wine) and winsim's control API
// (tests/winsim). Each case is a value written into an empty key; both read back exactly the
// type and bytes written, under the name the key lists it by.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace registry_cases {

// Creates (or opens) root\path, expecting success.
inline HKEY Create(HKEY root, const char *path, REGSAM access = KEY_ALL_ACCESS, DWORD *disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, testing_support::W(path).data(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition))
      << path;
  return key;
}

// A value name as the calls take it; nullptr, the key's default value, stays nullptr.
class ValueName {
 public:
  explicit ValueName(const char *name) : wide_(name ? testing_support::W(name) : std::vector<WCHAR>()) {}
  LPCWSTR get() const { return wide_.empty() ? nullptr : wide_.data(); }

 private:
  std::vector<WCHAR> wide_;
};

inline LONG SetBytes(HKEY key, const char *name, DWORD type, const std::vector<uint8_t> &bytes) {
  return RegSetValueExW(key, ValueName(name).get(), 0, type, bytes.data(), (DWORD)bytes.size());
}

// Value data: a terminated UTF-16 string, a little-endian DWORD.
inline std::vector<uint8_t> SzBytes(const char *text) {
  std::vector<WCHAR> wide = testing_support::W(text);
  const uint8_t *p = (const uint8_t *)wide.data();
  return std::vector<uint8_t>(p, p + wide.size() * sizeof(WCHAR));
}
inline std::vector<uint8_t> DwordBytes(DWORD value) {
  return {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
}

struct ValueCase {
  const char *row;
  // A name under which a REG_SZ value is written first, that the value of the row then
  // replaces; nullptr when the key starts empty.
  const char *earlier;
  const char *name;  // the name the value is written (and deleted) under; nullptr is the default value
  DWORD type;
  std::vector<uint8_t> bytes;
  const char *read_as;    // the name it is looked up by; "" is the default value
  const char *listed_as;  // the name the key lists it under, "" for the default value
  // Known difference: Wine's RegQueryValueExW adds the missing terminator of a string when the
  // buffer has room. Wine 8 counts it in the size when the string has whole characters and
  // writes it past the data uncounted when it does not. Wine 10 writes it past the data for an
  // odd size; for whole characters it has been seen to do either, counting it (a fresh key
  // holding only that value, in a brand-new Debian 13 root) or writing it past the size as
  // stored (a key holding other values): kWineAddsATerminator takes either and fails on the
  // bytes as stored with nothing past them. Windows hands back the bytes as stored, which is
  // why its documentation tells callers to terminate strings themselves. Wine's RegEnumValueW
  // gives the same size and bytes as its RegQueryValueExW. One answer per Wine version; each
  // fails once that Wine stops adding it. winsim and its control API answer as stored.
  enum Answer { kAsStored, kWineCountsATerminator, kWineWritesATerminatorPast, kWineAddsATerminator };
  Answer wine8, wine10;
};

// A value written under its row's name into an empty key.
inline ValueCase Named(const char *row, DWORD type, std::vector<uint8_t> bytes,
                       ValueCase::Answer wine8 = ValueCase::kAsStored,
                       ValueCase::Answer wine10 = ValueCase::kAsStored) {
  return {row, nullptr, row, type, std::move(bytes), row, row, wine8, wine10};
}

inline const std::vector<ValueCase> &ValueCases() {
  static const std::vector<ValueCase> cases = {
      Named("terminated string", REG_SZ, SzBytes("D:\\Apps\\")),
      Named("string without terminator", REG_SZ, {'a', 0, 'b', 0}, ValueCase::kWineCountsATerminator,
            ValueCase::kWineAddsATerminator),
      Named("odd-sized string", REG_SZ, {'a', 0, 'b'}, ValueCase::kWineWritesATerminatorPast,
            ValueCase::kWineWritesATerminatorPast),
      Named("expandable string", REG_EXPAND_SZ, SzBytes("%ProgramFiles%\\x")),
      Named("dword", REG_DWORD, DwordBytes(0x861)),
      Named("empty binary", REG_BINARY, {}),
      Named("binary", REG_BINARY, {0, 1, 0xff, 0x80}),
      Named("multi string", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}),
      Named("untyped", REG_NONE, {7}),
      // A null name and an empty one are both the key's default value.
      {"default value", nullptr, nullptr, REG_SZ, SzBytes("x"), "", "", ValueCase::kAsStored, ValueCase::kAsStored},
      // Names compare without case: the second write replaces the first value, type and all,
      // and the name keeps the case it was first written with.
      {"replaced under another case", "DisplayName", "DISPLAYNAME", REG_DWORD, DwordBytes(7), "displayname",
       "DisplayName", ValueCase::kAsStored, ValueCase::kAsStored},
  };
  return cases;
}

// Writes the case's value (after the earlier one it replaces, if any) into key.
inline LONG Store(HKEY key, const ValueCase &c) {
  if (c.earlier) {
    LONG r = SetBytes(key, c.earlier, REG_SZ, SzBytes("Old name"));
    if (r != ERROR_SUCCESS) return r;
  }
  return SetBytes(key, c.name, c.type, c.bytes);
}

}  // namespace registry_cases
