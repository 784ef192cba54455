// Runs the real WinMain under winsim with a scripted person: a list of steps, each tried on
// the loop's idle turns until it reports itself done; the wizard's usual moves; and the one
// person who installs as chosen, whom tests, the valgrind run and the benchmarks share.
#pragma once
#include <winsim_test.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "state/setup_state.h"

namespace scenario {

using Step = std::function<bool()>;  // true: done, go on with the next step

struct Outcome {
  int exit_code = -1;
  bool stalled = false;
  size_t steps_done = 0;
  size_t steps_total = 0;
};

// Runs WinMain to its end with these steps as the person. Every step must have run.
Outcome RunSetup(const std::vector<Step> &steps);

// The visible state record of the running installer (valid only inside RunSetup's steps).
SetupState &State();
HWND Page(DWORD page);
HWND Item(DWORD page, int id);
std::string ItemText(DWORD page, int id);

// Steps.
Step Click(DWORD page, int id);      // a person's click on a control of a page
Step Key(UINT vk);                   // a key to the focused window
Step Do(std::function<void()> act);  // look at something, or act directly
Step WaitFor(std::function<bool()> condition);
Step Untick(int id);                 // clear a box on the Components page

// The usual walk: I Agree, Next (the Destination page is then shown).
std::vector<Step> ToDestination();
// From the Destination page: Install, wait for the result, then Close.
std::vector<Step> InstallAndClose();
std::vector<Step> Concat(std::vector<std::vector<Step>> parts);

// The person who installs. On each idle turn they look at what is shown and act on it, as
// someone clicking through the wizard would: I Agree; on Components the chosen moves, then
// Next; on Destination Browse once when chosen (the picker answers as the test scripted it),
// the chosen moves, then Install, or Cancel when Install stays disabled; at the result they
// note it and click Close. They wait while the steps run or no frame is shown, and are done
// once they closed or cancelled. A run that ends early ends the walk where it is.
struct Choices {
  std::vector<Step> on_components;  // each tried on idle turns until done, as RunSetup's steps
  bool browse = false;
  std::vector<Step> on_destination;
  std::function<void()> before_turn;  // on every idle turn until they are done, before they act
  std::function<void()> after_turn;   // and after they acted
};

struct Walk {
  Outcome outcome;                    // one step: the person, done once they closed or cancelled
  std::vector<std::string> actions;   // one per turn: "licence", "move", "components", "browse",
                                      // "install", "cancel", "close", or "" while waiting
  bool install_clicked = false;
  bool finished = false;              // the installation reached its result
  std::vector<std::string> details;   // the details list at the result
  std::string status;                 // the result line
};

Walk InstallAsChosen(const Choices &choices = Choices());

// What a run leaves behind that must be gone on every path, for GoogleTest programs
// (tests/native/setup_scenario_checks.cpp).
void ExpectCleanEnd(const Outcome &outcome);

}  // namespace scenario
