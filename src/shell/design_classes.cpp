#include "shell/design_classes.h"

#include "butterworth_chebychev/ladder_design.h"
#include "design/design_state.h"
#include "design/fixed_format.h"
#include "elliptic/elliptic_design.h"
#include "shell/design_command.h"
#include "time_domain/time_domain_design.h"

#include <limits>

namespace tvx {

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

constexpr unsigned narrow_only = type_bit(NarrowBP);

constexpr Limits ladder_freq_limits{mhz_limits.lo, mhz_limits.hi, mhz_limits.lo_open, mhz_limits.hi_open,
                                    normalised_freq_mhz};
constexpr Limits above_zero{0, inf, true};

constexpr const char* ladder_freq_takes =
    "a frequency above 0 and up to 1e12 MHz, or -1 (the normalised design)";
constexpr const char* freq_takes = "a frequency above 0 and up to 1e12 MHz";
constexpr const char* bandwidth_takes = "a bandwidth above 0 and up to 1e12 MHz";
constexpr const char* ohms_takes = "an impedance of at least 1 ohm";
constexpr const char* above_zero_ohms = "an impedance above 0 ohms";

// The options of the Butterworth/Chebychev ladders, in the order of their help.
const ClassOption ladder_freq{.name = "--freq",
                              .aliases = {"--frequency", "--cutoff", "--centre", "--center", "-f"},
                              .limits = ladder_freq_limits,
                              .takes = ladder_freq_takes,
                              .real = &DesignArgs::freq_mhz,
                              .help = "  --freq MHz         cut-off or centre, above 0 up to 1e12 (-1: the "
                                      "normalised design)\n"};
const ClassOption ladder_poles{.name = "--poles",
                               .aliases = {"--order", "-n"},
                               .kind = OptionKind::Whole,
                               .lo = 1,
                               .hi = max_ladder_poles,
                               .whole = &DesignArgs::poles,
                               .help = "  --poles N          {range}\n"};
const ClassOption ladder_rejection{
    .name = "--rejection",
    .aliases = {"--reject"},
    .limits = mhz_limits,
    .takes = "a frequency or bandwidth above 0 and up to 1e12 MHz",
    .real = &DesignArgs::rejection_mhz,
    .help = "  --rejection MHz    order calculation: rejection frequency (lowpass, highpass) or\n"
            "                     bandwidth (bandpass, bandreject), with --attenuation dB\n"};
const ClassOption ladder_attenuation{.name = "--attenuation",
                                     .aliases = {"--atten"},
                                     .takes = "an attenuation in dB",
                                     .real = &DesignArgs::attenuation_db};
const ClassOption ladder_odd{
    .name = "--odd",
    .aliases = {},
    .kind = OptionKind::Flag,
    .flag = &DesignArgs::odd,
    .help = "  --odd              order calculation: raise an even order found by one\n"};
const ClassOption ladder_edge{.name = "--edge",
                              .aliases = {},
                              .kind = OptionKind::Edge,
                              .takes = "ripple or 3db",
                              .flag = &DesignArgs::ripple_edge};
const ClassOption ladder_bandwidth{
    .name = "--bandwidth",
    .aliases = {"--bw"},
    .limits = mhz_limits,
    .takes = bandwidth_takes,
    .real = &DesignArgs::bandwidth_mhz,
    .help = "  --bandwidth MHz    bandpass only: the pass bandwidth, above 0 up to "
            "1e12\n"};
const ClassOption ladder_z{.name = "--z",
                           .aliases = {"--zsrc", "--source", "--impedance", "--ohms", "-z"},
                           .limits = ohm_limits,
                           .takes = ohms_takes,
                           .real = &DesignArgs::zsrc,
                           .help = "  --z OHMS           source impedance, at least 1\n"};
const ClassOption ladder_zload{.name = "--zload",
                               .aliases = {"--load"},
                               .limits = ohm_limits,
                               .takes = ohms_takes,
                               .real = &DesignArgs::zload,
                               .help =
                                   "  --zload OHMS       load of an odd order, at least 1 (default --z)\n"};
// The narrow band-pass's own: what its screen asks after the requirements.
const ClassOption narrow_inductor{.name = "--inductor",
                                  .aliases = {"--inductance", "--lr"},
                                  .limits = above_zero,
                                  .takes = "an inductance above 0 nH",
                                  .real = &DesignArgs::inductor_nh,
                                  .help = "  --inductor NH      the one resonator inductance, above 0\n"};
const ClassOption narrow_match{.name = "--match",
                               .aliases = {},
                               .kind = OptionKind::Flag,
                               .flag = &DesignArgs::match,
                               .help =
                                   "  --match            match both ends to --z; --rs and --rl: to these "
                                   "impedances,\n"
                                   "                     each above 0 and below the filter's impedance\n"};
const ClassOption narrow_rs{
    .name = "--rs", .aliases = {}, .limits = above_zero, .takes = above_zero_ohms, .real = &DesignArgs::rs};
const ClassOption narrow_rl{
    .name = "--rl", .aliases = {}, .limits = above_zero, .takes = above_zero_ohms, .real = &DesignArgs::rl};
const ClassOption narrow_q{.name = "--q",
                           .aliases = {"-q", "--unloaded-q"},
                           .takes = "an unloaded Q (0 for 500)",
                           .real = &DesignArgs::unloaded_q,
                           .help =
                               "  --q Q              unloaded Q of the resonators for the loss estimate and "
                               "the\n"
                               "                     matched netlist (0 or none: 500)\n"};

// An option of the ladder classes that their narrow band-pass type alone takes.
constexpr ClassOption narrow_type(ClassOption o)
{
    o.types = narrow_only;
    o.help = "";
    return o;
}

const ClassOption butterworth_ripple{.name = "--ripple",
                                     .aliases = {},
                                     .refusal =
                                         "--ripple: a Butterworth ladder has no ripple (a chebychev has)"};
const ClassOption chebychev_ripple{.name = "--ripple",
                                   .aliases = {},
                                   .limits = Limits{0, 3, true},
                                   .takes = "a ripple above 0 and up to 3 dB",
                                   .real = &DesignArgs::ripple_db,
                                   .help = "  --ripple dB        above 0 up to 3\n"};
const ClassOption chebychev_edge = [] {
    ClassOption o = ladder_edge;
    o.help = "  --edge ripple|3db  the frequency given is the ripple edge or the 3 dB point (3db)\n";
    return o;
}();

const ClassOption butterworth_options[] = {
    ladder_freq,
    ladder_poles,
    ladder_rejection,
    ladder_attenuation,
    ladder_odd,
    butterworth_ripple,
    ladder_edge,
    ladder_bandwidth,
    ladder_z,
    ladder_zload,
    narrow_type(narrow_inductor),
    narrow_type(narrow_match),
    narrow_type(narrow_rs),
    narrow_type(narrow_rl),
    narrow_type(narrow_q),
};
const ClassOption chebychev_options[] = {
    ladder_freq,
    ladder_poles,
    ladder_rejection,
    ladder_attenuation,
    ladder_odd,
    chebychev_ripple,
    chebychev_edge,
    ladder_bandwidth,
    ladder_z,
    ladder_zload,
    narrow_type(narrow_inductor),
    narrow_type(narrow_match),
    narrow_type(narrow_rs),
    narrow_type(narrow_rl),
    narrow_type(narrow_q),
};

// An option with the text of the narrow band-pass's help.
constexpr ClassOption narrow_help(ClassOption o, const char* help)
{
    o.help = help;
    return o;
}

const ClassOption narrowband_options[] = {
    narrow_help(ladder_freq,
                "  --freq MHz         centre frequency, above 0 up to 1e12 (-1: the normalised design)\n"),
    narrow_help(ladder_bandwidth, "  --bandwidth MHz    pass bandwidth, above 0 up to 1e12\n"),
    narrow_help(ladder_poles, "  --poles N          resonators, {range}\n"),
    narrow_help(ladder_rejection,
                "  --rejection MHz    order calculation: the rejection bandwidth, with --attenuation dB\n"),
    ladder_attenuation,
    ladder_odd,
    ClassOption{.name = "--ripple",
                .aliases = {},
                .limits = ripple_limits,
                .takes = "a ripple from 0 to 3 dB",
                .real = &DesignArgs::ripple_db,
                .help = "  --ripple dB        0 to 3 (0: Butterworth); --edge ripple or 3db (default 3db)\n"},
    ladder_edge,
    narrow_help(ladder_z,
                "  --z OHMS           source impedance, at least 1; --zload for odd orders (default --z)\n"),
    narrow_help(ladder_zload, ""),
    narrow_inductor,
    narrow_match,
    narrow_rs,
    narrow_rl,
    narrow_q,
};

// The checks of the ladder classes; the narrow band-pass's own come last.
const ClassRule order_choice{
    .kind = RuleKind::Choice,
    .option = "--poles",
    .together = {"--rejection", "--attenuation"},
    .conflicting = {"--rejection", "--attenuation", "--odd"},
    .text =
        "--poles and the order calculation (--rejection, --attenuation, --odd) conflict: give one of them",
    .alternative = "--poles, or --rejection and --attenuation for the order calculation"};
const ClassRule band_only{
    .kind = RuleKind::BandOnly, .option = "--bandwidth", .text = " design takes no bandwidth"};
const ClassRule narrow_rules[] = {
    {.kind = RuleKind::Required, .option = "--inductor", .types = narrow_only},
    {.kind = RuleKind::Choice,
     .option = "--match",
     .together = {"--rs", "--rl"},
     .conflicting = {"--rs", "--rl"},
     .text = "--match (to --z at both ends) and --rs/--rl conflict: give one of them",
     .needed = false,
     .types = narrow_only},
};
const ClassRule required_freq{.kind = RuleKind::Required, .option = "--freq"};
const ClassRule required_z{.kind = RuleKind::Required, .option = "--z"};

const ClassRule butterworth_rules[] = {
    required_freq,
    order_choice,
    band_only,
    {.kind = RuleKind::Forbidden,
     .option = "--edge",
     .text = "--edge: a Butterworth ladder has no ripple edge"},
    narrow_rules[0],
    narrow_rules[1],
    required_z,
};
const ClassRule chebychev_rules[] = {
    required_freq, order_choice,    {.kind = RuleKind::Required, .option = "--ripple"},
    band_only,     narrow_rules[0], narrow_rules[1],
    required_z,
};
const ClassRule narrowband_rules[] = {
    required_freq, order_choice, band_only, narrow_rules[0], narrow_rules[1], required_z,
};

// The time-domain classes: the poles their tables hold.
const ClassOption time_domain_freq{.name = "--freq",
                                   .aliases = ladder_freq.aliases,
                                   .limits = mhz_limits,
                                   .takes = freq_takes,
                                   .real = &DesignArgs::freq_mhz,
                                   .help = "  --freq MHz         cut-off or centre, above 0 up to 1e12\n"};
const ClassOption time_domain_bandwidth =
    narrow_help(ladder_bandwidth, "  --bandwidth MHz    bandpass only: above 0 up to 1e12\n");
const ClassOption time_domain_z =
    narrow_help(ladder_z, "  --z OHMS           source and load impedance, at least 1\n");

ClassOption time_domain_poles(int fclass)
{
    ClassOption o = ladder_poles;
    o.lo = min_time_domain_poles(fclass);
    o.hi = max_time_domain_poles;
    return o;
}

const ClassOption bessel_options[] = {time_domain_freq, time_domain_poles(Bessel), time_domain_bandwidth,
                                      time_domain_z};
const ClassOption linear_phase_005_options[] = {time_domain_freq, time_domain_poles(LinearPhase005),
                                                time_domain_bandwidth, time_domain_z};
const ClassOption linear_phase_05_options[] = {time_domain_freq, time_domain_poles(LinearPhase05),
                                               time_domain_bandwidth, time_domain_z};
const ClassOption gaussian_6_options[] = {time_domain_freq, time_domain_poles(Gaussian6),
                                          time_domain_bandwidth, time_domain_z};
const ClassOption gaussian_12_options[] = {time_domain_freq, time_domain_poles(Gaussian12),
                                           time_domain_bandwidth, time_domain_z};
const ClassRule time_domain_rules[] = {
    required_freq,
    {.kind = RuleKind::Required, .option = "--poles"},
    band_only,
    required_z,
};

// The elliptic class: its edges, and the zeros or the estimate.
const ClassOption elliptic_options[] = {
    {.name = "--pass",
     .aliases = {"--fp", "--passband"},
     .limits = mhz_limits,
     .takes = freq_takes,
     .real = &DesignArgs::pass_mhz,
     .help = "  --pass MHz, --stop MHz   the band edges, above 0 up to 1e12, not equal\n"},
    {.name = "--stop",
     .aliases = {"--fs", "--stopband"},
     .limits = mhz_limits,
     .takes = freq_takes,
     .real = &DesignArgs::stop_mhz},
    {.name = "--zeros",
     .aliases = {"-m"},
     .kind = OptionKind::Whole,
     .lo = 1,
     .hi = max_zeros,
     .whole = &DesignArgs::zeros,
     .help = "  --zeros N          transmission zeros, {range} (order 2N + 1)\n"},
    {.name = "--attenuation",
     .aliases = ladder_attenuation.aliases,
     .limits = Limits{0, inf},
     .takes = "an attenuation of 0 dB or more",
     .real = &DesignArgs::attenuation_db,
     .help = "  --attenuation dB   order estimate: the attenuation (0 or more) and the acceptable\n"},
    {.name = "--ripple",
     .aliases = {},
     .limits = above_zero,
     .takes = "an acceptable ripple above 0 dB",
     .real = &DesignArgs::ripple_db,
     .help = "  --ripple dB        ripple (above 0); the zeros are the smallest number it suggests\n"},
    {.name = "--rejection",
     .aliases = ladder_rejection.aliases,
     .limits = above_zero,
     .takes = "a rejection above 0 dB",
     .real = &DesignArgs::rejection_db,
     .help = "  --rejection dB     ultimate rejection, above 0; with an estimate attenuation above\n"
             "                     0 that attenuation is the rejection\n"},
    {.name = "--z",
     .aliases = ladder_z.aliases,
     .limits = above_zero,
     .takes = above_zero_ohms,
     .real = &DesignArgs::zsrc,
     .help = "  --z OHMS           source and load impedance, above 0\n"},
};
const ClassRule elliptic_rules[] = {
    {.kind = RuleKind::Required, .option = "--pass"},
    {.kind = RuleKind::Required, .option = "--stop"},
    {.kind = RuleKind::Choice,
     .option = "--zeros",
     .together = {"--attenuation", "--ripple"},
     .conflicting = {"--attenuation", "--ripple"},
     .text = "--zeros and the order estimate (--attenuation, --ripple) conflict: give one of them",
     .alternative = "--zeros, or --attenuation and --ripple for the order estimate"},
    required_z,
};

// The requirements of each class's design function, from the options.
DesignResult ladder_from_args(const DesignArgs& a)
{
    LadderRequirements q;
    q.ftype = a.ftype;
    q.freq_mhz = *a.freq_mhz;
    q.poles = a.poles;
    q.ripple_db = a.ripple_db.value_or(0);
    q.ripple_edge = a.ripple_edge;
    q.bandwidth_mhz = a.bandwidth_mhz.value_or(0);
    q.zsrc = *a.zsrc;
    q.zload = a.zload;
    q.rejection_mhz = a.rejection_mhz.value_or(0);
    q.attenuation_db = a.attenuation_db.value_or(0);
    q.raise_even = a.odd;
    q.narrow.inductor_nh = a.inductor_nh.value_or(0);
    q.narrow.matching = a.match ? Matching::ToSource : a.rs ? Matching::Own : Matching::None;
    q.narrow.rs = a.rs.value_or(0);
    q.narrow.rl = a.rl.value_or(0);
    q.narrow.unloaded_q = a.unloaded_q.value_or(0);
    return design_ladder(q);
}

DesignResult time_domain_from_args(const DesignArgs& a)
{
    return design_time_domain(TimeDomainRequirements{a.fclass, a.ftype, *a.freq_mhz, *a.poles,
                                                     a.bandwidth_mhz.value_or(0), *a.zsrc});
}

DesignResult elliptic_from_args(const DesignArgs& a)
{
    EllipticEntries e;
    e.ftype = a.ftype;
    e.pass_mhz = *a.pass_mhz;
    e.stop_mhz = *a.stop_mhz;
    e.zeros = a.zeros;
    e.attenuation_db = a.attenuation_db.value_or(0);
    e.ripple_db = a.ripple_db.value_or(0);
    e.rejection_db = a.rejection_db;
    e.ohms = *a.zsrc;
    return design_elliptic(e);
}

// The refusals of the ladder classes' design function.
std::string ladder_refusal(const DesignArgs& a, const DesignResult& r)
{
    const std::string below =
        "an impedance above 0 and below " + fixed_format(r.design_ohms, 1, 2) + " ohms (the filter's)";
    switch (r.refusal) {
    case Refusal::LoadOnEvenOrder:
        return "--zload: an even order (" + std::to_string(r.poles) +
               " poles) has the same load as source; only odd orders take --zload";
    case Refusal::InductorUnusable:
        return "--inductor takes an inductance above 0 nH that gives finite values, not \"" +
               number_text(*a.inductor_nh) + "\"";
    case Refusal::DefaultNotMatchable:
        return "--match takes " + below + " in --z, not \"" + number_text(*a.zsrc) + "\"";
    case Refusal::SourceUnusable: return "--rs takes " + below + ", not \"" + number_text(*a.rs) + "\"";
    case Refusal::LoadUnusable: return "--rl takes " + below + ", not \"" + number_text(*a.rl) + "\"";
    case Refusal::QUnusable:
        return "--q takes an unloaded Q that gives a finite loss, not \"" + number_text(*a.unloaded_q) + "\"";
    default: return "";
    }
}

// The order calculation's 15 poles that fall short of the attenuation.
std::string ladder_note(const DesignArgs& a, const DesignResult& r)
{
    if (!r.fifteen_fall_short)
        return "";
    return "15 poles, the most there are, do not reach " + fixed_format(*a.attenuation_db, 1, 2) +
           " dB; designed with 15";
}

// More zeros than the estimate suggests.
std::string elliptic_note(const DesignArgs&, const DesignResult& r)
{
    if (r.exact_zeros <= r.estimated_zeros)
        return "";
    return "the estimate suggests " + std::to_string(r.estimated_zeros) +
           " zeroes; the exact minimum for these entries is " + std::to_string(r.exact_zeros) +
           " zeroes, designed with " + std::to_string(r.exact_zeros);
}

// The refusals of the elliptic design function.
std::string elliptic_refusal(const DesignArgs& a, const DesignResult& r)
{
    switch (r.refusal) {
    case Refusal::EstimateImpossible:
        return "--ripple and --attenuation: no estimate is possible for these entries (" +
               number_text(*a.ripple_db) + " dB, " + number_text(*a.attenuation_db) + " dB); give --zeros";
    case Refusal::TooManyZeros:
        return "--attenuation and --ripple: the estimate asks " + std::to_string(r.zeros) +
               " zeros, more than the 15 a design takes";
    case Refusal::TypeAgainstEdges:
        return std::string("a ") + a.type_name + " needs the stop-band edge " +
               (a.ftype == LowPass ? "above" : "below") + " the pass-band edge";
    case Refusal::NoRejection: return "missing --rejection (trovex design elliptic --help)";
    case Refusal::RejectionTwice:
        return "--rejection and the estimate's --attenuation conflict: the attenuation is the rejection";
    case Refusal::EqualEdges:
        return "--stop takes a stop-band edge other than the pass-band edge --pass, not \"" +
               number_text(*a.stop_mhz) + "\" (no filter has equal edges)";
    default: return "";
    }
}

constexpr unsigned ladder_types =
    type_bit(LowPass) | type_bit(HighPass) | type_bit(BandPass) | type_bit(BandReject) | type_bit(NarrowBP);
constexpr unsigned time_domain_types = type_bit(LowPass) | type_bit(HighPass) | type_bit(BandPass);
constexpr const char* ladder_type_list = "lowpass, highpass, bandpass, bandreject or narrowband";
constexpr const char* time_domain_type_list = "lowpass, highpass or bandpass";
constexpr const char* time_domain_usage = " TYPE --freq MHz --poles N [--bandwidth MHz] --z OHMS [outputs]\n"
                                          "TYPE: lowpass, highpass, bandpass\n";

// Class 1 is named by its prototype, and its narrow band-pass type also as
// a class of its own.
const DesignClass classes[] = {
    {.title = "butterworth",
     .keys = {"butterworth", "butter"},
     .fclass = ButterworthChebychev,
     .butterworth = true,
     .types = ladder_types,
     .type_list = ladder_type_list,
     .options = butterworth_options,
     .rules = butterworth_rules,
     .usage = " TYPE --freq MHz (--poles N | --rejection MHz --attenuation dB [--odd])\n"
              "       [--bandwidth MHz] --z OHMS [--zload OHMS] [outputs]\n"
              "TYPE: lowpass, highpass, bandpass, bandreject, narrowband (trovex design narrowband --help)\n",
     .design = ladder_from_args,
     .refusal_line = ladder_refusal,
     .note = ladder_note},
    {.title = "chebychev",
     .keys = {"chebychev", "chebyshev", "chebyschev", "tchebychev", "tschebyscheff", "cheby"},
     .fclass = ButterworthChebychev,
     .chebychev = true,
     .types = ladder_types,
     .type_list = ladder_type_list,
     .options = chebychev_options,
     .rules = chebychev_rules,
     .usage = " TYPE --freq MHz (--poles N | --rejection MHz --attenuation dB [--odd])\n"
              "       --ripple dB [--edge ripple|3db] [--bandwidth MHz] --z OHMS [--zload OHMS] [outputs]\n"
              "TYPE: lowpass, highpass, bandpass, bandreject, narrowband (trovex design narrowband --help)\n",
     .design = ladder_from_args,
     .refusal_line = ladder_refusal,
     .note = ladder_note},
    {.title = "narrowband",
     .keys = {"narrowband", "narrowbandpass", "narrow", "nbp", "coupledresonator"},
     .fclass = ButterworthChebychev,
     .fixed_type = NarrowBP,
     .types = type_bit(NarrowBP),
     .type_list = ladder_type_list,
     .options = narrowband_options,
     .rules = narrowband_rules,
     .usage = " --freq MHz --bandwidth MHz (--poles N | --rejection MHz\n"
              "       --attenuation dB [--odd]) [--ripple dB [--edge ripple|3db]] --z OHMS [--zload OHMS]\n"
              "       --inductor NH [--match | --rs OHMS --rl OHMS] [--q Q] [outputs]\n"
              "A narrow band-pass of coupled parallel resonators (also: butterworth narrowband,\n"
              "chebychev narrowband).\n",
     .design = ladder_from_args,
     .refusal_line = ladder_refusal,
     .note = ladder_note},
    {.title = "bessel",
     .keys = {"bessel", "thomson", "besselthomson"},
     .fclass = Bessel,
     .types = time_domain_types,
     .type_list = time_domain_type_list,
     .options = bessel_options,
     .rules = time_domain_rules,
     .usage = time_domain_usage,
     .design = time_domain_from_args},
    {.title = "linear-phase-0.05",
     .keys = {"linearphase005", "linearphase005deg", "linearphase005degree", "linphase005"},
     .fclass = LinearPhase005,
     .types = time_domain_types,
     .type_list = time_domain_type_list,
     .options = linear_phase_005_options,
     .rules = time_domain_rules,
     .usage = time_domain_usage,
     .design = time_domain_from_args},
    {.title = "linear-phase-0.5",
     .keys = {"linearphase05", "linearphase05deg", "linearphase05degree", "linphase05"},
     .fclass = LinearPhase05,
     .types = time_domain_types,
     .type_list = time_domain_type_list,
     .options = linear_phase_05_options,
     .rules = time_domain_rules,
     .usage = time_domain_usage,
     .design = time_domain_from_args},
    {.title = "gaussian-6db",
     .keys = {"gaussian6", "gaussian6db", "gaussianto6db", "transitionalgaussian6", "transitionalgaussian6db",
              "transitionalgaussianto6db", "gauss6"},
     .fclass = Gaussian6,
     .types = time_domain_types,
     .type_list = time_domain_type_list,
     .options = gaussian_6_options,
     .rules = time_domain_rules,
     .usage = time_domain_usage,
     .design = time_domain_from_args},
    {.title = "gaussian-12db",
     .keys = {"gaussian12", "gaussian12db", "gaussianto12db", "transitionalgaussian12",
              "transitionalgaussian12db", "transitionalgaussianto12db", "gauss12"},
     .fclass = Gaussian12,
     .types = time_domain_types,
     .type_list = time_domain_type_list,
     .options = gaussian_12_options,
     .rules = time_domain_rules,
     .usage = time_domain_usage,
     .design = time_domain_from_args},
    {.title = "elliptic",
     .keys = {"elliptic", "elliptical", "ellip", "cauer"},
     .fclass = Elliptic,
     .types = type_bit(LowPass) | type_bit(HighPass),
     .type_needed = false,
     .type_list = "lowpass or highpass (the edges decide)",
     .options = elliptic_options,
     .rules = elliptic_rules,
     .usage = " [lowpass|highpass] --pass MHz --stop MHz\n"
              "       (--zeros N | --attenuation dB --ripple dB) [--rejection dB] --z OHMS [outputs]\n"
              "A low-pass when the stop-band edge is above the pass-band edge, else a high-pass.\n",
     .design = elliptic_from_args,
     .type_from_design = true,
     .refusal_line = elliptic_refusal,
     .note = elliptic_note},
};

} // namespace

std::span<const DesignClass> design_classes()
{
    return classes;
}

const DesignClass* design_class_titled(const std::string& title)
{
    for (const DesignClass& c : classes)
        if (title == c.title)
            return &c;
    return nullptr;
}

} // namespace tvx
