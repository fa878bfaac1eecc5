// The spine of trovex: the screen background, the task loop, the exit
// question and the final error report.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

#include <string>
#include <vector>

namespace tvx {

constexpr const char* farewell_line = "Thanks for using TroVex";

void title_bar(Ui& ui);
void exit_confirm(Ui& ui, bool& quit);
// The task loop's own state: the task of the pass (the task menu's choice,
// 1 filter design .. 6 exit) and whether the loop ends.
struct TaskState {
    std::int16_t task = 0;
    bool quit = false;
};

// Runs passes until the user declines to go on; returns the exit status.
int task_loop(Ui& ui, DesignState& ds, TaskState& ts);
int task_loop(Ui& ui, DesignState& ds);

// The lines of the final error report for a failure code and location.
std::vector<std::string> error_report_lines(int code, const std::string& address);
// Shows the report in its window and waits for a key.
void error_trap(Ui& ui, int code, const std::string& address);

} // namespace tvx
