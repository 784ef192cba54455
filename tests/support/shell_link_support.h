// The shell link object as the installer drives it, for the tests that save links: COM for one
// scope, a link made with its target, and a save through IPersistFile that releases everything.
#pragma once
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "support/test_support.h"

namespace testing_support {

struct Com {
  Com() { EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
  ~Com() { CoUninitialize(); }
};

inline IShellLinkW *NewLink(const std::string &target) {
  IShellLinkW *link = nullptr;
  EXPECT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link));
  if (link && !target.empty()) {
    EXPECT_EQ(S_OK, link->SetPath(W(target).data()));
  }
  return link;
}

inline HRESULT SaveLink(IShellLinkW *link, const std::string &path) {
  IPersistFile *file = nullptr;
  HRESULT hr = link->QueryInterface(IID_IPersistFile, (void **)&file);
  if (SUCCEEDED(hr)) {
    hr = file->Save(W(path).data(), TRUE);
    file->Release();
  }
  link->Release();
  return hr;
}

}  // namespace testing_support
