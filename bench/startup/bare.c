/* The bare GUI program the release is weighed and timed against: it only shows a message box,
   built as small as MinGW makes it (scripts/bench.sh, bench/first_window.sh). */
#include <windows.h>
int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {
  (void)a; (void)b; (void)c; (void)d;
  MessageBoxA(NULL, "Hello", "Bare", MB_OK);
  return 0;
}
