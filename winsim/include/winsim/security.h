/// \file
/// ADVAPI32 security subset: SIDs, access lists and security descriptors in their binary
/// forms, the security of files and folders, and the process's token (its user, its owner, and
/// whether it is a member of a group: the installer's Administrators check).
#pragma once

#include "winsim/types.h"

typedef PVOID PSID;
typedef BOOL *PBOOL;

typedef struct _SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
} SID_IDENTIFIER_AUTHORITY, *PSID_IDENTIFIER_AUTHORITY;

#define SECURITY_NT_AUTHORITY {0, 0, 0, 0, 0, 5}
#define SECURITY_LOCAL_SYSTEM_RID 0x00000012L
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020L
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220L
#define DOMAIN_ALIAS_RID_USERS 0x00000221L

#ifndef ERROR_NO_TOKEN
#define ERROR_NO_TOKEN 1008L
#endif
#ifndef ERROR_INVALID_SID
#define ERROR_INVALID_SID 1337L
#endif

WINSIM_EXTERN_C BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count,
                                                     DWORD sub0, DWORD sub1, DWORD sub2, DWORD sub3,
                                                     DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7,
                                                     PSID *sid);
WINSIM_EXTERN_C BOOL WINAPI CheckTokenMembership(HANDLE token, PSID sid, PBOOL is_member);
WINSIM_EXTERN_C PVOID WINAPI FreeSid(PSID sid);

// Security descriptors, as far as the installer builds one for the folders it creates: from
// the SDDL text form (sddl.h), handed to CreateDirectoryW and given back with LocalFree.
typedef PVOID PSECURITY_DESCRIPTOR;
typedef HANDLE HLOCAL;
typedef ULONG *PULONG;

#ifndef ERROR_INVALID_SECURITY_DESCR
#define ERROR_INVALID_SECURITY_DESCR 1338L
#endif

WINSIM_EXTERN_C HLOCAL WINAPI LocalFree(HLOCAL memory);

// Standard and file-specific access rights, as access masks and access list entries name them.
typedef DWORD ACCESS_MASK;
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#define SYNCHRONIZE 0x00100000L
#define GENERIC_ALL 0x10000000L
#define GENERIC_EXECUTE 0x20000000L
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_ADD_FILE 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_ADD_SUBDIRECTORY 0x0004
#define FILE_DELETE_CHILD 0x0040
#define FILE_WRITE_EA 0x0010
#define FILE_WRITE_ATTRIBUTES 0x0100
#define FILE_ALL_ACCESS 0x001F01FFL
// What GENERIC_WRITE maps to for a file or folder.
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define FILE_GENERIC_WRITE \
  (STANDARD_RIGHTS_WRITE | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE)

// The documented binary forms. A SID: revision 1, the count of sub-authorities, a 48-bit
// authority (most significant byte first), then the sub-authorities.
#define ANYSIZE_ARRAY 1
#define SID_REVISION 1
#define SID_MAX_SUB_AUTHORITIES 15
typedef struct _SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[ANYSIZE_ARRAY];
} SID, *PISID;

// An access list: its header, then AceCount entries, each led by an ACE_HEADER whose AceSize
// steps to the next.
#define ACL_REVISION 2
#define ACL_REVISION_DS 4  // an access list that holds object entries
typedef struct _ACL {
  BYTE AclRevision;
  BYTE Sbz1;
  WORD AclSize;
  WORD AceCount;
  WORD Sbz2;
} ACL, *PACL;

typedef struct _ACE_HEADER {
  BYTE AceType;
  BYTE AceFlags;
  WORD AceSize;
} ACE_HEADER, *PACE_HEADER;

#define ACCESS_ALLOWED_ACE_TYPE 0x0
#define ACCESS_DENIED_ACE_TYPE 0x1
#define ACCESS_ALLOWED_OBJECT_ACE_TYPE 0x5
#define ACCESS_ALLOWED_CALLBACK_ACE_TYPE 0x9
// An object entry's Flags: which of its two GUIDs follow before its SID.
#define ACE_OBJECT_TYPE_PRESENT 0x1
#define ACE_INHERITED_OBJECT_TYPE_PRESENT 0x2
#define OBJECT_INHERIT_ACE 0x1
#define CONTAINER_INHERIT_ACE 0x2
#define NO_PROPAGATE_INHERIT_ACE 0x4
#define INHERIT_ONLY_ACE 0x8
#define INHERITED_ACE 0x10
#define VALID_INHERIT_FLAGS 0x1F

// The SID starts at SidStart and runs to the end of the entry.
typedef struct _ACCESS_ALLOWED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
} ACCESS_ALLOWED_ACE, *PACCESS_ALLOWED_ACE;

typedef struct _ACCESS_DENIED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
} ACCESS_DENIED_ACE, *PACCESS_DENIED_ACE;

// A security descriptor: absolute (pointers) or self-relative (offsets from its start, 0 for a
// part it lacks), as SE_SELF_RELATIVE in Control says.
#define SECURITY_DESCRIPTOR_REVISION 1
typedef WORD SECURITY_DESCRIPTOR_CONTROL, *PSECURITY_DESCRIPTOR_CONTROL;
#define SE_OWNER_DEFAULTED 0x0001
#define SE_GROUP_DEFAULTED 0x0002
#define SE_DACL_PRESENT 0x0004
#define SE_DACL_DEFAULTED 0x0008
#define SE_SACL_PRESENT 0x0010
#define SE_DACL_AUTO_INHERIT_REQ 0x0100
#define SE_DACL_AUTO_INHERITED 0x0400
#define SE_DACL_PROTECTED 0x1000
#define SE_SELF_RELATIVE 0x8000

typedef struct _SECURITY_DESCRIPTOR_RELATIVE {
  BYTE Revision;
  BYTE Sbz1;
  SECURITY_DESCRIPTOR_CONTROL Control;
  DWORD Owner;
  DWORD Group;
  DWORD Sacl;
  DWORD Dacl;
} SECURITY_DESCRIPTOR_RELATIVE, *PISECURITY_DESCRIPTOR_RELATIVE;

typedef struct _SECURITY_DESCRIPTOR {
  BYTE Revision;
  BYTE Sbz1;
  SECURITY_DESCRIPTOR_CONTROL Control;
  PSID Owner;
  PSID Group;
  PACL Sacl;
  PACL Dacl;
} SECURITY_DESCRIPTOR, *PISECURITY_DESCRIPTOR;

#ifndef ERROR_UNKNOWN_REVISION
#define ERROR_UNKNOWN_REVISION 1305L
#endif

// Replaces parts of an object's security: its owner and its access list (the descriptor's
// protected flag comes with the list). winsim: files and folders opened with CreateFileW.
typedef DWORD SECURITY_INFORMATION;
#define OWNER_SECURITY_INFORMATION 0x1L
#define GROUP_SECURITY_INFORMATION 0x2L
#define DACL_SECURITY_INFORMATION 0x4L
WINSIM_EXTERN_C BOOL WINAPI SetKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION parts,
                                                    PSECURITY_DESCRIPTOR descriptor);
// The owner and access list of an open file or folder (READ_CONTROL on the handle), as a
// self-relative descriptor. A buffer too small: FALSE, ERROR_INSUFFICIENT_BUFFER and the size
// needed in *needed. winsim: OWNER_SECURITY_INFORMATION and DACL_SECURITY_INFORMATION only.
WINSIM_EXTERN_C BOOL WINAPI GetKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION parts,
                                                    PSECURITY_DESCRIPTOR descriptor, DWORD length,
                                                    LPDWORD needed);

// Reading a descriptor, absolute or self-relative.
WINSIM_EXTERN_C BOOL WINAPI GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID *owner,
                                                       LPBOOL owner_defaulted);
WINSIM_EXTERN_C BOOL WINAPI GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL dacl_present,
                                                      PACL *dacl, LPBOOL dacl_defaulted);
WINSIM_EXTERN_C BOOL WINAPI GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR descriptor,
                                                         PSECURITY_DESCRIPTOR_CONTROL control, LPDWORD revision);
WINSIM_EXTERN_C BOOL WINAPI GetAce(PACL acl, DWORD index, LPVOID *ace);
WINSIM_EXTERN_C BOOL WINAPI EqualSid(PSID sid1, PSID sid2);
WINSIM_EXTERN_C DWORD WINAPI GetLengthSid(PSID sid);
WINSIM_EXTERN_C BOOL WINAPI IsValidSid(PSID sid);

// Access tokens: the process's own (OpenProcessToken on GetCurrentProcess()), asked for its
// user and for the owner it gives what it creates. Closed with CloseHandle.
typedef HANDLE *PHANDLE;
typedef DWORD *PDWORD;
#define TOKEN_QUERY 0x0008

typedef enum _TOKEN_INFORMATION_CLASS {
  TokenUser = 1,
  TokenGroups,
  TokenPrivileges,
  TokenOwner,
} TOKEN_INFORMATION_CLASS, *PTOKEN_INFORMATION_CLASS;

typedef struct _SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
} SID_AND_ATTRIBUTES, *PSID_AND_ATTRIBUTES;

typedef struct _TOKEN_USER {
  SID_AND_ATTRIBUTES User;
} TOKEN_USER, *PTOKEN_USER;

typedef struct _TOKEN_OWNER {
  PSID Owner;
} TOKEN_OWNER, *PTOKEN_OWNER;

WINSIM_EXTERN_C HANDLE WINAPI GetCurrentProcess(void);
WINSIM_EXTERN_C BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
// TokenUser and TokenOwner: the structure with the SID behind it in the same buffer. A buffer
// too small: FALSE, ERROR_INSUFFICIENT_BUFFER and the size needed in *needed.
WINSIM_EXTERN_C BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS info_class, LPVOID info,
                                                DWORD length, PDWORD needed);
