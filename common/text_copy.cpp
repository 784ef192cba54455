/// \file
/// CopyText, AppendText and JoinText: all or nothing, within the buffer's capacity in UTF-16 units.
#include "common/text_copy.h"

static SIZE_T TextLength(LPCWSTR text, SIZE_T limit) {
  SIZE_T n = 0;
  while (n < limit && text[n] != 0) ++n;
  return n;
}

static BOOL PutText(LPWSTR destination, SIZE_T capacity, SIZE_T offset, LPCWSTR source) {
  SIZE_T room = capacity - offset;  // offset < capacity: the terminator's place is in the buffer
  SIZE_T length = TextLength(source, room);
  if (length >= room) return FALSE;
  for (SIZE_T i = 0; i < length; ++i) destination[offset + i] = source[i];
  destination[offset + length] = 0;
  return TRUE;
}

BOOL CopyText(LPWSTR destination, SIZE_T capacity, LPCWSTR source) {
  if (capacity == 0) return FALSE;
  return PutText(destination, capacity, 0, source);
}

BOOL AppendText(LPWSTR destination, SIZE_T capacity, LPCWSTR source) {
  SIZE_T used = TextLength(destination, capacity);
  if (used >= capacity) return FALSE;  // no terminator inside the buffer: not text to extend
  return PutText(destination, capacity, used, source);
}

BOOL JoinText(LPWSTR destination, SIZE_T capacity, LPCWSTR first, LPCWSTR second, LPCWSTR third) {
  // Measured whole first: a join that does not fit leaves the buffer as it was, as a copy does.
  SIZE_T length = TextLength(first, capacity);
  if (second) length += TextLength(second, capacity);
  if (third) length += TextLength(third, capacity);
  if (length >= capacity) return FALSE;
  return CopyText(destination, capacity, first) && (!second || AppendText(destination, capacity, second)) &&
         (!third || AppendText(destination, capacity, third));
}
