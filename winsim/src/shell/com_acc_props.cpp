/// \file
/// Dynamic Annotation's property services (CLSID_AccPropServices): a name given to a window's
/// client object with SetHwndPropStr (PROPID_ACC_NAME) is kept on the window and lives as long
/// as it does; AccessibleName answers it before the rule for standard controls. Other
/// properties, objects and identity strings are not modelled and answer E_NOTIMPL.
#include "../user/user.h"
#include "shell.h"

#include <oleacc.h>

namespace winsim {
namespace {

// True only for the one combination modelled here: the window's client object itself (OBJID_CLIENT
// with CHILDID_SELF) and the name property. Every other object, child or property leads callers to
// E_NOTIMPL.
bool IsClientName(DWORD object, DWORD child, REFGUID prop) {
  return object == (DWORD)OBJID_CLIENT && child == CHILDID_SELF && prop == PROPID_ACC_NAME;
}

// Only IAccPropServices is handed out. The annotation is stored on the Window rather than here, so
// releasing this object leaves names in place.
struct AccPropServices final : IAccPropServices {
  // Starts at 1 for the creator's own reference, which NewAccPropServices drops after its
  // QueryInterface.
  ULONG refs = 1;

  // Paired with ComObjectDestroyed so TheCom().live_objects counts this object while it exists.
  AccPropServices() { ComObjectCreated(); }
  ~AccPropServices() { ComObjectDestroyed(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Both accepted IIDs map to the same pointer, since there is a single base interface.
    if (riid != IID_IUnknown && riid != IID_IAccPropServices) return E_NOINTERFACE;
    *object = static_cast<IAccPropServices *>(this);
    ++refs;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs;
    // Returning the local copy means refs is never read after delete this.
    if (!left) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID prop,
                                           LPCWSTR text) override {
    // Win resolves the handle to winsim's own Window; handles it does not own come back null and
    // answer E_INVALIDARG.
    Window *w = Win(hwnd);
    // Arguments are checked before the property, so a null text with an unsupported property still
    // answers E_INVALIDARG.
    if (!w || !text) return E_INVALIDARG;
    if (!IsClientName(object, child, prop)) return E_NOTIMPL;
    w->annotated_name = ToU16(text);
    // The flag, not the string's emptiness, marks the annotation, so an empty name set here still
    // counts as one.
    w->name_annotated = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID *props,
                                           int count) override {
    Window *w = Win(hwnd);
    // A null array is accepted only with count 0, which clears nothing and answers S_OK.
    if (!w || (!props && count)) return E_INVALIDARG;
    for (int i = 0; i < count; ++i) {
      // Entries are checked in order, and entries before a rejected one have already taken effect:
      // {PROPID_ACC_NAME, anything else} clears the name, then answers E_NOTIMPL.
      if (!IsClientName(object, child, props[i])) return E_NOTIMPL;
      // Clearing twice is harmless, so a repeated PROPID_ACC_NAME changes nothing further.
      w->name_annotated = false;
      w->annotated_name.clear();
    }
    return S_OK;
  }

  // This and every method below ignore their arguments, null pointers included, and answer
  // E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE *, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE *, DWORD, const MSAAPROPID *, int, IAccPropServer *,
                                          AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearProps(const BYTE *, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID *, int, IAccPropServer *,
                                              AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE **, DWORD *) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE *, DWORD, HWND *, DWORD *, DWORD *) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID *, int, IAccPropServer *,
                                               AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE *, DWORD, HMENU *, DWORD *) override {
    return E_NOTIMPL;
  }
};

}  // namespace

// The object starts with one reference, and QueryInterface adds the caller's before Release drops
// the creator's. On success the caller holds the only reference; on E_NOINTERFACE the Release
// deletes the object and *object stays null.
HRESULT NewAccPropServices(REFIID riid, void **object) {
  AccPropServices *services = new AccPropServices;
  HRESULT result = services->QueryInterface(riid, object);
  services->Release();
  return result;
}

}  // namespace winsim

// Defined with C linkage so they link with the C declarations of these names in the included
// headers.
extern "C" const CLSID CLSID_AccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
extern "C" const IID IID_IAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
extern "C" const MSAAPROPID PROPID_ACC_NAME = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
