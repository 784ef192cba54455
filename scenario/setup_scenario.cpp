// The scripted person behind the WinMain scenarios. Free of GoogleTest, so that the plain
// programs (valgrind's run, the benchmarks) walk the wizard with the same person.
#include "scenario/setup_scenario.h"

namespace scenario {

Outcome RunSetup(const std::vector<Step> &steps) {
  Outcome outcome;
  outcome.steps_total = steps.size();
  size_t next = 0;
  // The script holds `next` and `steps` by reference, so it must be cleared before this function
  // returns. On each idle turn only the current step is tried; a step that answers false is tried
  // again on the next turn. For example, if the second of three steps answers false twice, the run
  // needs five turns to finish.
  winsim::SetIdleScript([&] {
    if (next < steps.size() && steps[next]()) ++next;
  });
  outcome.exit_code = WinMain(GetModuleHandleW(nullptr), nullptr, (LPSTR) "", SW_SHOWNORMAL);
  // The script is cleared before the stall and the count are read, so no later turn can move
  // `next`.
  winsim::ClearIdleScript();
  outcome.stalled = winsim::LoopStalled();
  outcome.steps_done = next;
  return outcome;
}

SetupState &State() { return *g_setup; }
HWND Page(DWORD page) { return g_setup->pages[page]; }
HWND Item(DWORD page, int id) { return GetDlgItem(Page(page), id); }
std::string ItemText(DWORD page, int id) { return winsim::Text(Item(page, id)); }

Step Click(DWORD page, int id) {
  return [page, id] {
    winsim::Click(Item(page, id));
    return true;
  };
}

Step Key(UINT vk) {
  return [vk] {
    winsim::PressKey(vk);
    return true;
  };
}

Step Do(std::function<void()> act) {
  return [act] {
    act();
    return true;
  };
}

// The condition itself is the step: while it answers false it is retried on every idle turn.
Step WaitFor(std::function<bool()> condition) { return condition; }

Step Untick(int id) {
  return [id] {
    // The box is clicked only when it is ticked, so an already clear box stays clear rather than
    // being ticked again.
    if (winsim::Checked(Item(PAGE_COMPONENTS, id)) == BST_CHECKED) winsim::Click(Item(PAGE_COMPONENTS, id));
    return true;
  };
}

std::vector<Step> ToDestination() { return {Click(PAGE_LICENSE, IDC_NEXT), Click(PAGE_COMPONENTS, IDC_NEXT)}; }

std::vector<Step> InstallAndClose() {
  return {Click(PAGE_DESTINATION, IDC_NEXT), WaitFor([] { return g_setup->run_state == RUN_FINISHED; }),
          Click(PAGE_PROGRESS, IDC_NEXT)};
}

std::vector<Step> Concat(std::vector<std::vector<Step>> parts) {
  std::vector<Step> all;
  // The parts' steps keep their order, each part following the one before it.
  for (auto &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

namespace {

// A page counts only when it has been created and is visible; the null check comes first.
bool Shown(DWORD page) { return g_setup->pages[page] && winsim::Visible(g_setup->pages[page]); }

// The person's memory between turns.
struct Person {
  const Choices *choices;
  Walk *walk;
  size_t component_moves = 0;
  size_t destination_moves = 0;
  bool browsed = false;

  // One idle turn; true once the person is done.
  bool Act(std::string *action) {
    SetupState &s = State();
    // This check comes before the idle check because a finished run is no longer RUN_IDLE; the
    // result is read before Close is clicked.
    if (s.run_state == RUN_FINISHED) {
      walk->finished = true;
      walk->details = winsim::ListBoxLines(s.details_list);
      walk->status = ItemText(PAGE_PROGRESS, IDC_STATUS);
      winsim::Click(Item(PAGE_PROGRESS, IDC_NEXT));
      *action = "close";
      return true;
    }
    // While the steps run or no frame is shown, the action stays "" and the turn is spent waiting.
    if (s.run_state != RUN_IDLE || !s.main_window || !winsim::Visible(s.main_window)) return false;
    if (Shown(PAGE_LICENSE)) {
      winsim::Click(Item(PAGE_LICENSE, IDC_NEXT));
      *action = "licence";
    } else if (Shown(PAGE_COMPONENTS) && component_moves < choices->on_components.size()) {
      // A move that answers false keeps its place and is tried again on the next turn.
      if (choices->on_components[component_moves]()) ++component_moves;
      *action = "move";
    } else if (Shown(PAGE_COMPONENTS)) {
      winsim::Click(Item(PAGE_COMPONENTS, IDC_NEXT));
      *action = "components";
    } else if (Shown(PAGE_DESTINATION) && choices->browse && !browsed) {
      winsim::Click(Item(PAGE_DESTINATION, IDC_BROWSE));
      browsed = true;
      *action = "browse";
    } else if (Shown(PAGE_DESTINATION) && destination_moves < choices->on_destination.size()) {
      if (choices->on_destination[destination_moves]()) ++destination_moves;
      *action = "move";
    } else if (Shown(PAGE_DESTINATION) && winsim::Enabled(Item(PAGE_DESTINATION, IDC_NEXT))) {
      winsim::Click(Item(PAGE_DESTINATION, IDC_NEXT));
      walk->install_clicked = true;
      *action = "install";
    } else if (Shown(PAGE_DESTINATION)) {
      winsim::Click(Item(PAGE_DESTINATION, IDC_CANCEL));  // Install stays disabled: give up
      *action = "cancel";
      return true;
    }
    return false;
  }
};

}  // namespace

Walk InstallAsChosen(const Choices &choices) {
  Walk walk;
  Person person{&choices, &walk};
  // The whole person is a single step, so steps_total is 1. Every idle turn appends one action,
  // including the empty ones spent waiting.
  walk.outcome = RunSetup({[&] {
    if (choices.before_turn) choices.before_turn();
    std::string action;
    bool done = person.Act(&action);
    walk.actions.push_back(action);
    if (choices.after_turn) choices.after_turn();
    return done;
  }});
  return walk;
}

}  // namespace scenario
