// The filter estimation tools: how many poles a Butterworth or Chebychev
// filter needs to meet a rejection requirement, and the attenuation that
// number reaches.  They keep a help topic of their own, leaving help_key
// and ripple_bw of the design state alone.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

#include <string>

namespace tvx {

// The empty background window the menu and the screens open over.
void newbackgr(Ui& ui, std::string& topic);

// The requirements screen: the frequency, the order questions, and the
// result (poles, ripple, bandwidth and the attenuation reached).  Returns
// once a key is pressed, leaving that key to be read and the window open.
void estimation_screen(Ui& ui, DesignState& ds, std::string& topic);

// The order questions and calculation in a window of their own: the order
// goes to poles, its attenuation at the rejection value to loss_db.
void estimation_order_dialogue(Ui& ui, DesignState& ds, std::string& topic, double& loss_db);

// Task 5 of the task menu: poles set to 0, the background, the response type
// from filter_type, then the estimation screen.
void estimation_tools(Ui& ui, DesignState& ds);

} // namespace tvx
