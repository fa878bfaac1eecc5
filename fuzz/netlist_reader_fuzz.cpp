// Any bytes as a netlist for the converters: the token split, the value
// extraction and all three conversions must give a result, never a crash, a
// value that is not a number, or a line longer than the reader takes.
#include "convert/conversion.h"
#include "convert/netlist_tokens.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void fail(const char* what, const std::string& line)
{
    std::fprintf(stderr, "netlist reader: %s: [", what);
    std::fwrite(line.data(), 1, line.size(), stderr); // the whole line, NUL bytes too
    std::fprintf(stderr, "]\n");
    std::abort();
}

// The lines as the converters read them: split at LF, CR LF or CR, each
// cut to the longest line the reader takes.
std::vector<std::string> input_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            if (i > start || (i < bytes.size()))
                lines.emplace_back(tvx::cut_line(bytes.substr(start, i - start)));
            if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

// Every value a dual conversion computed ("L= 795.775NH", "C= 636.620PF":
// upper-case units are only written there) is a finite number; comment
// lines, and words copied from the input as they stand ("L= LPF" in a line
// the converter passes on), are not checked.
void check_output_line(const std::string& line, const std::set<std::string>& input_words)
{
    if (line.size() > tvx::token_slots * (tvx::max_netlist_line + 1) + 64)
        fail("an output line longer than its twenty slots", line);
    if (!line.empty() && line[0] == '*')
        return;
    for (const char* key : {"L= ", "C= "}) {
        for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
            const std::size_t from = at + 3;
            const std::size_t to = line.find_first_of(" ", from);
            const std::string value =
                line.substr(from, to == std::string::npos ? std::string::npos : to - from);
            if (value.size() < 2 || (value.compare(value.size() - 2, 2, "NH") != 0 &&
                                     value.compare(value.size() - 2, 2, "PF") != 0))
                continue;
            if (input_words.count(value))
                continue;
            const std::string number = value.substr(0, value.size() - 2);
            char* end = nullptr;
            const double x = std::strtod(number.c_str(), &end);
            if (number.empty() || end != number.c_str() + number.size() || x != x || x - x != 0)
                fail("a converted value is not a finite number", line);
        }
    }
}

// The input lines one at a time, as the dialogues read a file.
tvx::LineSource source_of(const std::vector<std::string>& lines)
{
    return [&lines, at = std::size_t{0}](std::string& line) mutable {
        if (at == lines.size())
            return false;
        line = lines[at++];
        return true;
    };
}

// Every output line is checked as it comes; the first is the header.
tvx::LineSink checked(const std::set<std::string>& words, const char* first, std::size_t& count)
{
    return [&words, first, &count](std::string_view line) {
        if (count++ == 0 && line != first)
            fail("an output without its header line", std::string(line));
        check_output_line(std::string(line), words);
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = input_lines(bytes);

    tvx::TokenTable slots = tvx::blank_tokens();
    std::set<std::string> words;
    for (const std::string& line : lines) {
        tvx::clear_tokens(slots);
        tvx::split_tokens(line, slots);
        words.insert(slots.begin(), slots.end());
        for (const std::string& s : slots) {
            const std::string v = tvx::value_after_equals(s);
            if (v.empty() || v[0] != ' ')
                fail("a value text that does not start with its space", s);
            const double x = tvx::text_real(v);
            if (x != x || x - x != 0)
                fail("a value that is not a finite number", v);
        }
        const std::string out = tvx::write_tokens(slots);
        // Every slot is followed by its space, an empty slot too.
        if (out.size() < tvx::token_slots)
            fail("a token line shorter than its twenty slots", out);
    }

    std::size_t count = 0;
    tvx::ts2ard_convert(source_of(lines), checked(words, tvx::ts2ard_first_line, count));
    // An impedance from the first byte, 1 to 256 ohms, as the dialogue takes it.
    const double z = size > 0 ? 1.0 + data[0] : 50.0;
    for (const tvx::DualKind kind : {tvx::DualKind::LowPass, tvx::DualKind::HighPass}) {
        const tvx::DualPlan plan = tvx::dual_plan(source_of(lines), kind);
        count = 0;
        const bool whole =
            tvx::dual_convert(source_of(lines), kind, z, plan, checked(words, tvx::dual_first_line, count));
        // The second pass refuses exactly where the first did.
        if (whole == plan.refused)
            fail("the two passes of a dual disagree on the refusal", std::string(bytes.substr(0, 64)));
    }
    return 0;
}
