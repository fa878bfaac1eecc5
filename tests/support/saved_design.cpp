/*
 * Plays key scripts against a program in a pseudo-terminal and returns the file it leaves behind.
 * The script builders turn a set of requirements into steps, each pairing a text to wait for with
 * the keys to type. save_design, print_design and convert_netlist add the steps that produce the
 * file and end the program, then pass the list to run_for_file. That function runs everything in a
 * temporary directory and stops at the first error, whose text it returns with the last screen.
 * The steps must follow the program's questions exactly, so the builders repeat the conditions on
 * which a question appears.
 */
#include "support/saved_design.h"
#include "support/file_bytes.h"

#include "support/vt_session.h"

#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

namespace vt {

namespace {

// Limits each single wait, in milliseconds, not the whole script.
constexpr int wait_ms = 10000;

// Normal-form cursor keys in keys turned into the application form when the
// program switched the keypad on.
std::string for_keypad(VtSession& s, std::string keys)
{
    if (!vt_app_cursor_keys(s))
        return keys;
    for (std::size_t at = keys.find("\x1b["); at != std::string::npos; at = keys.find("\x1b[", at + 1)) {
        // ESC [ A to ESC [ D become ESC O A to ESC O D. Other sequences that begin with ESC [ pass
        // through unchanged.
        if (at + 2 < keys.size() && keys[at + 2] >= 'A' && keys[at + 2] <= 'D')
            keys[at + 1] = 'O';
    }
    return keys;
}

// The classic locale keeps the decimal sign a point and adds no digit grouping, whatever the
// global locale is. Ten significant digits are kept without trailing zeros: 50 gives "50" and
// 14.25 gives "14.25".
std::string number(double v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(10);
    out << v;
    return out.str();
}

// Applies when the number of poles is typed. The order calculation asks its own ripple question
// for any value above 0, so a ripple of 0.0005 is asked about there but not here.
bool has_ripple_question(const LadderKeys& k)
{
    return k.ripple_db > 0.001;
}

} // namespace

SavedDesign run_for_file(const std::string& program,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         const std::vector<KeyStep>& script, const std::string& result)
{
    SavedDesign out;
    const std::string dir = vt_make_temp_dir();
    if (dir.empty()) {
        out.error = "no temporary directory";
        return out;
    }
    for (const auto& [name, bytes] : files) {
        std::ofstream f(dir + "/" + name, std::ios::binary);
        f << bytes;
        if (!f)
            out.error = "could not write " + name;
    }
    {
        // The inner scope ends the session object before the directory it worked in is removed.
        VtSession s;
        if (out.error.empty() && (!vt_start(s, program, {}, 80, 25, dir) || !pass_title_screen(s))) {
            out.error = s.error;
        }
        for (std::size_t i = 0; i < script.size() && out.error.empty(); ++i) {
            const KeyStep& st = script[i];
            const std::string step = "step " + std::to_string(i + 1) + ": ";
            if (!st.wait_for.empty() && !vt_wait_for_text(s, st.wait_for, wait_ms)) {
                out.error = step + "\"" + st.wait_for + "\" never appeared";
                break;
            }
            // The screen is taken before this step's keys go out, so it shows the question still
            // unanswered.
            if (st.keep_screen) {
                if (!vt_wait_quiet(s, 100, wait_ms)) {
                    out.error = step + "the screen never stopped changing";
                    break;
                }
                out.screens.push_back(vt_screen_text(s));
            }
            // Converted at the moment of sending and not when the script is built, because the
            // program may switch the keypad mode between steps.
            if (!vt_send(s, for_keypad(s, st.keys)))
                out.error = step + "could not type the keys";
        }
        int status = -1;
        if (out.error.empty()) {
            if (!vt_wait_exit(s, wait_ms, status))
                out.error = "the program did not end after the exit question";
            else if (status != 0)
                out.error = "the program ended with status " + std::to_string(status);
        }
        // Taken after failures as well, since the error message below quotes it.
        out.screen = vt_screen_text(s);
    }
    if (out.error.empty()) {
        out.netlist = read_bytes(dir + "/" + result);
        // read_bytes gives an empty string for a file that cannot be opened too, so one test
        // covers both cases.
        if (out.netlist.empty())
            out.error = result + " is missing or empty";
    }
    if (!out.error.empty())
        out.error += "; the screen:\n" + out.screen;
    vt_remove_temp_dir(dir);
    return out;
}

SavedDesign save_design(const std::string& program, const std::vector<KeyStep>& script,
                        const std::vector<KeyStep>& after_save)
{
    std::vector<KeyStep> steps = script;
    // From here on the steps are the same for any design: choose the file, accept the default
    // name, answer what after_save foresees, and decline to continue. Accepting the default is
    // what makes trovex.ckt the result to read.
    steps.push_back({"(S)ave to file (P)rint or (C)ont?", "S"});
    steps.push_back({" <CR> for default", "\r"});
    steps.insert(steps.end(), after_save.begin(), after_save.end());
    steps.push_back({"Do you want to continue? (Y/any key)", "n"});
    return run_for_file(program, {}, steps, "trovex.ckt");
}

SavedDesign print_design(const std::string& program, const std::vector<KeyStep>& script,
                         const std::vector<KeyStep>& after_print)
{
    std::vector<KeyStep> steps = script;
    steps.push_back({"(S)ave to file (P)rint or (C)ont?", "P"});
    steps.insert(steps.end(), after_print.begin(), after_print.end());
    steps.push_back({"Do you want to continue? (Y/any key)", "n"});
    return run_for_file(program, {}, steps, "trovex.prn");
}

SavedDesign convert_netlist(const std::string& program, const std::string& netlist, int task, double z)
{
    // The cursor starts on task 1, so task 3 needs two steps down.
    std::string downs;
    for (int i = 1; i < task; ++i)
        downs += vt_key_down;
    std::vector<KeyStep> steps = {
        {"Filter Design", downs + "\r"},
        {"Enter the name of the file to convert? ", "\r"},
        {"What shall I call the modified file?", "\r"},
    };
    // Task 2 has no impedance question, and z goes unused there.
    if (task != 2)
        steps.push_back({"What is the impedance of the filter input?", number(z) + "\r"});
    steps.push_back({"Do you want to continue? (Y/any key)", "n"});
    return run_for_file(program, {{"trovex.ckt", netlist}}, steps, "ntrovex.ckt");
}

std::vector<KeyStep> ladder_requirements_script(const LadderKeys& k)
{
    std::string rights;
    for (int i = 0; i < k.type; ++i)
        rights += vt_key_right;
    const bool band = k.type == 2 || k.type == 4;
    std::vector<KeyStep> s = {
        {"Filter Design", "\r"},
        {"Butterworth/Chebychev Ladder Filters", "\r"},
        {"LowPass     HighPass", rights + "\r"},
    };
    const std::string freq_poles = number(k.freq_mhz) + "\r" + std::to_string(k.poles) + "\r";
    // Follows the order the program will end up with, which may differ from the one typed, because
    // it decides about the Zload question at the end.
    int poles = k.poles;
    if (k.poles == 0) {
        s.push_back({"Freq(MHz):", freq_poles});
        if (band)
            s.push_back({"Pass Bandwidth", number(k.bw_mhz) + "\r"});
        s.push_back({"Rejection point", number(k.rejection_mhz) + "\r"});
        s.push_back({"Enter the allowed ripple", number(k.ripple_db) + "\r"});
        if (k.ripple_db > 0)
            s.push_back({"Do you specify ripple BW or 3 dB (R/3)", k.ripple_edge ? "R\r" : "3\r"});
        s.push_back({"Desired attenuation", number(k.attenuation_db) + "\r"});
        poles = k.found_poles;
        // An order found as 4 brings up this question; with increase_order it becomes 5, which is
        // odd, so Zload is asked as well. Without it the order stays 4 and Zload is left out.
        if (poles % 2 == 0) {
            s.push_back({"Should I INCREASE order by 1? (Y/N)", k.increase_order ? "Y\r" : "N\r"});
            if (k.increase_order)
                ++poles;
        }
        // The empty text sends the source impedance without waiting for a prompt. No bandwidth
        // goes with it, since a band type has already entered it above.
        s.push_back({"", number(k.zsrc) + "\r"});
    } else {
        s.push_back({"Freq(MHz):", freq_poles + number(k.ripple_db) + "\r"});
        if (has_ripple_question(k))
            s.push_back({"Do you specify 3 dB or ripple width? (r/3)", k.ripple_edge ? "r\r" : "3\r"});
        // Here the bandwidth, for band types, and the source impedance go out in one string: 1 and
        // 50 give "1\r50\r".
        std::string rest;
        if (band)
            rest += number(k.bw_mhz) + "\r";
        s.push_back({"", rest + number(k.zsrc) + "\r"});
    }
    if (poles % 2 != 0)
        s.push_back({"Zload:", number(k.zload) + "\r"});
    s.push_back({" OK? (y/n)", "y"});
    return s;
}

std::vector<KeyStep> ladder_design_script(const LadderKeys& k)
{
    std::vector<KeyStep> s = ladder_requirements_script(k);
    // Type 4 gets no loss-estimate steps here; narrow_band_design_script adds its own after the
    // inductor and matching questions.
    if (k.type == 2) {
        s.push_back({"What is the unloaded Q?", "0\r"});
        s.push_back({"Press any key to continue..", " "});
    }
    return s;
}

std::vector<KeyStep> narrow_band_design_script(const NarrowKeys& k)
{
    // Works on a copy, so that type 4 holds whatever the caller left in k.ladder.
    LadderKeys lk = k.ladder;
    lk.type = 4;
    std::vector<KeyStep> s = ladder_requirements_script(lk);
    s.push_back({"What is the value for the inductors? (in nH)", number(k.inductor_nh) + "\r"});
    if (k.match == NarrowKeys::none) {
        s.push_back({"Match to a lower rs/rl? (Y/any key)", "n"});
    } else {
        s.push_back({"Match to a lower rs/rl? (Y/any key)", "y"});
        if (k.match == NarrowKeys::to_default) {
            s.push_back({"or hit any key to match to default.", "x"});
        } else {
            // D leads on to the two impedance entries, while the x above stands for any other key
            // and takes the default.
            s.push_back({"or hit any key to match to default.", "D"});
            s.push_back({"Enter new Rs ", number(k.rs) + "\r"});
            s.push_back({"Enter new Rl ", number(k.rl) + "\r"});
        }
    }
    s.push_back({"What is the unloaded Q?", number(k.q) + "\r"});
    s.push_back({"Press any key to continue..", " "});
    return s;
}

std::vector<KeyStep> narrow_band_after_output()
{
    return {{"press any key to continue...", " "}};
}

std::vector<KeyStep> time_domain_design_script(const TimeDomainKeys& k)
{
    std::string downs, rights;
    for (int i = 0; i < k.downs; ++i)
        downs += vt_key_down;
    for (int i = 0; i < k.type; ++i)
        rights += vt_key_right;
    // The answers to consecutive fields are joined into one step. A low-pass with the default
    // values gives "10\r3\r50\r", and a band-pass puts its bandwidth before the impedance:
    // "10\r3\r1\r50\r".
    std::string entries = number(k.freq_mhz) + "\r" + std::to_string(k.poles) + "\r";
    if (k.type == 2)
        entries += number(k.bw_mhz) + "\r";
    entries += number(k.z) + "\r";
    std::vector<KeyStep> s = {
        {"Filter Design", "\r"},
        {"Butterworth/Chebychev Ladder Filters", downs + "\r"},
        {"LowPass     HighPass", rights + "\r"},
        {"Freq(MHz):", entries},
        {" OK? (y/n)", "y"},
    };
    if (k.type == 2) {
        s.push_back({"What is the unloaded Q?", "0\r"});
        s.push_back({"Press any key to continue..", " "});
    }
    return s;
}

std::vector<KeyStep> elliptic_requirements_script(const EllipticKeys& k)
{
    std::vector<KeyStep> s = {
        {" Input passband edge (MHz)", number(k.fp_mhz) + "\r"},
        {" Input stopband edge (MHz)", number(k.fs_mhz) + "\r"},
    };
    if (k.estimate) {
        s.push_back({"Do you want an ESTIMATION of order? (Y/N)", "y\r"});
        s.push_back({" What is required ultimate attenuation (min) in dB? ",
                     number(k.estimate_attenuation_db) + "\r"});
        s.push_back({" How much passband ripple is acceptable? ", number(k.estimate_ripple_db) + "\r"});
        // Lets a test type a number of zeros other than the suggested one. With a suggestion of 3
        // and zeros 4, the script waits for "There are 3 zeroes" and then types 4; a suggestion of
        // 0 expects the same number as zeros.
        const int suggested = k.estimate_suggests != 0 ? k.estimate_suggests : k.zeros;
        s.push_back({" There are " + std::to_string(suggested) + " zeroes, minimum. ", ""});
    } else {
        s.push_back({"Do you want an ESTIMATION of order? (Y/N)", "n\r"});
    }
    s.push_back({" How many transmission zeroes? (1 to 15)", std::to_string(k.zeros) + "\r"});
    // An estimate with a nonzero attenuation has already settled the rejection, so the question is
    // left out and rejection_db goes unused.
    if (!k.estimate || k.estimate_attenuation_db == 0)
        s.push_back({" What is required ultimate rejection (min) in dB", number(k.rejection_db) + "\r"});
    s.push_back({" Enter impedance (Rs=Rl)", number(k.ohms) + "\r", true});
    if (k.zeros >= 4)
        s.push_back({" Press any key to continue...", " ", true});
    // Types nothing: the step waits for the save question and keeps its screen. save_design and
    // print_design then wait for the same text and give the answer. A run keeps two screens up to
    // 3 zeros and three from 4 on.
    s.push_back({"(S)ave to file (P)rint or (C)ont?", "", true});
    return s;
}

std::vector<KeyStep> elliptic_design_script(const EllipticKeys& k)
{
    std::vector<KeyStep> s = {
        {"Filter Design", "\r"},
        {"Elliptic LP/HP Synthesis", std::string(vt_key_down) + "\r"},
    };
    const std::vector<KeyStep> rest = elliptic_requirements_script(k);
    s.insert(s.end(), rest.begin(), rest.end());
    return s;
}

} // namespace vt
