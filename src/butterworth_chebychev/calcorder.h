// The order-calculation dialogue: asks the rejection requirement and puts
// the smallest order that meets it into poles.
#pragma once

#include "butterworth_chebychev/attenuation_order.h"
#include "design/design_state.h"
#include "ui/window.h"

#include <string_view>

namespace tvx {

// Where the dialogue's window opens: column 5, row y, 73 wide, h high.
struct OrderWindow {
    int y, h;
};
constexpr OrderWindow calcorder_window{8, 15};

// The questions and the calculation, in a window of their own that is
// closed again: the pass bandwidth for BandPass and NarrowBP (into bw),
// the rejection point, the ripple (0 to 3, into ripple), the ripple-edge
// question (into ripple_bw) and the attenuation.  The order goes to poles;
// freq comes back as it was given.
// The entries as typed (the pass bandwidth for BandPass and NarrowBP, the
// rejection value, the attenuation) go to entries when given.
struct OrderEntries {
    double pass_bw_mhz = 0;
    double rejection_mhz = 0;
    double attenuation_db = 0;
};
OrderResult order_dialogue(Ui& ui, DesignState& ds, const OrderWindow& w, std::string_view topic,
                           bool& ripple_bw, OrderEntries* entries = nullptr);

// The dialogue of the requirements screen: help topic "calcorder" (left in
// help_key), the edge answer in ripple_bw.
void calcorder(Ui& ui, DesignState& ds, OrderEntries* entries = nullptr);

// A frequency or bandwidth typed in MHz that the designs can use: above zero
// and still a finite number of hertz.
bool usable_mhz(double mhz);

} // namespace tvx
