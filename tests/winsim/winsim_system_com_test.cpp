// winsim's COM: apartment initialisation results and counting, CoCreateInstance's answers,
// reference counting of the shell link object and task memory. The GUID values are checked
// with the platform's in tests/common/com_link_test.cpp.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <winsim_test.h>

#include <cstdio>
#include <thread>

namespace {

// Each step either initialises with a mode or uninitialises, then checks the expected depth. A
// repeat in the same apartment mode answers S_FALSE yet still adds one level. A different mode is
// refused with RPC_E_CHANGED_MODE and adds none. Only once the depth is back at zero may the other
// mode start.
TEST(WinsimCom, InitialisationCountsPerModeAsDocumented) {
  winsim::Reset();
  struct Step {
    const char *row;
    DWORD mode;  // or ~0u for CoUninitialize
    HRESULT result;
    unsigned depth;
  } steps[] = {
      {"first, apartment", COINIT_APARTMENTTHREADED, S_OK, 1},
      {"again, same mode", COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, S_FALSE, 2},
      {"other mode", COINIT_MULTITHREADED, RPC_E_CHANGED_MODE, 2},
      {"uninitialise", ~0u, S_OK, 1},
      {"uninitialise", ~0u, S_OK, 0},
      {"first again, other mode", COINIT_MULTITHREADED, S_OK, 1},
      {"apartment now refused", COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE, 1},
      {"uninitialise", ~0u, S_OK, 0},
  };
  for (const Step &s : steps) {
    if (s.mode == ~0u) CoUninitialize();
    else EXPECT_EQ(s.result, CoInitializeEx(nullptr, s.mode)) << s.row;
    EXPECT_EQ(s.depth, winsim::ComInitDepth()) << s.row;
  }
}

TEST(WinsimCom, InjectedInitialisationFaults) {
  winsim::Reset();
  // The first two calls fail with the injected codes in turn. Neither raises the depth, and the
  // third call succeeds normally.
  winsim::FailCall("CoInitializeEx", 1, (DWORD)E_OUTOFMEMORY);
  winsim::FailCall("CoInitializeEx", 2, ERROR_ACCESS_DENIED);
  EXPECT_EQ(E_OUTOFMEMORY, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) << "an HRESULT is returned as is";
  EXPECT_EQ(E_FAIL, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) << "a Win32 code becomes E_FAIL";
  EXPECT_EQ(0u, winsim::ComInitDepth());
  EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  CoUninitialize();
}

TEST(WinsimCom, CreateInstanceNeedsComAndKnowsOnlyTheShellLink) {
  winsim::Reset();
  // The out pointer starts as a non-null sentinel, so the test can see a failing call reset it to
  // null.
  void *object = (void *)0x1;
  EXPECT_EQ(CO_E_NOTINITIALIZED,
            CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object));
  EXPECT_EQ(nullptr, object);

  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  const GUID other = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // The table holds references. They stay valid because the library GUIDs are globals and other
  // lives until the end of the test.
  struct Case {
    const char *row;
    const GUID &clsid;
    DWORD context;
    const GUID &iid;
    HRESULT result;
  } cases[] = {
      {"IShellLinkW", CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IShellLinkW, S_OK},
      {"IUnknown", CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IUnknown, S_OK},
      {"IPersistFile", CLSID_ShellLink, CLSCTX_ALL, IID_IPersistFile, S_OK},
      {"unknown interface", CLSID_ShellLink, CLSCTX_INPROC_SERVER, other, E_NOINTERFACE},
      {"unknown class", other, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"out of process only", CLSID_ShellLink, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
  };
  // Each success must create exactly one live object holding one reference, so a single Release
  // returns 0. Each failure must leave the pointer null. Either way, no object survives the case.
  for (const Case &c : cases) {
    object = (void *)0x1;
    EXPECT_EQ(c.result, CoCreateInstance(c.clsid, nullptr, c.context, c.iid, &object)) << c.row;
    if (SUCCEEDED(c.result)) {
      ASSERT_NE(nullptr, object) << c.row;
      EXPECT_EQ(1u, winsim::LiveComObjects()) << c.row;
      EXPECT_EQ(0u, ((IUnknown *)object)->Release()) << c.row << ": one reference was handed out";
    } else {
      EXPECT_EQ(nullptr, object) << c.row;
    }
    EXPECT_EQ(0u, winsim::LiveComObjects()) << c.row;
  }
  // A null out pointer is refused with E_POINTER.
  EXPECT_EQ(E_POINTER, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr));
  CoUninitialize();
}

TEST(WinsimCom, CreateInstanceRefusesAggregationAndHonoursFaults) {
  winsim::Reset();
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  IUnknown *outer = nullptr;
  // The first object serves only as a non-null outer unknown. Passing it must fail with
  // CLASS_E_NOAGGREGATION and clear the out pointer.
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, (void **)&outer));
  void *object = (void *)0x1;
  EXPECT_EQ(CLASS_E_NOAGGREGATION,
            CoCreateInstance(CLSID_ShellLink, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  EXPECT_EQ(nullptr, object);
  outer->Release();

  // As with CoInitializeEx, the injected Win32 code comes back as E_FAIL and the injected HRESULT
  // as is. Neither failure leaves an object alive.
  winsim::FailCall("CoCreateInstance", 1, ERROR_OUTOFMEMORY);
  winsim::FailCall("CoCreateInstance", 2, (DWORD)REGDB_E_CLASSNOTREG);
  EXPECT_EQ(E_FAIL, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(0u, winsim::LiveComObjects());
  EXPECT_EQ(0u, winsim::CallCount("QueryInterface")) << "creation does not spend the product's QueryInterface calls";
  CoUninitialize();
}

// Reference trace: creation gives 1 and each QueryInterface adds one, making 3. AddRef makes 4 and
// Release 3. Releasing the IUnknown and IPersistFile copies leaves 1 with the object still live,
// and the last Release frees it.
TEST(WinsimCom, ReferencesAreCountedAcrossInterfaces) {
  winsim::Reset();
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  IShellLinkW *link = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link));
  IPersistFile *file = nullptr;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, (void **)&file));
  IUnknown *unknown = nullptr;
  ASSERT_EQ(S_OK, file->QueryInterface(IID_IUnknown, (void **)&unknown));
  EXPECT_EQ((void *)link, (void *)unknown) << "IUnknown is the same pointer whichever interface is asked";
  EXPECT_EQ(4u, link->AddRef());
  EXPECT_EQ(3u, link->Release());
  CLSID clsid = {};
  EXPECT_EQ(S_OK, file->GetClassID(&clsid));
  EXPECT_TRUE(IsEqualCLSID(CLSID_ShellLink, clsid));
  EXPECT_EQ(2u, unknown->Release());
  EXPECT_EQ(1u, file->Release());
  EXPECT_EQ(1u, winsim::LiveComObjects());
  EXPECT_EQ(0u, link->Release());
  EXPECT_EQ(0u, winsim::LiveComObjects());
  CoUninitialize();
}

TEST(WinsimCom, InjectedQueryInterfaceFaultGivesNoInterfaceAndNoReference) {
  winsim::Reset();
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  IShellLinkW *link = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link));
  // Once the fault is armed, the first QueryInterface fails with E_NOINTERFACE even for a
  // supported interface, and it nulls the out pointer. The final Release returning 0 shows that no
  // failed call added a reference.
  winsim::FailCall("QueryInterface", 1, ERROR_ACCESS_DENIED);
  IPersistFile *file = (IPersistFile *)0x1;
  EXPECT_EQ(E_NOINTERFACE, link->QueryInterface(IID_IPersistFile, (void **)&file));
  EXPECT_EQ(nullptr, file);
  EXPECT_EQ(E_NOINTERFACE, link->QueryInterface(GUID{1, 2, 3, {}},
                                                (void **)&file))
      << "an interface the object lacks";
  // A null out pointer gives E_POINTER rather than E_NOINTERFACE.
  EXPECT_EQ(E_POINTER, link->QueryInterface(IID_IPersistFile, nullptr));
  EXPECT_EQ(0u, link->Release());
  EXPECT_EQ(0u, winsim::LiveComObjects());
  CoUninitialize();
}

// Initialisation on the main thread does not carry over: a thread that never called CoInitializeEx
// gets CO_E_NOTINITIALIZED.
TEST(WinsimCom, ApartmentsBelongToThreads) {
  winsim::Reset();
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  HRESULT on_other_thread = S_OK;
  std::thread other([&] {
    void *object = nullptr;
    on_other_thread = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
  });
  other.join();
  EXPECT_EQ(CO_E_NOTINITIALIZED, on_other_thread);
  CoUninitialize();
}

// A zero-byte request still yields a non-null block that counts as live. Freeing null changes
// nothing. An injected allocation failure returns null without adding to the count.
TEST(WinsimCom, TaskMemoryIsTracked) {
  winsim::Reset();
  void *a = CoTaskMemAlloc(10);
  void *b = CoTaskMemAlloc(0);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(2u, winsim::LiveTaskAllocations());
  CoTaskMemFree(a);
  CoTaskMemFree(nullptr);
  CoTaskMemFree(b);
  EXPECT_EQ(0u, winsim::LiveTaskAllocations());
  winsim::FailCall("CoTaskMemAlloc", 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(nullptr, CoTaskMemAlloc(10));
  EXPECT_EQ(0u, winsim::LiveTaskAllocations());
}

}  // namespace
