// What a filter class's design function gives back: the designed ladder with
// its netlist, or the reason it refuses the requirements.  The requirement
// and result figures are named for a description of the design.
#pragma once

#include "design/ladder.h"

#include <string>
#include <vector>

namespace tvx {

// Why a design function refuses its requirements.  The screens never let
// most of these through (they beep and ask again); each kind says what the
// screen does in its place.
enum class Refusal {
    None,
    CannotCompute,       // a figure is past any number, or a value its texts spoil: the
                         // screens show " This design cannot be computed."
    LoadOnEvenOrder,     // a load given for an even order: the screen asks none
    InductorUnusable,    // narrow band-pass inductance with no finite design: beep, ask again
    DefaultNotMatchable, // matching to the source impedance, which is not below the filter's:
                         // the screen says so and asks Rs and Rl
    SourceUnusable,      // a matching Rs the design cannot take: beep, ask again
    LoadUnusable,        // a matching Rl the design cannot take: beep, ask again
    QUnusable,           // an unloaded Q that gives no finite loss: beep, ask again
    EstimateImpossible,  // elliptic estimate entries with no estimate: the screen says so and
                         // goes on without one
    TooManyZeros,        // the elliptic order needed is above 15 zeros: the zeros field takes 15 at most
    EqualEdges,          // elliptic edges that are equal: the screen says so and ends the pass
    TypeAgainstEdges,    // elliptic: a type named that the edges do not give: the screen names none
    NoRejection,         // elliptic: no rejection where the estimate gives none: the screen asks it
    RejectionTwice,      // elliptic: a rejection beside the estimate's: the screen asks none
};

// One named figure of a design (a number, or a yes/no when flag is true).
struct DesignValue {
    std::string name;
    double value = 0;
    bool flag = false;
};

struct DesignResult {
    Refusal refusal = Refusal::None;
    Ladder ladder;                         // the design, when refusal is None
    std::vector<std::string> netlist;      // its netlist lines, without line ends
    std::vector<DesignValue> requirements; // the requirements as the design took them
    std::vector<DesignValue> results;      // the figures it found
    bool low_pass = true;                  // elliptic: the edges made a low-pass
    // Figures for the notes and reasons, also with a refusal: the order found and whether 15
    // poles fall short, the estimate's and the exact number of zeros, the
    // filter's impedance below which matching works.
    int poles = 0;
    bool fifteen_fall_short = false;
    int estimated_zeros = 0;
    int exact_zeros = 0; // above estimated_zeros when the design took more than suggested
    int zeros = 0;       // elliptic: the zeros the design takes, or asks beyond 15
    double design_ohms = 0;
};

inline DesignResult refused(Refusal why)
{
    DesignResult r;
    r.refusal = why;
    return r;
}

} // namespace tvx
