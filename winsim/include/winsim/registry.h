/// \file
/// ADVAPI32 registry subset: predefined roots, opening and creating keys, typed values,
/// enumeration and deletion, as the installer's registration and uninstall entries use them.
#pragma once

#include "winsim/types.h"

// Fixed handle values with the top bit set: they are used without opening and need no RegCloseKey.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000UL)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001UL)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002UL)

// The same typedef appears again in security.h; repeating an identical typedef is accepted.
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
// Registry calls return their error code directly, with 0 meaning success, instead of setting the
// last error.
typedef LONG LSTATUS;
typedef HKEY *PHKEY;

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
// KEY_READ is READ_CONTROL (0x20000) plus query (0x1), enumerate (0x8) and notify (0x10), giving
// 0x20019; likewise, KEY_WRITE is 0x20000 plus 0x2 and 0x4.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
// The standard rights 0xF0000 plus every key right from 0x1 to 0x20.
#define KEY_ALL_ACCESS 0xF003F

// RegQueryValueExW reports one of these through *type; the data's count is always in bytes, and
// REG_SZ data counts its terminator.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x0
#define REG_OPTION_VOLATILE 0x1
#define REG_OPTION_CREATE_LINK 0x2
#define REG_OPTION_OPEN_LINK 0x8

// RegCreateKeyExW writes one of these to *disposition, telling whether the key was made or was
// already there.
#define REG_CREATED_NEW_KEY 0x1
#define REG_OPENED_EXISTING_KEY 0x2

// winerror.h codes only the registry calls report.
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_NOACCESS
#define ERROR_NOACCESS 998L
#endif
#ifndef ERROR_KEY_DELETED
// Returned for a handle whose key has been deleted since it was opened.
#define ERROR_KEY_DELETED 1018L
#endif

WINSIM_EXTERN_C LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM desired,
                                             PHKEY result);
// Opens the key if it exists and creates it otherwise; the handle in *result is closed with
// RegCloseKey.
WINSIM_EXTERN_C LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR key_class,
                                               DWORD options, REGSAM desired,
                                               const LPSECURITY_ATTRIBUTES security, PHKEY result,
                                               LPDWORD disposition);
WINSIM_EXTERN_C LSTATUS WINAPI RegCloseKey(HKEY key);
// Deletes only a key without subkeys, so a tree is removed from its deepest keys first.
WINSIM_EXTERN_C LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
// *count is in bytes, in and out; a null data pointer asks only for the size. Stored strings may
// lack a terminator.
WINSIM_EXTERN_C LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type,
                                                LPBYTE data, LPDWORD count);
WINSIM_EXTERN_C LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                              const BYTE *data, DWORD count);
WINSIM_EXTERN_C LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR name);
// The index runs from 0 upward until ERROR_NO_MORE_ITEMS; *name_chars goes in as the buffer's size
// with the terminator and comes back as the length without it. Deleting keys during the loop
// shifts the indexes.
WINSIM_EXTERN_C LSTATUS WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars,
                                             LPDWORD reserved, LPWSTR key_class, LPDWORD class_chars,
                                             PFILETIME last_write);
WINSIM_EXTERN_C LSTATUS WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars,
                                             LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD count);
// The maximum name lengths come back in characters, without the terminator, so buffers sized from
// them need one more.
WINSIM_EXTERN_C LSTATUS WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_chars,
                                                LPDWORD reserved, LPDWORD sub_keys, LPDWORD max_sub_key_chars,
                                                LPDWORD max_class_chars, LPDWORD values,
                                                LPDWORD max_value_name_chars, LPDWORD max_value_bytes,
                                                LPDWORD security_descriptor_bytes, PFILETIME last_write);
