// The Designed Filter box, the ladder result tables and the band-pass loss
// estimate.
#pragma once

#include "design/design_result.h"
#include "design/design_state.h"
#include "design/ladder.h"
#include "ui/window.h"

namespace tvx {

// The result screen of an LP/HP/BP/BR ladder, by ftype: lphp_results or
// bpbr_results; nothing for another type.  r is the design as its class
// made it (refused: " This design cannot be computed." in the window);
// without it, the design of the state.
void ladder_results(Ui& ui, DesignState& ds, const DesignResult& r);
void ladder_results(Ui& ui, DesignState& ds);

void designed_filter_box(Ui& ui, int ftype, int poles, double ripple, bool ripple_bw, double zsrc,
                         double freq);
void lphp_results(Ui& ui, DesignState& ds, const DesignResult& r);
void bpbr_results(Ui& ui, DesignState& ds, const DesignResult& r);
void lphp_results(Ui& ui, DesignState& ds);
void bpbr_results(Ui& ui, DesignState& ds);
// A refused design: writes " This design cannot be computed." and waits
// for a key; true then.  False, and nothing written, for a design done.
bool refuse_computed(Ui& ui, const DesignResult& r);
// A ladder any of whose values would not survive its texts: writes " This
// design cannot be computed." and waits for a key; true then.  False, and
// nothing written, for a ladder that may be shown and saved.
bool refuse_unwritable(Ui& ui, const Ladder& d);
// Asks the unloaded Q (0 means 500), shows the mid-band loss, and leaves
// the Q used in qu.
void ideal_loss(Ui& ui, const RealArray& g, double f, double bw, int n, double& qu);

} // namespace tvx
