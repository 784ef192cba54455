/// \file
/// winsim's <oleacc.h>: Dynamic Annotation's property services (CLSID_AccPropServices,
/// IAccPropServices, methods in the documented vtable order) and the object and property ids
/// the installer names its controls with.
#pragma once

#include <objbase.h>

// Property ids are GUIDs and the methods below take them by value, as 16-byte structures rather
// than pointers.
typedef GUID MSAAPROPID;

// The object id of a window's client area: -4 as a LONG, which becomes 0xFFFFFFFC where the
// methods take the object as a DWORD.
#define OBJID_CLIENT ((LONG)0xFFFFFFFC)
// Together with OBJID_CLIENT, names the window's client object itself rather than one of its
// children.
#define CHILDID_SELF 0

// A server registered with ANNO_THIS answers for the named element only; one registered with
// ANNO_CONTAINER answers for it and for the elements it contains.
typedef enum AnnoScope { ANNO_THIS = 0, ANNO_CONTAINER = 1 } AnnoScope;

// oaidl.h's VARIANT, as far as its size and the fields of its first arm.
typedef struct tagVARIANT {
  // The type tag that says which arm of the union holds the value.
  WORD vt;
  // These three reserved words put the union at byte offset 8, where the platform's layout has it.
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    void *byref;
  };
} VARIANT;

#ifdef __cplusplus
// A callback object supplied by the caller: the services call GetPropValue when the property is
// asked for, and a FALSE in *got means it gave no value.
struct IAccPropServer : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE *id_string, DWORD id_string_len, MSAAPROPID prop,
                                                 VARIANT *value, BOOL *got) = 0;
};

// Only pure virtual methods after IUnknown's three, so each slot's position comes from the
// declaration order; moving one would make calls land on another method of the real object.
struct IAccPropServices : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE *id_string, DWORD id_string_len, MSAAPROPID prop,
                                                 VARIANT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE *id_string, DWORD id_string_len,
                                                  const MSAAPROPID *props, int count, IAccPropServer *server,
                                                  AnnoScope scope) = 0;
  virtual HRESULT STDMETHODCALLTYPE ClearProps(const BYTE *id_string, DWORD id_string_len, const MSAAPROPID *props,
                                               int count) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHwndProp(HWND hwnd, DWORD object, DWORD child, MSAAPROPID prop,
                                                VARIANT value) = 0;
  // With PROPID_ACC_NAME, OBJID_CLIENT and CHILDID_SELF, sets the accessible name a control
  // reports.
  virtual HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID prop,
                                                   LPCWSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID *props,
                                                      int count, IAccPropServer *server, AnnoScope scope) = 0;
  // Removes what earlier Set calls stored for the listed property ids on that element.
  virtual HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID *props,
                                                   int count) = 0;
  // The service allocates the string; callers give it back with CoTaskMemFree.
  virtual HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND hwnd, DWORD object, DWORD child, BYTE **id_string,
                                                              DWORD *id_string_len) = 0;
  virtual HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE *id_string, DWORD id_string_len,
                                                                HWND *hwnd, DWORD *object, DWORD *child) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU menu, DWORD child, MSAAPROPID prop, VARIANT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU menu, DWORD child, MSAAPROPID prop, LPCWSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU menu, DWORD child, const MSAAPROPID *props, int count,
                                                       IAccPropServer *server, AnnoScope scope) = 0;
  virtual HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU menu, DWORD child, const MSAAPROPID *props, int count) = 0;
  virtual HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU menu, DWORD child, BYTE **id_string,
                                                               DWORD *id_string_len) = 0;
  virtual HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE *id_string, DWORD id_string_len,
                                                                 HMENU *menu, DWORD *child) = 0;
};
#endif

// The class id and interface id are passed to CoCreateInstance to obtain the services object.
WINSIM_EXTERN_C const CLSID CLSID_AccPropServices;
WINSIM_EXTERN_C const IID IID_IAccPropServices;
// The property id of an element's accessible name.
WINSIM_EXTERN_C const MSAAPROPID PROPID_ACC_NAME;
