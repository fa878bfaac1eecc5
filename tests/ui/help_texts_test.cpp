/*
 * Checks the stored help texts without drawing them: find_help_topic looks a key up, and the pages
 * it gives are compared with literals, with size limits or with one another. Several tests loop
 * over the shared list kTopics, so a topic missing from it escapes their title, size, ending and
 * printing checks. page1_lines cuts a range out of a first page, which lets paragraphs be compared
 * between topics. Lookups are asserted non-null before use, because a failed ASSERT ends the test
 * at once while a failed EXPECT runs on.
 */
#include "ui/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tvx::find_help_topic;
using tvx::HelpTopic;

// Every screen key that has a text, with the title line it opens with.
struct TitleCase {
    std::string_view key;
    // Compared whole with the first line of page 1, so leading and trailing blanks count.
    std::string_view title;
};

// "newbackgr" is left out on purpose: it has no text, and KeysWithoutTextGiveNothing expects a
// null lookup for it. A new topic needs an entry here to be covered by the loops.
const TitleCase kTopics[] = {
    {"supermenu", "             Welcome to TroVex -- The Filter Designer's System"},
    {"mainmenu", "                    TroVex Filter Design Routines"},
    {"filter_type", "     "},
    {"bessmenu", "       Time Domain Filter Transfer Characteristics "},
    {"getparams", ""},
    {"getbesparams", ""},
    {"nbpfil", "                   Narrow Bandpass Filters "},
    {"ideal_loss", "                BP Filter Loss Calculation "},
    {"ellipfil", "                           Elliptic LP/HP Synthesis "},
    {"openfile", ""},
    {"calcorder", ""},
    {"calcorderellip", ""},
    {"ts2ard", " "},
    {"lpdual", " "},
    {"hpdual", " "},
};

// The help window's interior is 75 x 22 and a line end follows every line:
// 74 characters stay on one row, 21 lines keep the title from scrolling away.
constexpr std::size_t max_line = 74;
// With 21 lines the last line end puts the cursor on row 22, the bottom of the interior. A 22nd
// line end would scroll the window by one row.
constexpr std::size_t max_page_lines = 21;

TEST(HelpTexts, EveryKeyHasItsTitleLine)
{
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        // Calling front() on an empty vector is undefined, so this has to stop the test before the
        // title is compared.
        ASSERT_FALSE(topic->page1.empty());
        EXPECT_EQ(topic->page1.front(), c.title);
    }
}

TEST(HelpTexts, EveryPageFitsTheHelpWindow)
{
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        // Looping over pointers visits both pages without copying the vectors. A topic with no
        // second page passes, since its size is 0 and the inner loop has nothing to do.
        for (const auto* page : {&topic->page1, &topic->page2}) {
            EXPECT_LE(page->size(), max_page_lines);
            for (std::string_view line : *page) {
                // The size is in bytes, which equals columns only while the texts keep to
                // single-byte characters. The quotes in the message make trailing blanks visible.
                EXPECT_LE(line.size(), max_line) << '"' << line << '"';
            }
        }
    }
}

// A topic whose entire first page is spelled out. The views point at string literals, which live
// as long as the program, so nothing here owns text.
struct QuotedCase {
    std::string_view key;
    std::vector<std::string_view> lines;
};

TEST(HelpTexts, QuotedTopicsMatchLineForLine)
{
    const QuotedCase cases[] = {
        {"filter_type",
         {"     ", "", "   This screen is where you choose the type of transfer function you ",
          "want TVX to synthesize.", " ",
          "   As in the previous screen, choose the type with the arrow keys (use",
          "the left and right arrows, not and up down) and then hit Enter or Return.", " "}},
        {"openfile",
         {"", "   This routine will open a file for output of a .CKT style description",
          "of the filter you just designed.   Enter the filename you want to use. ",
          "If no path is given, the file will be saved in the current directory.  If",
          "you want to put it in another directory, enter any valid DOS filename and",
          "path.  If the file already exists, you will be warned and asked if you",
          "want to overwrite it.  You may do so.  If you don't enter a file name,",
          "the default filename (trovex.ckt) will be used. ", "", ""}},
        {"calcorder",
         {"", "   This routine will calculate the number of poles required to meet the ",
          "rejection requirements you give it.  The algorithms will calculate order",
          "for Butterworth or Chebychev filters.  As elsewhere in the program, enter",
          "the ripple you want and whether or not the bandwidth you state is ripple", "or 3 dB.  ", " ",
          "   You will be prompted with a series of questions.  Enter your answer",
          "and hit return to get the next prompt. ", "", ""}},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        // Vector equality needs the same number of lines in the same order, so an added, dropped
        // or swapped line fails as surely as a changed blank.
        EXPECT_EQ(topic->page1, c.lines);
        EXPECT_TRUE(topic->page2.empty());
        EXPECT_FALSE(topic->last_line_without_end);
    }
}

// Lines from..to (1-based) of a topic's first page.
std::vector<std::string_view> page1_lines(std::string_view key, std::size_t from, std::size_t to)
{
    // Both ends are inclusive. An unknown key or a range outside the page gives an empty vector
    // instead of a failure, so callers must rule out an empty result before they index it or use
    // it as the expected value.
    const HelpTopic* topic = find_help_topic(key);
    if (topic == nullptr || to > topic->page1.size() || from < 1 || from > to)
        return {};
    return {topic->page1.begin() + static_cast<std::ptrdiff_t>(from - 1),
            topic->page1.begin() + static_cast<std::ptrdiff_t>(to)};
}

// Paragraphs that several topics share are the same text in each.
TEST(HelpTexts, SharedParagraphsAreTheSame)
{
    // bessmenu: the two paragraphs of filter_type after its own title.
    const std::vector<std::string_view> choose_type = page1_lines("filter_type", 3, 8);
    // Without this check two failed lookups would both be empty and would compare equal below.
    ASSERT_EQ(choose_type.size(), 6u);
    EXPECT_EQ(page1_lines("bessmenu", 3, 8), choose_type);
    EXPECT_EQ(page1_lines("bessmenu", 9, 9),
              std::vector<std::string_view>{
                  "   Time-domain filters do not transform readily to narrow band-pass or"});

    // The converters open alike and end with the same file-name paragraphs.
    const HelpTopic* ts2ard = find_help_topic("ts2ard");
    ASSERT_NE(ts2ard, nullptr);
    const std::vector<std::string_view> opening = page1_lines("ts2ard", 1, 2);
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[1], "   This module converts a TroVex-generated (or compatible) Touchstone(r)");
    const std::size_t n = ts2ard->page1.size();
    ASSERT_EQ(n, 15u);
    const std::vector<std::string_view> file_names = page1_lines("ts2ard", n - 9, n);
    ASSERT_EQ(file_names.size(), 10u);
    EXPECT_EQ(file_names.front(), " ");
    EXPECT_EQ(file_names[1], "   You give the name of the file to convert and the name of the output.");
    for (std::string_view key : {"lpdual", "hpdual"}) {
        SCOPED_TRACE(std::string(key));
        const HelpTopic* dual = find_help_topic(key);
        ASSERT_NE(dual, nullptr);
        const std::size_t m = dual->page1.size();
        ASSERT_EQ(m, 16u);
        EXPECT_EQ(page1_lines(key, 1, 2), opening);
        EXPECT_EQ(page1_lines(key, m - 9, m), file_names);
        EXPECT_EQ(page1_lines(key, 4, 6),
                  (std::vector<std::string_view>{
                      "compatible format.  The dual form is an alternate network with the same",
                      "transfer function; it is sometimes helpful, especially in diplexer", "design."}));
    }
    // Only the registered sign after the output format tells them apart.
    EXPECT_EQ(page1_lines("lpdual", 3, 3),
              std::vector<std::string_view>{
                  "low-pass *.ckt file to its dual form, written in ARRL Radio Designer(r)"});
    EXPECT_EQ(page1_lines("hpdual", 3, 3),
              std::vector<std::string_view>{
                  "high-pass *.ckt file to its dual form, written in ARRL Radio Designer"});
}

TEST(HelpTexts, OnlyGetparamsHasASecondPage)
{
    const HelpTopic* getparams = find_help_topic("getparams");
    ASSERT_NE(getparams, nullptr);
    ASSERT_FALSE(getparams->page1.empty());
    ASSERT_FALSE(getparams->page2.empty());
    // The prompt has to be the last line of page 1, as it tells the user which key leads to page
    // 2.
    EXPECT_EQ(getparams->page1.back(), "   Hit C to continue ");
    EXPECT_EQ(getparams->page2.front(), "");

    for (const TitleCase& c : kTopics) {
        // getparams was checked above and is the one topic allowed a second page.
        if (c.key == "getparams")
            continue;
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        EXPECT_TRUE(topic->page2.empty());
    }
}

TEST(HelpTexts, TopicEndings)
{
    // getbesparams leaves the cursor after its last line; no other topic does.
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        // Compares two booleans, so the flag must be set for getbesparams and clear for each other
        // key in the list.
        EXPECT_EQ(topic->last_line_without_end, c.key == "getbesparams");
    }
    const HelpTopic* getbesparams = find_help_topic("getbesparams");
    ASSERT_NE(getbesparams, nullptr);
    EXPECT_EQ(getbesparams->page1.back(), "   Z defines equal source and load impedance.");

    const HelpTopic* loss = find_help_topic("ideal_loss");
    ASSERT_NE(loss, nullptr);
    const std::vector<std::string_view>& lines = loss->page1;
    // The indices below count back from the end in an unsigned type: with 3 lines, size() - 4
    // would wrap to a huge index. The four checks then pin exactly three empty lines at the end.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[lines.size() - 4], "");
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines[lines.size() - 1], "");
}

// There is no parallel printer: a topic that speaks of printing must say
// that prints go to trovex.prn.
TEST(HelpTexts, PrintingIsExplainedWhereMentioned)
{
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        std::string text;
        for (const auto* page : {&topic->page1, &topic->page2}) {
            for (std::string_view line : *page) {
                // The lines are joined with a blank so that the last word of one does not run into
                // the first word of the next.
                text.append(line);
                text.push_back(' ');
            }
        }
        // Only the search for "print" ignores case. The file name is looked up in the untouched
        // text and must appear in lower case.
        std::string lower = text;
        // std::tolower is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        // Matches parts of words too, such as "printer" or "Printing". A topic without the word
        // has nothing to prove.
        if (lower.find("print") != std::string::npos) {
            EXPECT_NE(text.find("trovex.prn"), std::string::npos);
        }
    }
}

TEST(HelpTexts, KeysWithoutTextGiveNothing)
{
    // "getparam" and "GETPARAMS" differ from a real key only by a missing letter and by case, so
    // the lookup has to match the whole key exactly.
    for (std::string_view key : {"newbackgr", "", "getparam", "GETPARAMS", "nosuchtopic"}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(find_help_topic(key), nullptr);
    }
}

} // namespace
