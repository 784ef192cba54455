// winsim's message boxes (recorded, answered by the test), WM_CTLCOLORLISTBOX colours set on
// a device context, the stock DC brush, and icons loaded from the module's resources.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "winsim/winsim_user_fixture.h"

namespace {

using namespace user_fixture;

TEST(WinsimMessageBoxes, BoxesAreRecordedAndAnsweredInOrder) {
  Fresh();
  HWND frame = MakeWizard().frame;
  // The queued answer is used by the first box only; the next two are MB_OK boxes and return IDOK.
  winsim::AnswerNextMessageBox(IDNO);
  // The wide strings returned by W are temporaries that live until the end of this full
  // expression, which is long enough for .data() here.
  EXPECT_EQ(IDNO, MessageBoxW(frame, testing_support::W("Cancel setup?").data(),
                              testing_support::W("Tevorlyn Setup").data(), MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "Setup initialization failed.", "Error", MB_OK | MB_ICONERROR));
  // The single 8-bit character is read as Windows-1252, and the record keeps the converted text.
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "Caf\xE9", nullptr, MB_OK));
  // Records come back in call order, each with its owner, text, caption and type.
  std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
  ASSERT_EQ(3u, boxes.size());
  EXPECT_EQ(frame, boxes[0].owner);
  EXPECT_EQ("Cancel setup?", boxes[0].text);
  EXPECT_EQ("Tevorlyn Setup", boxes[0].caption);
  EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), boxes[0].type);
  EXPECT_EQ("Setup initialization failed.", boxes[1].text);
  EXPECT_EQ("Café", boxes[2].text) << "8-bit text is Windows-1252";
  EXPECT_EQ("Error", boxes[2].caption) << "a null caption reads Error";
}

TEST(WinsimMessageBoxes, WithoutAnAnswerABoxTakesItsDefaultButton) {
  struct Row {
    UINT type;
    int answer;
  } rows[] = {
      {MB_OK | MB_ICONINFORMATION, IDOK}, {MB_OKCANCEL, IDOK},   {MB_YESNO | MB_ICONWARNING, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},   {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL, IDRETRY},
  };
  // Only a reset is needed, because these boxes have no owner window.
  winsim::Reset();
  for (const Row &r : rows) EXPECT_EQ(r.answer, MessageBoxA(nullptr, "?", "?", r.type)) << "type 0x" << std::hex << r.type;
}

TEST(WinsimColors, ListBoxColoursAreWhatTheParentSetsAndReturns) {
  Fresh();
  HGDIOBJ dc_brush = GetStockObject(DC_BRUSH);
  ASSERT_NE(nullptr, dc_brush);
  // Two requests for DC_BRUSH return the same handle, so the handle saved here can be compared
  // with the brush the list box query reports.
  EXPECT_EQ(dc_brush, GetStockObject(DC_BRUSH));
  Handler() = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
    if (message != WM_CTLCOLORLISTBOX) return message == WM_INITDIALOG;
    HDC dc = (HDC)wparam;
    // SetBkColor and SetTextColor return the previous colours, so these checks also confirm the
    // defaults (white background, black text) before they are replaced.
    EXPECT_EQ(RGB(255, 255, 255), SetBkColor(dc, RGB(0, 0, 0)));
    EXPECT_EQ(RGB(0, 0, 0), SetTextColor(dc, RGB(192, 192, 192)));
    SetDCBrushColor(dc, RGB(0, 0, 0));
    return (INT_PTR)dc_brush;  // a brush, not a handled flag
  };
  Wizard w = MakeWizard();
  // The query sends WM_CTLCOLORLISTBOX to the list's parent, the page, and then reports the device
  // context's colours together with the value the parent returned.
  winsim::ControlColors colors = winsim::QueryListBoxColors(GetDlgItem(w.page, kList));
  EXPECT_EQ(RGB(0, 0, 0), colors.background);
  EXPECT_EQ(RGB(192, 192, 192), colors.text);
  EXPECT_EQ(RGB(0, 0, 0), colors.brush);
  EXPECT_EQ(dc_brush, colors.result);
  EXPECT_EQ(192, GetRValue(colors.text));
  std::vector<Event> asked = EventsOf(WM_CTLCOLORLISTBOX);
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ((LPARAM)GetDlgItem(w.page, kList), asked[0].lparam);
}

TEST(WinsimColors, AParentThatIgnoresTheMessageLeavesTheDefaults) {
  Fresh();
  Wizard w = MakeWizard();
  // No handler is set, so the recording procedure returns 0: the result is null and the device
  // context keeps its white and black defaults.
  winsim::ControlColors colors = winsim::QueryListBoxColors(GetDlgItem(w.page, kList));
  EXPECT_EQ(RGB(255, 255, 255), colors.background);
  EXPECT_EQ(RGB(0, 0, 0), colors.text);
  EXPECT_EQ(nullptr, colors.result);
  EXPECT_EQ(CLR_INVALID, SetBkColor((HDC)(uintptr_t)0x99, 0)) << "not a device context";
}

TEST(WinsimIcons, LoadIconFindsTheModulesIconGroups) {
  winsim::Reset();
  // This registers group icon 101 only, so asking for 102 must fail.
  const uint8_t group[] = {0, 0, 1, 0, 0, 0};  // an empty icon directory is enough to exist
  winsim::SetResource(RT_GROUP_ICON, 101, group, sizeof group);
  HINSTANCE module = GetModuleHandleW(nullptr);
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(101));
  EXPECT_NE(nullptr, icon);
  // A second load of the same id returns the same handle.
  EXPECT_EQ(icon, LoadIconW(module, MAKEINTRESOURCEW(101)));
  EXPECT_EQ(nullptr, LoadIconW(module, MAKEINTRESOURCEW(102)));
}

// The person's display settings: high contrast off and the window colours white and black after
// a reset; SPI_GETHIGHCONTRAST fills only a record whose size is given right, both ways.
TEST(WinsimDisplaySettings, HighContrastAndTheWindowColours) {
  Fresh();
  struct Row {
    UINT size_param, cb_size;
    bool on, answered;
  } rows[] = {
      {sizeof(HIGHCONTRASTW), sizeof(HIGHCONTRASTW), false, true},
      {sizeof(HIGHCONTRASTW), sizeof(HIGHCONTRASTW), true, true},
      {0, sizeof(HIGHCONTRASTW), true, false},
      {sizeof(HIGHCONTRASTW), 0, true, false},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(testing::Message() << "uiParam " << r.size_param << ", cbSize " << r.cb_size << ", on " << r.on);
    winsim::SetHighContrast(r.on, RGB(0, 0, 0), RGB(255, 255, 0));
    HIGHCONTRASTW contrast;
    // Filling the record with 0xff makes dwFlags read 0xFFFFFFFF whenever the call leaves it
    // untouched.
    memset(&contrast, 0xff, sizeof contrast);
    contrast.cbSize = r.cb_size;
    EXPECT_EQ(r.answered, SystemParametersInfoW(SPI_GETHIGHCONTRAST, r.size_param, &contrast, 0) != 0);
    // Only a call with both sizes right fills dwFlags; for example, the row with uiParam 0 fails
    // and leaves 0xFFFFFFFF in place.
    DWORD want = r.answered ? (r.on ? HCF_HIGHCONTRASTON : 0) : 0xFFFFFFFFu;
    EXPECT_EQ(want, contrast.dwFlags);
  }
  // The colours from the last SetHighContrast call are still in effect; the Fresh below restores
  // white and black.
  EXPECT_EQ(RGB(0, 0, 0), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(RGB(255, 255, 0), GetSysColor(COLOR_WINDOWTEXT));
  Fresh();
  EXPECT_EQ(RGB(255, 255, 255), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(RGB(0, 0, 0), GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace
