/// \file
/// The report at the end: what could not be removed and what goes at the next restart, each
/// item on a line of its own, or the short note that everything went.
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

static const WCHAR kFailedIntro[] = L"These items of " PRODUCT_NAME " could not be removed:";
static const WCHAR kRestartIntro[] =
    L"These files are in use. They will be removed when you restart your computer:";
static const WCHAR kRemoved[] = L"" PRODUCT_NAME " was removed from your computer.";
static const WCHAR kKept[] =
    L"The uninstaller and the entry in the list of installed programs were kept, so that you can "
    L"remove the rest later.";
static const WCHAR kMore[] = L"\n(and more)";
static const WCHAR kGap[] = L"\n\n";

BOOL IsAlreadyGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

static BOOL Append(RemovalReport *report, LPCWSTR text) {
  DWORD length = (DWORD)lstrlenW(text);
  // Room is kept for the closing "(and more)".
  DWORD reserve = sizeof kMore / sizeof kMore[0];
  if (report->length + length + reserve > UNINSTALL_REPORT_UNITS) return FALSE;
  CopyMemory(report->text + report->length, text, length * sizeof(WCHAR));
  report->length += length;
  report->text[report->length] = 0;
  return TRUE;
}

void ReportItem(RemovalReport *report, LPCWSTR first, LPCWSTR second) {
  ++report->items;
  DWORD line_start = report->length;
  if (Append(report, L"\n") && Append(report, first) && (!second || Append(report, second))) return;
  report->length = line_start;  // no half lines
  report->text[line_start] = 0;
  ++report->left_out;
}

void ReportFailure(Uninstaller *uninstaller, LPCWSTR first, LPCWSTR second) {
  ReportItem(&uninstaller->failed, first, second);
}

// The list under its heading, "(and more)" closing it when items were left out.
static BOOL AppendList(LPWSTR out, DWORD units, LPCWSTR intro, const RemovalReport *report) {
  return AppendText(out, units, intro) && AppendText(out, units, report->text) &&
         (!report->left_out || AppendText(out, units, kMore));
}

void ShowOutcome(Uninstaller *uninstaller) {
  // Both lists with their headings and notes; kept off the stack.
  const DWORD units = 2 * UNINSTALL_REPORT_UNITS + 512;
  static WCHAR text[units];
  const RemovalReport *failed = &uninstaller->failed;
  const RemovalReport *at_restart = &uninstaller->at_restart;
  BOOL assembled;
  if (!failed->items) {
    assembled = CopyText(text, units, kRemoved) &&
           (!at_restart->items || (AppendText(text, units, kGap) && AppendList(text, units, kRestartIntro, at_restart)));
  } else {
    assembled = CopyText(text, units, L"") && AppendList(text, units, kFailedIntro, failed) &&
           (!at_restart->items || (AppendText(text, units, kGap) && AppendList(text, units, kRestartIntro, at_restart))) &&
           (!uninstaller->kept_record || (AppendText(text, units, kGap) && AppendText(text, units, kKept)));
  }
  if (!assembled) CopyText(text, units, failed->items ? kFailedIntro : kRemoved);  // cannot happen: sized for both lists
  MessageBoxW(NULL, text, UNINSTALL_CAPTION, MB_OK | (failed->items ? MB_ICONWARNING : MB_ICONINFORMATION));
}
