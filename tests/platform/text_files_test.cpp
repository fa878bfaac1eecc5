// Reading text files line by line, each line cut at a limit.
#include "platform/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& bytes, std::size_t max_len)
{
    // Every call uses the same file name, so the file is closed again below before the next case
    // writes it.
    write_bytes("t.txt", bytes);
    platform::TextIn in;
    EXPECT_TRUE(platform::open_text_in(in, "t.txt"));
    std::vector<std::string> lines;
    std::string line;
    while (platform::read_text_line(in, line, max_len))
        lines.push_back(line);
    platform::close_text_in(in);
    return lines;
}

} // namespace

using TextFiles = InTempDir;

TEST_F(TextFiles, LinesCutAtTheirLimit)
{
    using L = std::vector<std::string>;
    const std::string big(100000, 'x'); // longer than a read chunk
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t max_len;
        L lines;
    };
    // CR LF counts as one end, so two pairs give two empty lines, not four. In the split case the
    // CR is byte 4096 and the LF byte 4097; a 4096-byte read ends between them, and the LF must
    // not add an empty line. What is cut from a line is dropped and never starts the next one.
    const Case cases[] = {
        {"CR LF, LF and CR ends", "a\r\nb\nc\rd", 255, {"a", "b", "c", "d"}},
        {"empty lines and an empty file", "\r\n\r\n", 255, {"", ""}},
        {"nothing", "", 255, {}},
        {"a last line without its end", "a\r\nlast", 255, {"a", "last"}},
        {"cut at the limit, the rest skipped", "abcdef\r\ngh\r\n", 3, {"abc", "gh"}},
        {"a long line across many reads", big + "\r\nnext", 255, {std::string(255, 'x'), "next"}},
        {"a long line without any end", big, 255, {std::string(255, 'x')}},
        {"a CR LF split across reads", std::string(4095, 'y') + "\r\nz", 5, {"yyyyy", "z"}},
        {"no limit", big + "\n", std::string::npos, {big}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_of(c.bytes, c.max_len), c.lines) << c.what;
}
