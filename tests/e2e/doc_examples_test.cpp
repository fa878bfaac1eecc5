// ctest-labels: spice e2e
// The examples of the README and of the trovex man page, run as a user
// would type them (sh, a UTF-8 locale, the built programs first in PATH,
// ngspice where they call it), in order in a fresh directory: each ends
// with status 0, and every line the text shows as its output is among the
// lines it prints, in the same order.  In the README a command is a "$ "
// line of a code block and its output the lines below it; in the man page
// a command is an .nf block of EXAMPLES and its output the block after
// "It prints, among its lines:".  "..." stands for lines, or within a line
// for text, left out.

#include "support/child_process.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Example {
    std::string command;
    std::vector<std::string> shown; // the output lines the text gives, blank lines left out
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Trailing blanks (ngspice pads its columns) and CR are not shown.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

bool blank(const std::string& s)
{
    return s.find_first_not_of(" \t") == std::string::npos;
}

std::vector<Example> readme_examples(const std::string& text)
{
    std::vector<Example> out;
    bool in_block = false;
    bool in_example = false;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("```", 0) == 0) {
            in_block = !in_block;
            in_example = false;
        } else if (in_block && line.rfind("$ ", 0) == 0) {
            out.push_back({line.substr(2), {}});
            in_example = true;
        } else if (in_example && !blank(line)) {
            out.back().shown.push_back(line);
        }
    }
    return out;
}

// The text of a roff line as man shows it: "\-" a minus, "\e" a backslash,
// "\~" a blank.
std::string unescaped(const std::string& roff)
{
    std::string out;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] == '\\' && i + 1 < roff.size()) {
            const char c = roff[++i];
            out += c == 'e' ? '\\' : c == '~' ? ' ' : c;
        } else {
            out += roff[i];
        }
    }
    return out;
}

std::vector<Example> man_examples(const std::string& text)
{
    std::vector<Example> out;
    bool in_examples = false;
    bool in_block = false;
    bool output_next = false;
    bool output = false;
    std::string block;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind(".SH", 0) == 0) {
            in_examples = line.find("EXAMPLES") != std::string::npos;
            continue;
        }
        if (!in_examples)
            continue;
        if (line == ".nf") {
            in_block = true;
            output = output_next;
            output_next = false;
            block.clear();
        } else if (line == ".fi") {
            in_block = false;
            if (!output)
                out.push_back({block, {}});
        } else if (in_block) {
            const std::string t = unescaped(line);
            if (output && !out.empty())
                out.back().shown.push_back(t);
            else
                block += (block.empty() ? "" : "\n") + t;
        } else if (line == "It prints, among its lines:") {
            output_next = true;
        }
    }
    return out;
}

// Whether an actual line is the shown one, "..." standing for any text.
bool matches(const std::string& actual, const std::string& shown)
{
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dots = shown.find("...", from);
        parts.push_back(shown.substr(from, dots == std::string::npos ? std::string::npos : dots - from));
        if (dots == std::string::npos)
            break;
        from = dots + 3;
    }
    if (parts.size() == 1)
        return actual == shown;
    if (actual.rfind(parts.front(), 0) != 0)
        return false;
    std::size_t at = parts.front().size();
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        at = actual.find(parts[i], at);
        if (at == std::string::npos)
            return false;
        at += parts[i].size();
    }
    return actual.size() >= at + parts.back().size() &&
           actual.compare(actual.size() - parts.back().size(), parts.back().size(), parts.back()) == 0;
}

void run_examples(const std::vector<Example>& examples)
{
    char name[] = "/tmp/trovex-doc-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::string dir = name;
    const std::string bin = std::filesystem::path(TROVEX_BIN).parent_path().string();
    for (const Example& e : examples) {
        SCOPED_TRACE(e.command);
        // The interactive program is the pty tests' work.
        if (e.command == "trovex --no-title")
            continue;
        const ProgramRun r = run_without_terminal(
            "/bin/sh", {"-c", "LANG=C.UTF-8; PATH='" + bin + "':\"$PATH\"; export LANG PATH\n" + e.command},
            dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> actual = lines_of(r.out);
        std::size_t next = 0;
        for (const std::string& shown : e.shown) {
            if (shown == "...")
                continue;
            std::size_t i = next;
            while (i < actual.size() && !matches(actual[i], shown))
                ++i;
            EXPECT_LT(i, actual.size()) << "the text shows\n" << shown << "\nwhich is not in\n" << r.out;
            if (i < actual.size())
                next = i + 1;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(DocExamples, ReadmeCommandsPrintWhatTheReadmeShows)
{
    const std::vector<Example> examples = readme_examples(read_bytes(FIXTURE_DIR "/../../README.md"));
    // The check, table, spice, design, pipeline and coilwind examples at least.
    ASSERT_GE(examples.size(), 10u);
    run_examples(examples);
}

TEST(DocExamples, ManPageCommandsPrintWhatTheManPageShows)
{
    const std::vector<Example> examples = man_examples(read_bytes(MAN_DIR "/trovex.1"));
    ASSERT_GE(examples.size(), 8u);
    int with_output = 0;
    for (const Example& e : examples)
        with_output += e.shown.empty() ? 0 : 1;
    EXPECT_GE(with_output, 3);
    run_examples(examples);
}

} // namespace
