#pragma once
// Re-checks a saved netlist with a circuit simulator: the netlist text is
// read into a circuit of plain resistors, inductors and capacitors, written
// out as a SPICE deck, run through ngspice in batch mode, and the response
// at the asked frequencies comes back as S-parameters.
//
// This code reads the netlist on its own terms; it shares nothing with the
// program that wrote it, so a fault in the program's formulas or writers
// cannot hide itself here.
//
// Every call reports failure in an `error` text rather than by throwing, so
// that a test can say which design failed and why.

#include <optional>
#include <string>
#include <vector>

namespace spice {

// One two-terminal element of the circuit.
struct Element {
    char kind = 'C';  // 'R', 'L' or 'C'
    std::string a, b; // node names; "0" is ground
    double value = 0; // ohms, henries or farads; may be negative
    int line = 0;     // 1-based line of the netlist it came from
};

struct Circuit {
    std::vector<Element> elements;
    std::string port1, port2;          // the two-port's nodes
    std::optional<double> load_r;      // ohms, from a "!  Load r = X ohms" comment
    std::vector<std::string> comments; // text after each '!', in file order
    std::string error;                 // empty when the netlist was read whole
    explicit operator bool() const { return error.empty(); }
};

// Reads a Touchstone .CKT netlist as the program writes it: the DIM block's
// units (FREQ, IND, CAP, RES), the CKT block's CAP, IND, SLC, PLC and PLCQ
// statements with values in the joined ("C=318.310") or separated
// ("C= 4.700") form, DEF2P for the ports, '!' comments, CR LF or LF line
// ends.  Key words and units are read in any case.  A PLCQ's inductor Q
// becomes a series resistance 2 pi F L / Q and its capacitor Q a series
// resistance 1 / (2 pi F C Q), both at the statement's own F and constant
// over the sweep.  Blocks other than DIM and CKT are skipped.
Circuit parse_touchstone(const std::string& text);

// Reads an ARRL Radio Designer netlist as the program's converters write
// it: '*' comments (a "Load r" comment among them), the BLK block's CAP,
// IND, SLC and PLC statements (a PLC or SLC part may have its Q= and F=)
// with every value carrying its unit ("C=318.310pf", "L= 795.775NH",
// "F= 100MHz", in any case) and the two-port line "name:2POR a b", each
// block closed by END; the FREQ block (STEP) is skipped.
Circuit parse_ard(const std::string& text);

// Frequencies to simulate at.
struct Sweep {
    enum Kind { points, log, linear } kind = points;
    std::vector<double> hz; // points
    double start_hz = 0;    // log, linear
    double stop_hz = 0;
    int count = 0; // log: points per decade; linear: points in all
};
Sweep at(std::vector<double> hz);
Sweep log_sweep(double start_hz, double stop_hz, int points_per_decade);
Sweep lin_sweep(double start_hz, double stop_hz, int points);

struct Terminations {
    double rsource = 50;
    // Overrides the netlist's "Load r" comment; one of the two must be there.
    std::optional<double> rload;
};

struct Point {
    double hz = 0;
    double s21_db = 0;  // transducer gain 20 log10 |S21|
    double s21_deg = 0; // phase of S21, -180 to 180
    double s11_db = 0;  // 20 log10 |S11|, the input match
};

struct Response {
    std::vector<Point> points; // ascending frequency, one per distinct frequency
    double rsource = 0, rload = 0;
    std::string deck;  // the SPICE deck that was run
    std::string error; // empty when the simulation ran and was read whole
    explicit operator bool() const { return error.empty(); }
};

// The deck for the circuit between rsource and rload at the sweeps; the
// simulator writes its results to data_file.
std::string spice_deck(const Circuit& c, double rsource, double rload, const std::vector<Sweep>& sweeps,
                       const std::string& data_file);

// Runs ngspice -b on the deck text in a temporary directory it removes
// again, with a time limit: what ngspice printed (standard output and error
// together) and, when data_file is named, the file the deck wrote there.
struct NgspiceRun {
    std::string error; // empty when ngspice ran and ended with status 0
    std::string output;
    std::string data;
    explicit operator bool() const { return error.empty(); }
};
NgspiceRun run_ngspice_deck(const std::string& deck, const std::string& data_file = "");

// Runs ngspice on the circuit in a temporary directory it removes again.
// S21 = 2 sqrt(Rs / Rl) V_load / V_source, for a source of open-circuit
// voltage V_source behind Rs; S11 from the voltage at port 1.
Response simulate(const Circuit& c, const Terminations& t, const std::vector<Sweep>& sweeps);
// Reads the netlist text and simulates it; a netlist that cannot be read
// comes back as the error.
Response simulate_netlist(const std::string& ckt_text, const Terminations& t,
                          const std::vector<Sweep>& sweeps);

// --- Reading a response --------------------------------------------------
// The helpers below work on |S21| in dB and expect a response with points.

struct Extremum {
    double hz = 0;
    double db = 0;
};

// Highest point, refined by a parabola through its neighbours.
Extremum peak(const Response& r);
// Lowest point within [from_hz, to_hz] (the whole sweep by default),
// refined the same way where it is not at the end of that range.
Extremum deepest(const Response& r, double from_hz = 0, double to_hz = 1e300);

// The outermost frequencies on either side of the peak where |S21| is
// drop_db below the peak, interpolated between the points around them (in
// dB over log frequency).  A side is empty when the response there never
// falls that far within the sweep (the lower side of a low-pass).
struct Edges {
    std::optional<double> lower_hz, upper_hz;
};
Edges band_edges(const Response& r, double drop_db);

// The same around the deepest point, for a band-reject response: the
// nearest frequencies on either side of it where |S21| is back up to drop_db
// below the peak.
Edges stop_edges(const Response& r, double drop_db);

// Highest minus lowest |S21| within [from_hz, to_hz], the extremes refined.
double ripple_db(const Response& r, double from_hz, double to_hz);

// |S21| in dB at hz, interpolated between neighbouring points; NaN outside
// the sweep.
double db_at(const Response& r, double hz);

// The phase of S21 with the 360-degree steps taken out, from the first point.
std::vector<double> unwrapped_phase_deg(const Response& r);
// Group delay -d(phase)/d(omega) in seconds at each point, from the
// unwrapped phase by central differences (one-sided at the ends).
std::vector<double> group_delay_s(const Response& r);

} // namespace spice
