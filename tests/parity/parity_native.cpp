/// \file
/// parity_native: the parity scenario under winsim. The installer installs everything into the
/// default folder with shortcuts; Show Details, the list read back, Close. Then what landed, as
/// the command line asks: the observer's listing commands (tools/observer/observer.h), run on
/// winsim's calls, and "links DIR", the target of every link in DIR. Everything is printed as the
/// Wine driver prints it (tools/driver/driver.cpp), so tests/parity/wine_parity.sh can compare
/// the two sides line by line. Exit code 1 when the run itself goes wrong.
///
///   parity_native [COMMAND OPERAND]...
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/lnk_reader.h"
#include "support/test_support.h"
#include "scenario/setup_scenario.h"
#include "tools/observer/observer.h"

namespace {

using namespace scenario;
// Text up to its first NUL, as the driver shows it.
std::string ShownUpToNul(const std::vector<WCHAR> &text) {
  return observer::Shown(text.data(), (size_t)(std::find(text.begin(), text.end(), 0) - text.begin()));
}

// --- the driver's ways of looking, through the same messages -----------------------------

std::string WindowText(HWND hwnd) {
  LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::vector<WCHAR> text(length + 1, 0);
  SendMessageW(hwnd, WM_GETTEXT, (WPARAM)text.size(), (LPARAM)text.data());
  return ShownUpToNul(text);
}

void Observe(std::vector<std::string> *lines) {
  HWND focus = GetFocus();
  lines->push_back("focus: " + (focus ? std::to_string(GetDlgCtrlID(focus)) : std::string("none")));
  lines->push_back("text 1003: " + WindowText(Item(PAGE_PROGRESS, IDC_STATUS)));
  lines->push_back("progress: " + std::to_string((long)SendMessageW(Item(PAGE_PROGRESS, IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0)));
  for (int id : {IDC_SHOW_DETAILS, IDC_DETAILS_LIST})
    lines->push_back("visible " + std::to_string(id) + ": " + (IsWindowVisible(Item(PAGE_PROGRESS, id)) ? "1" : "0"));
  HWND list = Item(PAGE_PROGRESS, IDC_DETAILS_LIST);
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  lines->push_back("list-count: " + std::to_string((long)count));
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)i, 0);
    std::vector<WCHAR> line(length < 0 ? 1 : length + 1, 0);
    SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)line.data());
    lines->push_back("list: " + ShownUpToNul(line));
  }
}

// --- what landed ----------------------------------------------------------------------------

std::string Lower(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

// One line per link in the Start Menu folder: its name and the target the link file names.
void Links(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(winsim::HostPath(dir).c_str())) {
    while (dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".lnk") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) { return Lower(a) < Lower(b); });
  for (const std::string &name : names) {
    std::vector<uint8_t> bytes;
    std::string target;
    if (!winsim::ReadWholeFile(dir + "\\" + name, &bytes) || !testing_support::ReadLinkTarget(bytes, &target))
      target = "(unreadable)";
    printf("link %s: %s\n", name.c_str(), target.c_str());
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc % 2 == 0) {
    fprintf(stderr, "usage: parity_native [COMMAND OPERAND]... (%s has no operand)\n", argv[argc - 1]);
    return 2;
  }
  testing_support::NewTestFolder();
  std::vector<std::string> observed;
  Outcome outcome = RunSetup(Concat({
      ToDestination(),
      {Click(PAGE_DESTINATION, IDC_NEXT), WaitFor([] { return State().run_state == RUN_FINISHED; }),
       Click(PAGE_PROGRESS, IDC_SHOW_DETAILS), Do([&] { Observe(&observed); }), Click(PAGE_PROGRESS, IDC_NEXT)},
  }));
  if (outcome.exit_code != 0 || outcome.stalled || outcome.steps_done != outcome.steps_total) {
    fprintf(stderr, "parity_native: the installation did not run through: exit code %d, %s, %zu of %zu steps\n",
            outcome.exit_code, outcome.stalled ? "stalled" : "not stalled", outcome.steps_done, outcome.steps_total);
    return 1;
  }
  for (const std::string &line : observed) printf("%s\n", line.c_str());
  observer::Listing listing;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string command = argv[i], operand = argv[i + 1];
    if (command == "links") {
      Links(operand);
    } else if (!observer::Run(&listing, command, operand)) {
      fprintf(stderr, "parity_native: %s %s: %s\n", command.c_str(), operand.c_str(), listing.error.c_str());
      return 1;
    }
    fputs(listing.out.c_str(), stdout);
    listing.out.clear();
  }
  return 0;
}
