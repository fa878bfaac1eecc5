// The program shell parses arguments and writes outputs; the rules of the
// filter classes live in the classes' folders.  No file of src/shell names
// a class's rule routine or decides an odd order itself.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The rule routines of the classes: what the design functions decide.
const char* const rule_routines[] = {
    "asks_ripple_edge",
    "asks_edge",
    "order_asks_edge",
    "takes_load",
    "required_order",
    "order_for_attenuation",
    "order_limit_exceeded",
    "frequency_ratio",
    "matching_usable",
    "matchable",
    "narrow_band_finite",
    "narrow_band_match",
    "narrow_band_design",
    "design_narrow_band",
    "midband_loss",
    "bp_insertion_loss",
    "exact_elliptic_order",
    "elliptic_order_estimate",
    "suggested_zeros",
    "elliptic_synthesis",
    "rejection_from_estimate",
    "compute_ladder",
    "compute_time_domain",
    "choose_prototype",
    "butterworth_proto",
    "chebychev_proto",
    "time_domain_proto",
    "unequal_termination_scaling",
    "ladder_writable",
    "entered_mhz",
    "ladder_freq_hz",
    "describe_ladder",
    "describe_narrow_band",
    "elliptic_ladder",
    "scale_ladder",
};

// Whether name stands in text as a word of its own.
bool names(const std::string& text, const std::string& name)
{
    auto word_char = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_'; };
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool before = at > 0 && word_char(text[at - 1]);
        const bool after = at + name.size() < text.size() && word_char(text[at + name.size()]);
        if (!before && !after)
            return true;
    }
    return false;
}

std::string text_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ShellRules, NoFileOfTheShellHoldsAClassRule)
{
    const fs::path shell = fs::path(FIXTURE_DIR) / ".." / ".." / "src" / "shell";
    ASSERT_TRUE(fs::is_directory(shell)) << shell;
    // An odd order decided by hand: a remainder of 2 or a lowest bit.
    const std::regex odd_by_hand(R"(%\s*2\b|&\s*1\b)");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(shell)) {
        const std::string text = text_of(entry.path());
        ++files;
        for (const char* name : rule_routines)
            EXPECT_FALSE(names(text, name)) << entry.path().filename() << " names " << name;
        EXPECT_FALSE(std::regex_search(text, odd_by_hand))
            << entry.path().filename() << " decides an odd order";
    }
    EXPECT_GT(files, 0);
}

// The check itself finds a rule routine where one is named.
TEST(ShellRules, TheWordsAreFound)
{
    EXPECT_TRUE(names("x = required_order(a);", "required_order"));
    EXPECT_FALSE(names("x = not_required_order_text;", "required_order"));
    const std::regex odd_by_hand(R"(%\s*2\b|&\s*1\b)");
    EXPECT_TRUE(std::regex_search(std::string("if (poles % 2 != 0)"), odd_by_hand));
}
