/// \file
/// FolderIsTrusted and LinkIsTrusted: whether one folder of the destination's chain, read
/// through a handle opened as itself, is owned by a trusted account and gives no other account
/// a right that changes where the files land or what is there.
#include "destination/destination_parts.h"

// A SID as the platform lays it out: revision, count, authority, then the sub-authorities.
struct KnownSid {
  BYTE revision;
  BYTE count;
  BYTE authority[6];
  DWORD sub[6];
};

// SYSTEM, Administrators, TrustedInstaller; CREATOR OWNER only stands for whoever makes an
// entry, who must be allowed to make it first.
static const KnownSid kTrustedSids[] = {
    {SID_REVISION, 1, {0, 0, 0, 0, 0, 5}, {18, 0, 0, 0, 0, 0}},
    {SID_REVISION, 2, {0, 0, 0, 0, 0, 5}, {32, 544, 0, 0, 0, 0}},
    {SID_REVISION, 6, {0, 0, 0, 0, 0, 5}, {80, 956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u}},
    {SID_REVISION, 1, {0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0}},
};

// Rights that move or replace a folder or its list, on any folder of the chain; the right to
// remove what a folder holds, on each folder above the destination; and, on the destination,
// the rights to add or change what it holds (on a folder FILE_ADD_FILE is a file's
// FILE_WRITE_DATA and FILE_ADD_SUBDIRECTORY its FILE_APPEND_DATA).
static const DWORD kChangesFolder = DELETE | WRITE_DAC | WRITE_OWNER;
static const DWORD kChangesChildren = FILE_DELETE_CHILD;
static const DWORD kChangesEntries = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;
// Where a junction or mount point leads is its data: setting it anew takes only the right to
// write its data or its attributes.
static const DWORD kChangesTarget = FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES;

BOOL IsTrustedSid(const TrustContext *context, PSID sid) {
  if (!IsValidSid(sid)) return FALSE;
  for (DWORD i = 0; i < sizeof kTrustedSids / sizeof kTrustedSids[0]; ++i)
    if (EqualSid((PSID)&kTrustedSids[i], sid)) return TRUE;
  return context->user && EqualSid(context->user, sid);
}

// The generic rights as a folder maps them.
static DWORD FolderRights(DWORD mask) {
  if (mask & GENERIC_ALL) mask |= FILE_ALL_ACCESS;
  if (mask & GENERIC_WRITE) mask |= FILE_GENERIC_WRITE;
  return mask;
}

// `also_here`: rights that count on this folder besides the ones every folder of its place in
// the chain is judged by.
static BOOL IsTrustedFolder(TrustContext *context, HANDLE folder, BOOL destination, DWORD also_here) {
  DWORD needed = 0;
  PSECURITY_DESCRIPTOR descriptor = (PSECURITY_DESCRIPTOR)context->descriptor;
  // A list too long for the buffer is not read, and so not trusted.
  if (!GetKernelObjectSecurity(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor,
                               sizeof context->descriptor, &needed))
    return FALSE;
  PSID owner = NULL;
  BOOL defaulted = FALSE, present = FALSE;
  PACL list = NULL;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || !owner || !IsTrustedSid(context, owner))
    return FALSE;
  // No list at all lets everyone do everything.
  if (!GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) || !present || !list) return FALSE;
  for (DWORD i = 0; i < list->AceCount; ++i) {
    ACE_HEADER *header = NULL;
    if (!GetAce(list, i, (LPVOID *)&header)) return FALSE;
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;  // takes away; never gives
    // Any other kind of entry (conditional, object) is not read here, so not trusted.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return FALSE;
    ACCESS_ALLOWED_ACE *ace = (ACCESS_ALLOWED_ACE *)header;
    DWORD rights = FolderRights(ace->Mask);
    BOOL applies_here = !(header->AceFlags & INHERIT_ONLY_ACE);
    // What the destination passes on counts too: the entries it holds get it.
    DWORD harmful = destination ? kChangesFolder | kChangesEntries : applies_here ? kChangesFolder | kChangesChildren : 0;
    if (applies_here) harmful |= also_here;
    if ((rights & harmful) && !IsTrustedSid(context, (PSID)&ace->SidStart)) return FALSE;
  }
  return TRUE;
}

BOOL FolderIsTrusted(TrustContext *context, HANDLE folder, BOOL destination) {
  return IsTrustedFolder(context, folder, destination, 0);
}

BOOL LinkIsTrusted(TrustContext *context, HANDLE link, BOOL destination) {
  return IsTrustedFolder(context, link, destination, kChangesTarget);
}

BOOL OpenTrustContext(TrustContext *context) {
  context->user = NULL;
  HANDLE token = NULL;
  DWORD needed = 0;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return FALSE;
  BOOL read = GetTokenInformation(token, TokenUser, context->token_user, sizeof context->token_user, &needed);
  CloseHandle(token);
  if (!read) return FALSE;
  TOKEN_USER user;
  CopyMemory(&user, context->token_user, sizeof user);
  context->user = user.User.Sid;
  return TRUE;
}

BOOL KindIsTrusted(TrustContext *context, HANDLE folder, FolderKind kind, BOOL destination) {
  return kind != FOLDER_UNREAD && IsTrustedFolder(context, folder, destination, kind >= FOLDER_REPARSE ? kChangesTarget : 0);
}

