/// \file
/// KERNEL32 file calls beyond kernel.h: the module path, moves and removals scheduled for the
/// next restart, folder listing, file identity, and reparse points opened as themselves.
#pragma once

#include "winsim/types.h"

#define MOVEFILE_REPLACE_EXISTING 0x1
#define MOVEFILE_COPY_ALLOWED 0x2
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x4
#define MOVEFILE_WRITE_THROUGH 0x8

// CreateFileW: opens a folder too (a handle for its identity, not for reading).
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_READ_ATTRIBUTES 0x80
// With FILE_FLAG_OPEN_REPARSE_POINT a reparse point (junction, link, mount point) opens as
// itself instead of as what it points at.
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
#define FILE_LIST_DIRECTORY 0x1
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400

// Reparse tags: bit 29 marks a name surrogate, a tag that sends a path elsewhere.
#define IO_REPARSE_TAG_MOUNT_POINT 0xA0000003L
#define IO_REPARSE_TAG_SYMLINK 0xA000000CL
#define IO_REPARSE_TAG_CLOUD 0x9000001AL
#define IsReparseTagNameSurrogate(tag) (((tag) & 0x20000000) != 0)

typedef enum _FILE_INFO_BY_HANDLE_CLASS {
  FileBasicInfo = 0,
  FileRenameInfo = 3,
  FileDispositionInfo = 4,
  FileAttributeTagInfo = 9,
} FILE_INFO_BY_HANDLE_CLASS;

typedef unsigned char BOOLEAN;

// FileRenameInfo: the file's new name, FileNameLength bytes long, in the native form
// ("\??\C:\folder\name", "\??\UNC\server\share\name") or a bare name in the same folder;
// a name that is there is replaced only with ReplaceIfExists, and never a folder, a read-only
// file or a file open without delete sharing. The handle needs DELETE access; it names the new name after.
typedef struct _FILE_RENAME_INFO {
  BOOLEAN ReplaceIfExists;
  HANDLE RootDirectory;
  DWORD FileNameLength;
  WCHAR FileName[1];
} FILE_RENAME_INFO;

// FileDispositionInfo: TRUE marks the file to go when its last handle closes (DELETE access).
typedef struct _FILE_DISPOSITION_INFO {
  BOOLEAN DeleteFile;
} FILE_DISPOSITION_INFO;

WINSIM_EXTERN_C BOOL WINAPI SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class,
                                                       LPVOID info, DWORD size);

typedef struct _FILE_ATTRIBUTE_TAG_INFO {
  DWORD FileAttributes;
  DWORD ReparseTag;
} FILE_ATTRIBUTE_TAG_INFO;

// FileAttributeTagInfo: the attributes and, for a reparse point opened as itself, its tag.
WINSIM_EXTERN_C BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class,
                                                         LPVOID info, DWORD size);

// FSCTL_GET_REPARSE_POINT: the reparse data of a reparse point opened as itself (the tag, the
// length of what follows, two reserved bytes, then the tag's own data; for a mount point or
// junction: substitute name offset and length, print name offset and length, then the names).
#define FSCTL_GET_REPARSE_POINT 0x000900A8
#ifndef ERROR_NOT_A_REPARSE_POINT
#define ERROR_NOT_A_REPARSE_POINT 4390L
#endif
WINSIM_EXTERN_C BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out,
                                            DWORD out_size, LPDWORD returned, LPOVERLAPPED overlapped);

#ifndef ERROR_NO_MORE_FILES
#define ERROR_NO_MORE_FILES 18L
#endif
#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50L
#endif
#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

typedef struct _BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

// The volume's serial number with the file index names one file or folder, however its path
// was spelled.
WINSIM_EXTERN_C BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);
// The path of the running program (winsim: what the test set, see winsim::SetModulePath).
WINSIM_EXTERN_C DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size);
// With MOVEFILE_DELAY_UNTIL_REBOOT the operation is only recorded (a null new name: removal).
WINSIM_EXTERN_C BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR new_name, DWORD flags);
WINSIM_EXTERN_C HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
WINSIM_EXTERN_C BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
WINSIM_EXTERN_C BOOL WINAPI FindClose(HANDLE find);
// The root of the volume that holds the path: a drive's or share's root, a volume's GUID
// name, or the deepest mount-point folder on the path, spelled as the path spells it and ending
// in a backslash.
WINSIM_EXTERN_C BOOL WINAPI GetVolumePathNameW(LPCWSTR file_name, LPWSTR volume_path, DWORD units);

// A second name for an existing file on the same volume (the security argument must be null
// in winsim). Both names are one file: one index, one access list, nNumberOfLinks counts them.
WINSIM_EXTERN_C BOOL WINAPI CreateHardLinkW(LPCWSTR file_name, LPCWSTR existing_file_name,
                                            LPSECURITY_ATTRIBUTES security);

// Where an open file or folder really is, with the reparse points on the way resolved:
// "\\?\C:\folder\name" or "\\?\UNC\server\share\folder\name" (a mapped drive answers its share).
// Success: the length without the terminator; a buffer too small: the size it needs, the
// terminator included; failure: 0.
#define FILE_NAME_NORMALIZED 0x0
#define FILE_NAME_OPENED 0x8
#define VOLUME_NAME_DOS 0x0
#define VOLUME_NAME_GUID 0x1
#define VOLUME_NAME_NT 0x2
#define VOLUME_NAME_NONE 0x4
WINSIM_EXTERN_C DWORD WINAPI GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD units, DWORD flags);

// What kind of volume a root ("C:\", "\\server\share\") is; null: the current folder's.
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6
WINSIM_EXTERN_C UINT WINAPI GetDriveTypeW(LPCWSTR root);

// The file position of a handle, and the end of the file set there (GENERIC_WRITE).
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#ifndef ERROR_NEGATIVE_SEEK
#define ERROR_NEGATIVE_SEEK 131L
#endif
WINSIM_EXTERN_C DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method);
WINSIM_EXTERN_C BOOL WINAPI SetEndOfFile(HANDLE file);
