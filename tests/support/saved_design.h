#pragma once
// Has the real program design something and save it, the way a user would
// at the terminal, and hands back the bytes of the netlist it wrote.

#include <string>
#include <utility>
#include <vector>

namespace vt {

// One step of a key script: wait until wait_for is on the screen ("" does
// not wait), then type keys.  Cursor keys are written in their normal form
// (vt_key_right, ...) and go out in whichever form the terminal's keypad
// mode calls for at that moment.
struct KeyStep {
    std::string wait_for;
    std::string keys;
    bool keep_screen = false; // once the screen is still, keep it in SavedDesign::screens
};

struct SavedDesign {
    std::string netlist;              // the saved file's bytes
    std::string screen;               // the screen when the run ended or went wrong
    std::vector<std::string> screens; // the screens the steps asked to keep, in order
    std::string error;                // empty when the design was saved and the program ended with 0
    explicit operator bool() const { return error.empty(); }
};

// Starts program in an 80x25 pseudo-terminal in a fresh temporary
// directory and plays script, which must leave the program at
// "(S)ave to file (P)rint or (C)ont?".  Then saves under the default name,
// plays after_save (what the design screen asks once the file is written),
// answers the exit question with "n", and returns the file.  The directory
// is removed again; runs in parallel do not meet.
SavedDesign save_design(const std::string& program, const std::vector<KeyStep>& script,
                        const std::vector<KeyStep>& after_save = {});

// The same as save_design with the printout: "P" at the question, then
// after_print, and the printer channel's file trovex.prn returned.
SavedDesign print_design(const std::string& program, const std::vector<KeyStep>& script,
                         const std::vector<KeyStep>& after_print = {});

// Starts program in an 80x25 pseudo-terminal in a fresh temporary directory
// that holds files (name, bytes), plays script, which must end the program
// with status 0, and returns the bytes of the file `result` it left there
// (in SavedDesign::netlist).  The directory is removed again.
SavedDesign run_for_file(const std::string& program,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         const std::vector<KeyStep>& script, const std::string& result);

// Has the program convert a netlist with task 2 (ARD), 3 (low-pass dual) or
// 4 (high-pass dual) from the task menu: the netlist as trovex.ckt, the
// default output ntrovex.ckt, and for a dual the impedance z.
SavedDesign convert_netlist(const std::string& program, const std::string& netlist, int task, double z = 50);

// Requirements of a Butterworth/Chebychev ladder, typed into the ladder
// flow from the task menu.
struct LadderKeys {
    int type = 0;         // steps right of LowPass: 0 LP, 1 HP, 2 BP, 3 BR, 4 NBP
    double freq_mhz = 10; // cut-off or centre
    int poles = 3;        // 0 hands the order to the order calculation
    double ripple_db = 0;
    bool ripple_edge = false; // the entered edge is the ripple edge, not the 3 dB point
    double bw_mhz = 1;        // band-pass and narrow band-pass only
    double zsrc = 50;
    double zload = 50; // asked for odd orders only

    // With poles 0: the order calculation's questions, and the order it will
    // find (which decides the questions that follow it).
    double rejection_mhz = 0;
    double attenuation_db = 0;
    int found_poles = 0;
    bool increase_order = false; // the answer when the order found is even
};

// Task menu to the requirements screen's " OK? (y/n)", answered "y".
std::vector<KeyStep> ladder_requirements_script(const LadderKeys& k);
// The same, then for a band-pass the loss estimate with the default Q, so
// that the script ends at the save question (types 0 to 3).
std::vector<KeyStep> ladder_design_script(const LadderKeys& k);

// A narrow band-pass: the ladder requirements of type 4, then the
// inductor, the matching and the unloaded Q of the loss estimate.
struct NarrowKeys {
    LadderKeys ladder{.type = 4};
    double inductor_nh = 1000;
    enum Match { none, to_default, own } match = none;
    double rs = 50, rl = 50; // own matching
    double q = 0;            // 0: the default 500
};
// Task menu to the save question.
std::vector<KeyStep> narrow_band_design_script(const NarrowKeys& k);
// What the narrow band-pass window asks after the save or the printout.
std::vector<KeyStep> narrow_band_after_output();

// A time-domain ladder: the class 2 (Bessel) to 6 (Gaussian to -12 dB)
// steps below the first of the class menu, the response type 0 LowPass, 1
// HighPass, 2 BandPass steps right of LowPass, and the entries.
struct TimeDomainKeys {
    int downs = 2;
    int type = 0;
    double freq_mhz = 10;
    int poles = 3;
    double bw_mhz = 1; // band-pass only
    double z = 50;
};
// Task menu to the save question (a band-pass through the loss estimate
// with the default Q).
std::vector<KeyStep> time_domain_design_script(const TimeDomainKeys& k);

// Requirements of an elliptic ladder, typed into the elliptic class, with
// or without the order estimate.
struct EllipticKeys {
    double fp_mhz = 10; // pass-band edge
    double fs_mhz = 15; // stop-band edge: above fp for a low-pass, below for a high-pass
    int zeros = 2;
    double rejection_db = 40; // ultimate rejection, asked unless the estimate's attenuation is above 0
    double ohms = 50;         // Rs = Rl
    // The order estimate: its entries, and the number of zeros it suggests
    // (0: zeros); zeros is the number typed.
    bool estimate = false;
    double estimate_attenuation_db = 0;
    double estimate_ripple_db = 0;
    int estimate_suggests = 0;
};

// From " Input passband edge (MHz)" to the save question, the pause of four
// and more zeros answered; the screens from the impedance on are kept.
std::vector<KeyStep> elliptic_requirements_script(const EllipticKeys& k);
// The same from the task menu.
std::vector<KeyStep> elliptic_design_script(const EllipticKeys& k);

} // namespace vt
