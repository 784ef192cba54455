/// \file
/// ReadProductFile: the file is loaded as data, so nothing of it runs, and its version resource
/// is read. What the file itself says (no program, no resources, no version resource) makes it
/// not ours; a failure to read it leaves the question open, and the caller keeps the file.
#include "common/product_file.h"

#include "common/version_resource.h"

static const WORD kVersionInfoId = 1;  // VS_VERSION_INFO

// The loader's answers for a file that is no program image.
static BOOL IsNoProgram(DWORD error) {
  return error == ERROR_BAD_EXE_FORMAT || error == ERROR_INVALID_EXE_SIGNATURE || error == ERROR_FILE_INVALID;
}

// The answers for an image that has no resources, or no version resource among them.
static BOOL IsNoVersion(DWORD error) {
  return error == ERROR_RESOURCE_DATA_NOT_FOUND || error == ERROR_RESOURCE_TYPE_NOT_FOUND ||
         error == ERROR_RESOURCE_NAME_NOT_FOUND;
}

ProductFile ReadProductFile(LPCWSTR path) {
  HMODULE module = LoadLibraryExW(path, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return IsNoProgram(GetLastError()) ? PRODUCT_FILE_NOT_OURS : PRODUCT_FILE_UNREADABLE;
  ProductFile verdict = PRODUCT_FILE_UNREADABLE;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kVersionInfoId), RT_VERSION);
  if (!found) {
    if (IsNoVersion(GetLastError())) verdict = PRODUCT_FILE_NOT_OURS;
  } else {
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = size ? LoadResource(module, found) : NULL;
    const BYTE *data = loaded ? (const BYTE *)LockResource(loaded) : NULL;
    if (data) verdict = VersionResourceNamesProduct(data, size) ? PRODUCT_FILE_OURS : PRODUCT_FILE_NOT_OURS;
  }
  FreeLibrary(module);
  return verdict;
}
