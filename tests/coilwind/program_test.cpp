// ctest-labels: pty e2e
// The built coilwind program, run with its answers piped in and, for the
// screen clearing, on a pseudo-terminal.
#include "support/pty_child.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* gauge_prompt = "   What is the wire gage?  ";
constexpr const char* inductance_prompt = "Now enter the desired inductance in microhenries: ";
constexpr const char* diameter_prompt = "What is the inside diameter of the coil? (mills) ";
constexpr const char* another_prompt = "Do you want another? (Y to continue) \n";
constexpr const char* intro_first_line = "  This program calculates the number of turns for an air-\n";
const std::string intro = std::string(intro_first_line) +
                          "wound inductor of solenoidal form.\n"
                          "  It is assumed to be free of ground influences.\n"
                          "\n\n\n"
                          "   AWG wire gage in the range of 8 to 40 (EVEN numbers ONLY)\n"
                          "is taken as input, and coil dimensions calculated.\n"
                          "\n\n";

// More output than any dialogue here writes: a loop that never ends.
constexpr std::size_t output_limit = 1 << 20;
constexpr int timeout_ms = 20000;

struct ProgramRun {
    std::string output;
    int exit_status = -1; // -1 unless the program exited normally
    bool cut_off = false; // killed for endless output or for hanging
};

// Reads fd until end of file (or EIO, which a pseudo-terminal gives once the
// program is gone), killing pid when it writes too much or takes too long.
void collect_output(int fd, pid_t pid, ProgramRun& run)
{
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, timeout_ms);
        if (ready <= 0) {
            run.cut_off = true;
            break;
        }
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        run.output.append(buf, static_cast<std::size_t>(got));
        if (run.output.size() > output_limit) {
            run.cut_off = true;
            break;
        }
    }
    if (run.cut_off) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        run.exit_status = WEXITSTATUS(status);
    }
}

void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return; // the program ended without reading it all
        }
        done += static_cast<std::size_t>(n);
    }
}

ProgramRun run_piped(const std::string& input)
{
    signal(SIGPIPE, SIG_IGN);
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(to_child[0], STDIN_FILENO);
        dup2(from_child[1], STDOUT_FILENO);
        close(to_child[0]);
        close(to_child[1]);
        close(from_child[0]);
        close(from_child[1]);
        execl(COILWIND_BIN, COILWIND_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    write_all(to_child[1], input);
    close(to_child[1]);
    ProgramRun run;
    collect_output(from_child[0], pid, run);
    close(from_child[0]);
    return run;
}

// Runs the program on a pseudo-terminal with TERM set to term.
ProgramRun run_on_terminal(const char* term, const std::string& input)
{
    const PtyChild child = fork_on_pty();
    const pid_t pid = child.pid;
    const int master = child.master;
    if (pid < 0)
        return {};
    if (pid == 0) {
        setenv("TERM", term, 1);
        execl(COILWIND_BIN, COILWIND_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    write_all(master, input);
    ProgramRun run;
    collect_output(master, pid, run);
    close(master);
    return run;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Digits, a point and two decimals: what a turns line must show.
bool is_plain_fixed_2(const std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == 0 || point == std::string::npos || text.size() != point + 3) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return true;
}

// Every turns line must hold a plain fixed-point number: never nan or inf.
void expect_clean_output(const ProgramRun& run)
{
    EXPECT_FALSE(run.cut_off) << "endless output or hang";
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "escape code in a pipe";
    const std::string label = "The number of turns required is ";
    for (std::size_t at = run.output.find(label); at != std::string::npos;
         at = run.output.find(label, at + 1)) {
        const std::size_t start = at + label.size();
        const std::string value = run.output.substr(start, run.output.find('\n', start) - start);
        EXPECT_TRUE(is_plain_fixed_2(value)) << label << value;
    }
}

struct DialogueCase {
    const char* name;
    std::string input;
    std::vector<std::string> present; // in this order
    std::vector<std::string> absent;
};

void check_dialogue(const DialogueCase& c)
{
    SCOPED_TRACE(c.name);
    const ProgramRun run = run_piped(c.input);
    expect_clean_output(run);
    std::size_t from = 0;
    for (const std::string& part : c.present) {
        const std::size_t at = run.output.find(part, from);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order: \"" << part << "\"\nin:\n"
                                         << run.output.substr(0, 4000);
        if (at != std::string::npos) {
            from = at + part.size();
        }
    }
    for (const std::string& part : c.absent) {
        EXPECT_EQ(run.output.find(part), std::string::npos) << "unexpected: \"" << part << "\"";
    }
}

std::string turns(const char* value)
{
    return std::string("\n\n\nThe number of turns required is ") + value + "\n\n" + another_prompt;
}

std::string gauge_refused(const char* messages)
{
    return std::string(gauge_prompt) + messages + gauge_prompt;
}

TEST(coilwind_program, WholeTranscriptOfOneCalculation)
{
    const ProgramRun run = run_piped("20\n1\n500\nn\n");
    expect_clean_output(run);
    const std::string expected =
        intro + gauge_prompt + "\n" + inductance_prompt + diameter_prompt + turns("9.46");
    EXPECT_EQ(run.output, expected);
}

TEST(coilwind_program, TurnsAndGaugeMessages)
{
    const DialogueCase cases[] = {
        {"gauge 20, 1 uH, 500 mils", "20\n1\n500\nn\n", {turns("9.46")}, {}},
        {"gauge 8, 0.1 uH, 250 mils", "8\n0.1\n250\nn\n", {turns("9.80")}, {}},
        {"gauge 40, 10 uH, 100 mils", "40\n10\n100\nn\n", {turns("139.60")}, {}},
        {"gauge 16, 0.5 uH, 1000 mils", "16\n0.5\n1000\nn\n", {turns("3.71")}, {}},
        {"gauge 7: odd and out of range",
         "7\n20\n1\n500\nn\n",
         {gauge_refused("EVEN gages only!\n8 to 40 ga only\n"), turns("9.46")},
         {}},
        {"gauge 42: out of range only",
         "42\n20\n1\n500\nn\n",
         {gauge_refused("8 to 40 ga only\n"), turns("9.46")},
         {"EVEN gages only!"}},
        {"gauge 9: odd only",
         "9\n20\n1\n500\nn\n",
         {gauge_refused("EVEN gages only!\n"), turns("9.46")},
         {"8 to 40 ga only"}},
        {"gauge 6 and -3, then 8",
         "6\n-3\n8\n0.1\n250\nn\n",
         {gauge_refused("8 to 40 ga only\n"), "EVEN gages only!\n8 to 40 ga only\n", turns("9.80")},
         {}},
    };
    for (const DialogueCase& c : cases) {
        check_dialogue(c);
    }
}

TEST(coilwind_program, RefusedAnswersAreAskedAgain)
{
    const std::string ind = inductance_prompt;
    const std::string dia = diameter_prompt;
    const DialogueCase cases[] = {
        {"gauge not a number",
         "abc\n20\n1\n500\nn\n",
         {gauge_refused("Please enter a number.\n"), turns("9.46")},
         {}},
        {"gauge empty line",
         "\n20\n1\n500\nn\n",
         {gauge_refused("Please enter a number.\n"), turns("9.46")},
         {}},
        {"gauge not whole",
         "20.5\n20\n1\n500\nn\n",
         {gauge_refused("Please enter a whole number.\n"), turns("9.46")},
         {}},
        {"inductance not a number",
         "20\nx\n1\n500\nn\n",
         {ind + "Please enter a number.\n" + ind, turns("9.46")},
         {}},
        {"inductance nan",
         "20\nnan\n1\n500\nn\n",
         {ind + "Please enter a number.\n" + ind, turns("9.46")},
         {}},
        {"inductance negative",
         "20\n-1\n1\n500\nn\n",
         {ind + "The inductance must not be negative.\n" + ind, turns("9.46")},
         {}},
        {"diameter 0",
         "20\n1\n0\n500\nn\n",
         {dia + "The diameter must be greater than 0.\n" + dia, turns("9.46")},
         {}},
        {"diameter negative",
         "20\n1\n-500\n500\nn\n",
         {dia + "The diameter must be greater than 0.\n" + dia, turns("9.46")},
         {}},
        {"diameter inf", "20\n1\ninf\n500\nn\n", {dia + "Please enter a number.\n" + dia, turns("9.46")}, {}},
        {"no finite turns: both asked again",
         "20\n1e200\n500\n1\n500\nn\n",
         {dia + "These values give no number of turns; please enter them again.\n\n" + ind + dia,
          turns("9.46")},
         {}},
        {"rest of the line discarded", "  20 gauge\n1 uH\n500 mils\nn\n", {turns("9.46")}, {"Please enter"}},
        {"zero inductance", "20\n0\n500\nn\n", {turns("0.00")}, {}},
    };
    for (const DialogueCase& c : cases) {
        check_dialogue(c);
    }
}

TEST(coilwind_program, AnotherCalculationOnlyAfterY)
{
    const struct {
        const char* answer;
        std::size_t calculations;
    } cases[] = {
        {"y", 2}, {"Y", 2}, {"yes please", 2}, {"n", 1}, {"", 1}, {"x", 1}, {" y", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
        const ProgramRun run = run_piped(std::string("20\n1\n500\n") + c.answer + "\n8\n0.1\n250\nn\n");
        expect_clean_output(run);
        EXPECT_EQ(count_of(run.output, intro_first_line), c.calculations);
        EXPECT_EQ(count_of(run.output, turns("9.46")), 1u);
        EXPECT_EQ(count_of(run.output, turns("9.80")), c.calculations - 1);
    }
}

// The end of input at any question ends the program quietly with status 0.
TEST(coilwind_program, EndOfInputEndsAtEveryQuestion)
{
    const std::string ind = inductance_prompt;
    const std::string dia = diameter_prompt;
    const struct {
        const char* input;
        std::string ending;
    } cases[] = {
        {"", std::string(gauge_prompt) + "\n"},
        {"20\n", ind + "\n"},
        {"20\n1\n", dia + "\n"},
        {"20\n1\n500\n", turns("9.46")},
        {"20\n1\n500", turns("9.46")}, // a last line without its line end still counts
        {"abc\n", std::string("Please enter a number.\n") + gauge_prompt + "\n"},
        {"20\n-1\n", "The inductance must not be negative.\n" + ind + "\n"},
        {"20\n1\n0\n", "The diameter must be greater than 0.\n" + dia + "\n"},
        {"20\n1\n500\ny\n", turns("9.46") + intro + gauge_prompt + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("input \"") + c.input + "\"");
        const ProgramRun run = run_piped(c.input);
        expect_clean_output(run);
        EXPECT_TRUE(run.output.ends_with(c.ending)) << run.output.substr(0, 4000);
    }
}

// On a terminal each calculation starts on a cleared screen, using the
// terminal's own sequence; a terminal type without one, or an unknown type,
// gets no escape codes but the same dialogue.
TEST(coilwind_program, ClearsTheScreenOnlyOnATerminalThatCan)
{
    const struct {
        const char* term;
        bool clears;
    } cases[] = {{"xterm", true}, {"dumb", false}, {"no-such-terminal-type", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const ProgramRun run = run_on_terminal(c.term, "20\n1\n500\ny\n8\n0.1\n250\nn\n");
        EXPECT_FALSE(run.cut_off);
        EXPECT_EQ(run.exit_status, 0);
        const std::string& out = run.output;
        EXPECT_NE(out.find("The number of turns required is 9.46"), std::string::npos) << out.substr(0, 4000);
        EXPECT_NE(out.find("The number of turns required is 9.80"), std::string::npos) << out.substr(0, 4000);
        if (c.clears) {
            const std::string clear = "\x1b[H\x1b[2J";
            EXPECT_EQ(count_of(out, clear), 2u);
            EXPECT_LT(out.find(clear), out.find("  This program calculates"));
        } else {
            EXPECT_EQ(out.find('\x1b'), std::string::npos);
        }
    }
}

} // namespace
