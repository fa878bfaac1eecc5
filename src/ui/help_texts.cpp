// Help topic texts.  Every line fits the 75-column help window (at most 74
// characters) and every page keeps to 21 lines, so the window, which writes
// a line end after each line, never scrolls the title line away.
#include "ui/help_texts.h"

#include <initializer_list>
#include <span>

namespace tvx {

namespace {

using Lines = std::span<const std::string_view>;

constexpr std::string_view supermenu_lines[] = {
    "             Welcome to TroVex -- The Filter Designer's System",
    "",
    "   Screens like this one offer you a few choices, with one of them",
    "highlighted in a contrasting colour.  Move the highlight with the cursor",
    "arrow keys and take the choice with ENTER or RETURN.",
    " ",
    "   At this screen you choose the task you want to do:",
    "   (1) design a filter;",
    "   (2) transform an existing design file (a .ckt format file is required);",
    "   (3) determine the complexity a filter needs to meet some requirements.",
    " ",
    "   You don't need option 3 for Butterworth or Chebychev designs: their",
    "complexity can be calculated while you design them.  Option 3 is for",
    "quick estimates of complexity, for cost or size.",
    " ",
    "   Option 2 needs the filter in a Touchstone(r) .ckt file, from TroVex or",
    "any other source.",
    "",
};

constexpr std::string_view mainmenu_lines[] = {
    "                    TroVex Filter Design Routines",
    "",
    "   This menu is where you choose the kind of filter you want to design.",
    " ",
    "   Chebychev or Butterworth ladder filters can be designed with up to 15",
    "poles, in low-pass (LP), high-pass (HP), band-reject (BR) and two kinds",
    "of band-pass form.",
    " ",
    "   Elliptic filters can be designed in LP or HP form.",
    " ",
    "   For better time-domain performance you can choose Bessel filters,",
    "linear phase filters within 0.05 or 0.5 degree, and transitional",
    "Gaussian filters to -6 or -12 dB.  These are available only up to 10",
    "poles, and some of them also have a lower limit on poles, which their",
    "screen states.",
    "",
};

// The response-type screens share their opening paragraphs; the time-domain
// one follows them with a note of its own.
constexpr std::string_view response_type_lines[] = {
    "   This screen is where you choose the type of transfer function you ",
    "want TVX to synthesize.",
    " ",
    "   As in the previous screen, choose the type with the arrow keys (use",
    "the left and right arrows, not and up down) and then hit Enter or Return.",
    " ",
};

constexpr std::string_view filter_type_title_lines[] = {
    "     ",
    "",
};

constexpr std::string_view bessmenu_title_lines[] = {
    "       Time Domain Filter Transfer Characteristics ",
    "",
};

constexpr std::string_view bessmenu_note_lines[] = {
    "   Time-domain filters do not transform readily to narrow band-pass or",
    "band-reject filters.  In the first case the narrow response leads to",
    "excessive phase error or group delay.  In the second, phase distortion",
    "in the rejected band rarely matters; if it does, you are likely",
    "designing a diplexer (two filters joined at one end).",
    "",
};

constexpr std::string_view getparams_page1_lines[] = {
    "",
    "   This is where you enter the requirements for your filter.  The first",
    "blank is labelled Cutoff Frequency for low-pass and high-pass designs,",
    "and Center Frequency for band-pass and band-reject ones.  Band filters",
    "get a second prompt, Bandwidth, under it: the pass-band width for the",
    "BPF, the rejection width for the BR filter.",
    " ",
    "   The number of poles can be up to 15; larger designs are unusual.",
    "Enter zero to call the routine that computes the number required.",
    " ",
    "   The ripple is asked next.  Zero designs a Butterworth filter; any",
    "decimal value up to 3 designs a Chebychev, which then asks at a",
    "separate prompt whether the bandwidth you give is the 3 dB or the",
    "ripple bandwidth.",
    " ",
    "   Hit C to continue ",
};

constexpr std::string_view getparams_page2_lines[] = {
    "",
    "   Zsource is the impedance driving the filter.  With an odd number of",
    "poles you are also asked for the load impedance.",
    " ",
    "   Unequal impedances are matched for odd orders by breaking the filter",
    "at its mid-point and scaling the component values.  This works best",
    "for in/out impedance ratios of 10 or less.",
    " ",
    "   Designs for an open-circuit load or source need other techniques,",
    "which are not implemented.",
    "",
};

// The last line is written without a line end.
constexpr std::string_view getbesparams_lines[] = {
    "",
    "   This is where you enter the requirements for your filter, in several",
    "highlighted blanks.  The first is labelled Cutoff Frequency for low-pass",
    "and high-pass designs, and Center Frequency for band-pass ones, which",
    "then get a second prompt, Bandwidth, for the pass-band width.  The",
    "cutoff frequency and the bandwidth are -3 dB values.",
    " ",
    "   The screen resembles the Butterworth/Chebychev one, but you don't",
    "enter a ripple: amplitude ripple is zero in these filters, and the",
    "time-domain ripple is defined by the class you chose.",
    " ",
    "   The chosen class is shown at the top, with any information",
    "particular to it.",
    " ",
    "   Z defines equal source and load impedance.",
};

constexpr std::string_view nbpfil_lines[] = {
    "                   Narrow Bandpass Filters ",
    "",
    "   This routine synthesizes top-C-coupled parallel-resonator filters for",
    "narrow-band (Q > 10) use: parallel LC circuits, all built with the same",
    "inductor, coupled to each other by capacitors from their hot (top)",
    "ends.  The filter can be matched to a lower impedance with a capacitor",
    "in series with the input resonator.",
    " ",
    "   You reach it through the NarrowBP type, after the center frequency,",
    "bandwidth and other parameters.  It asks for the resonator inductor and",
    "shows tables of the capacitors; if you print them, they are appended to",
    "the file trovex.prn in the current directory.  Coupling capacitors are",
    "labelled like C(1,2) (coupling resonators 1 and 2), resonators C1, C2",
    "and so on.",
    " ",
    "   Then the filter impedance is shown and you are asked whether to match",
    "to a lower impedance.  Any key matches both ends to the source",
    "impedance you entered before; 'D' (either case) matches to a different",
    "value, and you are then asked for both terminations.  The matching",
    "capacitors and the changes to the end resonators are calculated.",
};

constexpr std::string_view ideal_loss_lines[] = {
    "                BP Filter Loss Calculation ",
    "",
    "   This routine calculates the loss of a band-pass filter from the",
    "resonator Q, typically the inductor Q of an LC filter.  The results",
    "agree fairly well with commercial design programs.",
    " ",
    "   In some filters the lowest Q is that of a tuning varactor; that is",
    "then the value to enter.",
    " ",
    "   Entering zero uses 500, a high value for simple coils, but not an",
    "absurd one for other resonators.",
    "",
    "",
    "",
};

constexpr std::string_view ellipfil_lines[] = {
    "                           Elliptic LP/HP Synthesis ",
    "",
    "   This section calculates elliptic (Cauer) low-pass and high-pass",
    "filters.  Band-pass and band-reject transfer functions are not",
    "available, so the common requirement screens are not used and you do",
    "all the input here.",
    " ",
    "   You are asked first for the pass-band and stop-band edges, which",
    "decide between LP and HP: a pass band above the stop band means a",
    "high-pass filter.  Then you are asked whether you want an ESTIMATION",
    "of order (the file TVX.DOC tells more).  Without the estimate you are",
    "asked for the number of transmission zeroes.  In either case you then",
    "give the allowable pass-band ripple.",
    " ",
    "   Enter each value with return.",
    "",
};

constexpr std::string_view openfile_lines[] = {
    "",
    "   This routine will open a file for output of a .CKT style description",
    "of the filter you just designed.   Enter the filename you want to use. ",
    "If no path is given, the file will be saved in the current directory.  If",
    "you want to put it in another directory, enter any valid DOS filename and",
    "path.  If the file already exists, you will be warned and asked if you",
    "want to overwrite it.  You may do so.  If you don't enter a file name,",
    "the default filename (trovex.ckt) will be used. ",
    "",
    "",
};

constexpr std::string_view calcorder_lines[] = {
    "",
    "   This routine will calculate the number of poles required to meet the ",
    "rejection requirements you give it.  The algorithms will calculate order",
    "for Butterworth or Chebychev filters.  As elsewhere in the program, enter",
    "the ripple you want and whether or not the bandwidth you state is ripple",
    "or 3 dB.  ",
    " ",
    "   You will be prompted with a series of questions.  Enter your answer",
    "and hit return to get the next prompt. ",
    "",
    "",
};

constexpr std::string_view calcorderellip_lines[] = {
    "",
    "   This routine estimates the number of zeros needed for the rejection",
    "requirements you give.  The answer is right for many filters, but it is",
    "often too small, and must then be increased by one or sometimes two",
    "zeroes.  The estimate breaks down when the pass band and stop band are",
    "very close and the rejection requirements very stiff.",
    " ",
    "   The number is too small when the elliptic design module reports a",
    "designed ripple greater than the ripple you want.",
    " ",
    "   Enter each answer with return.",
    "",
};

// The converters' texts open alike; the two dual converters differ only in
// the kind of ladder and in how the output format is named.
constexpr std::string_view converter_opening_lines[] = {
    " ",
    "   This module converts a TroVex-generated (or compatible) Touchstone(r)",
};

constexpr std::string_view ts2ard_intro_lines[] = {
    "*.ckt file to an ARRL Radio Designer(r) compatible file.  Not every",
    "*.ckt file can be converted: Touchstone has models without an",
    "equivalent in ARD, microstrip line models being the notable example.",
};

constexpr std::string_view lpdual_intro_lines[] = {
    "low-pass *.ckt file to its dual form, written in ARRL Radio Designer(r)",
};

constexpr std::string_view hpdual_intro_lines[] = {
    "high-pass *.ckt file to its dual form, written in ARRL Radio Designer",
};

constexpr std::string_view dual_form_lines[] = {
    "compatible format.  The dual form is an alternate network with the same",
    "transfer function; it is sometimes helpful, especially in diplexer",
    "design.",
};

// The file-name dialogue is the same in all three converters.
constexpr std::string_view converter_file_lines[] = {
    " ",
    "   You give the name of the file to convert and the name of the output.",
    "An empty input name means the default that TroVex writes, 'trovex.ckt'.",
    "If that is not present, you are asked for a valid name until you give",
    "one or type 'quit' (all capitals or all lower case).",
    " ",
    "   An empty output name means 'ntrovex.ckt', which keeps the input file",
    "for future use.  Typing 'quit' at either prompt aborts and returns you",
    "to the main menu.",
    "",
};

std::vector<std::string_view> join_lines(std::initializer_list<Lines> parts)
{
    std::vector<std::string_view> out;
    for (Lines part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

struct TopicEntry {
    std::string_view key;
    HelpTopic topic;
};

HelpTopic one_page(std::initializer_list<Lines> parts)
{
    HelpTopic t;
    t.page1 = join_lines(parts);
    return t;
}

std::vector<TopicEntry> build_topics()
{
    HelpTopic getparams;
    getparams.page1 = join_lines({getparams_page1_lines});
    getparams.page2 = join_lines({getparams_page2_lines});

    HelpTopic getbesparams = one_page({getbesparams_lines});
    getbesparams.last_line_without_end = true;

    return {
        {"supermenu", one_page({supermenu_lines})},
        {"mainmenu", one_page({mainmenu_lines})},
        {"filter_type", one_page({filter_type_title_lines, response_type_lines})},
        {"bessmenu", one_page({bessmenu_title_lines, response_type_lines, bessmenu_note_lines})},
        {"getparams", getparams},
        {"getbesparams", getbesparams},
        {"nbpfil", one_page({nbpfil_lines})},
        {"ideal_loss", one_page({ideal_loss_lines})},
        {"ellipfil", one_page({ellipfil_lines})},
        {"openfile", one_page({openfile_lines})},
        {"calcorder", one_page({calcorder_lines})},
        {"calcorderellip", one_page({calcorderellip_lines})},
        {"ts2ard", one_page({converter_opening_lines, ts2ard_intro_lines, converter_file_lines})},
        {"lpdual",
         one_page({converter_opening_lines, lpdual_intro_lines, dual_form_lines, converter_file_lines})},
        {"hpdual",
         one_page({converter_opening_lines, hpdual_intro_lines, dual_form_lines, converter_file_lines})},
    };
}

} // namespace

const HelpTopic* find_help_topic(std::string_view key)
{
    static const std::vector<TopicEntry> topics = build_topics();
    for (const TopicEntry& entry : topics) {
        if (entry.key == key) {
            return &entry.topic;
        }
    }
    return nullptr;
}

} // namespace tvx
