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
    std::string_view title;
};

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
constexpr std::size_t max_page_lines = 21;

TEST(HelpTexts, EveryKeyHasItsTitleLine) {
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        ASSERT_FALSE(topic->page1.empty());
        EXPECT_EQ(topic->page1.front(), c.title);
    }
}

TEST(HelpTexts, EveryPageFitsTheHelpWindow) {
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        for (const auto* page : {&topic->page1, &topic->page2}) {
            EXPECT_LE(page->size(), max_page_lines);
            for (std::string_view line : *page) {
                EXPECT_LE(line.size(), max_line) << '"' << line << '"';
            }
        }
    }
}

struct QuotedCase {
    std::string_view key;
    std::vector<std::string_view> lines;
};

TEST(HelpTexts, QuotedTopicsMatchLineForLine) {
    const QuotedCase cases[] = {
        {"filter_type",
         {"     ",
          "",
          "   This screen is where you choose the type of transfer function you ",
          "want TVX to synthesize.",
          " ",
          "   As in the previous screen, choose the type with the arrow keys (use",
          "the left and right arrows, not and up down) and then hit Enter or Return.",
          " "}},
        {"openfile",
         {"",
          "   This routine will open a file for output of a .CKT style description",
          "of the filter you just designed.   Enter the filename you want to use. ",
          "If no path is given, the file will be saved in the current directory.  If",
          "you want to put it in another directory, enter any valid DOS filename and",
          "path.  If the file already exists, you will be warned and asked if you",
          "want to overwrite it.  You may do so.  If you don't enter a file name,",
          "the default filename (trovex.ckt) will be used. ",
          "",
          ""}},
        {"calcorder",
         {"",
          "   This routine will calculate the number of poles required to meet the ",
          "rejection requirements you give it.  The algorithms will calculate order",
          "for Butterworth or Chebychev filters.  As elsewhere in the program, enter",
          "the ripple you want and whether or not the bandwidth you state is ripple",
          "or 3 dB.  ",
          " ",
          "   You will be prompted with a series of questions.  Enter your answer",
          "and hit return to get the next prompt. ",
          "",
          ""}},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->page1, c.lines);
        EXPECT_TRUE(topic->page2.empty());
        EXPECT_FALSE(topic->last_line_without_end);
    }
}

TEST(HelpTexts, OnlyGetparamsHasASecondPage) {
    const HelpTopic* getparams = find_help_topic("getparams");
    ASSERT_NE(getparams, nullptr);
    ASSERT_FALSE(getparams->page1.empty());
    ASSERT_FALSE(getparams->page2.empty());
    EXPECT_EQ(getparams->page1.back(), "   Hit C to continue ");
    EXPECT_EQ(getparams->page2.front(), "");

    for (const TitleCase& c : kTopics) {
        if (c.key == "getparams") continue;
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        EXPECT_TRUE(topic->page2.empty());
    }
}

TEST(HelpTexts, TopicEndings) {
    // getbesparams leaves the cursor after its last line; no other topic does.
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->last_line_without_end, c.key == "getbesparams");
    }
    const HelpTopic* getbesparams = find_help_topic("getbesparams");
    ASSERT_NE(getbesparams, nullptr);
    EXPECT_EQ(getbesparams->page1.back(), "   Z defines equal source and load impedance.");

    const HelpTopic* loss = find_help_topic("ideal_loss");
    ASSERT_NE(loss, nullptr);
    const std::vector<std::string_view>& lines = loss->page1;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[lines.size() - 4], "");
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines[lines.size() - 1], "");
}

// There is no parallel printer: a topic that speaks of printing must say
// that prints go to trovex.prn.
TEST(HelpTexts, PrintingIsExplainedWhereMentioned) {
    for (const TitleCase& c : kTopics) {
        SCOPED_TRACE(std::string(c.key));
        const HelpTopic* topic = find_help_topic(c.key);
        ASSERT_NE(topic, nullptr);
        std::string text;
        for (const auto* page : {&topic->page1, &topic->page2}) {
            for (std::string_view line : *page) {
                text.append(line);
                text.push_back(' ');
            }
        }
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (lower.find("print") != std::string::npos) {
            EXPECT_NE(text.find("trovex.prn"), std::string::npos);
        }
    }
}

TEST(HelpTexts, KeysWithoutTextGiveNothing) {
    for (std::string_view key : {"newbackgr", "", "getparam", "GETPARAMS", "nosuchtopic"}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(find_help_topic(key), nullptr);
    }
}

}  // namespace
