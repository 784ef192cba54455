/// \file
/// CoCreateInstance: the in-process classes winsim serves are CLSID_ShellLink and
/// CLSID_AccPropServices.
#include "shell.h"

#include <oleacc.h>

using namespace winsim;

extern "C" HRESULT WINAPI CoCreateInstance(REFCLSID clsid, IUnknown *outer, DWORD cls_context, REFIID riid,
                                           LPVOID *object) {
  // Checks run in a fixed order: null out pointer, injected fault, uninitialised COM, unknown
  // class or a context without CLSCTX_INPROC_SERVER, then aggregation. So an unknown class with an
  // outer object answers REGDB_E_CLASSNOTREG, not CLASS_E_NOAGGREGATION.
  if (!object) return E_POINTER;
  *object = nullptr;
  Fault hit;
  if (Injected("CoCreateInstance", nullptr, &hit)) return InjectedHresult(hit.error, E_FAIL);
  if (!ComInitialized()) return CO_E_NOTINITIALIZED;
  bool link = clsid == CLSID_ShellLink, services = clsid == CLSID_AccPropServices;
  if (!(link || services) || !(cls_context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  return link ? NewShellLink(riid, object) : NewAccPropServices(riid, object);
}
