// ctest-labels: e2e
// The man pages as built: groff and man render them without a warning, and
// every command and option the programs' --help texts list is in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "version.h"

namespace {

std::string page_path(const std::string& program)
{
    return std::string(MAN_DIR) + "/" + program + ".1";
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The page's words without roff's escapes: \- is a minus, \& nothing, \fB
// and the like change the font.
std::string page_words(const std::string& source)
{
    std::string text = std::regex_replace(source, std::regex(R"(\\f(\[[A-Z]*\]|\(..|.))"), "");
    text = std::regex_replace(text, std::regex(R"(\\&)"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// Every option a help text names: a word that starts with - or --.
std::set<std::string> options_in(const std::string& help)
{
    std::set<std::string> found;
    const std::regex option(R"((^|[^A-Za-z0-9-])(--?[a-z][a-z0-9-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        found.insert((*it)[2]);
    return found;
}

// The commands the main help lists: "trovex NAME" with a NAME that is a word,
// not an option.
std::vector<std::string> commands_in(const std::string& help)
{
    std::vector<std::string> found;
    const std::regex command(R"(\btrovex ([a-z]+)\b)");
    for (std::sregex_iterator it(help.begin(), help.end(), command), end; it != end; ++it)
        if (std::find(found.begin(), found.end(), (*it)[1]) == found.end())
            found.push_back((*it)[1]);
    return found;
}

// True when text holds word with no letter, digit or - on either side.
bool has_word(const std::string& text, const std::string& word)
{
    const auto part_of_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !part_of_word(text[at - 1]);
        const std::size_t after = at + word.size();
        if (starts && (after == text.size() || !part_of_word(text[after])))
            return true;
    }
    return false;
}

ProgramRun help_of(const std::string& program, const std::vector<std::string>& args)
{
    const ProgramRun r = run_without_terminal(program, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "");
    return r;
}

} // namespace

TEST(ManPages, RenderWithoutWarnings)
{
    for (const char* program : {"trovex", "coilwind"}) {
        SCOPED_TRACE(program);
        const ProgramRun groff = run_without_terminal("groff", {"-man", "-ww", "-z", page_path(program)});
        EXPECT_EQ(groff.status, 0);
        EXPECT_EQ(groff.err, "");
        const ProgramRun man = run_without_terminal("man", {"--warnings", "-l", page_path(program)});
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.err, "");
        EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos);
        EXPECT_NE(man.out.find(std::string("TroVex ") + tvx::version_text), std::string::npos);
    }
}

TEST(ManPages, HoldEveryCommandAndOptionTheHelpLists)
{
    const std::string trovex_page = page_words(read_text(page_path("trovex")));
    ASSERT_NE(trovex_page, "");
    const std::string main_help = help_of(TROVEX_BIN, {"--help"}).out;
    std::vector<std::string> helps = {main_help};
    const std::vector<std::string> commands = commands_in(main_help);
    EXPECT_GE(commands.size(), 2u); // check and spice at least
    for (const std::string& command : commands) {
        EXPECT_TRUE(has_word(trovex_page, "trovex " + command))
            << "trovex " << command << " is not in trovex.1";
        helps.push_back(help_of(TROVEX_BIN, {command, "--help"}).out);
    }
    for (const std::string& help : helps) {
        const std::set<std::string> options = options_in(help);
        EXPECT_FALSE(options.empty()) << help;
        for (const std::string& option : options)
            EXPECT_TRUE(has_word(trovex_page, option)) << option << " is not in trovex.1";
    }

    const std::string coilwind_page = page_words(read_text(page_path("coilwind")));
    const std::set<std::string> options = options_in(help_of(COILWIND_BIN, {"--help"}).out);
    EXPECT_EQ(options, (std::set<std::string>{"--help", "--version", "--toroid", "--nh", "--wire", "--mhz"}));
    for (const std::string& option : options)
        EXPECT_TRUE(has_word(coilwind_page, option)) << option << " is not in coilwind.1";
}

// The statuses the interactive trovex ends with are all in its page's EXIT
// STATUS section.
TEST(ManPages, ListEveryStatusTheInteractiveProgramEndsWith)
{
    const std::string page = page_words(read_text(page_path("trovex")));
    const std::size_t from = page.find(".SH EXIT STATUS");
    const std::size_t to = page.find(".SH", from + 1);
    ASSERT_NE(from, std::string::npos);
    const std::string section = page.substr(from, to - from);
    const struct {
        int status;
        const char* when;
    } statuses[] = {
        {0, "a normal end"},    {2, "no terminal"},         {5, "a file it may not write"},
        {100, "a failed read"}, {101, "a failed write"},    {129, "the terminal gone"},
        {130, "Ctrl-C"},        {160, "the printer spool"},
    };
    for (const auto& s : statuses)
        EXPECT_NE(section.find(".B " + std::to_string(s.status) + "\n"), std::string::npos)
            << s.status << " (" << s.when << ") is not in trovex.1";
}
