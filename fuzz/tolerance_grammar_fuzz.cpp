// Feeds any bytes to the readers of check's --tolerance and --require: each
// gives values within their limits, or one printable message that places
// the stop at a character of the text (or just after its end), never a
// crash.
#include "tolerance/grammar.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "tolerance grammar: %s\n", what);
    std::abort();
}

// A refusal names the text and a character from 1 to one past its end.
void check_message(const std::string& why, std::size_t size)
{
    if (why.empty())
        fail("a refusal without a message");
    // After the text itself, which the message quotes.
    const std::size_t at =
        why.find("character ", why.find('"') == std::string::npos ? 0 : why.find('"') + size);
    if (at == std::string::npos) {
        if (size != 0)
            fail("a refusal that names no character");
        return;
    }
    const long n = std::strtol(why.c_str() + at + 10, nullptr, 10);
    if (n < 1 || static_cast<std::size_t>(n) > size + 1)
        fail("a character outside the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tvx::ToleranceAsked asked;
    std::string why;
    if (tvx::parse_tolerance(text, asked, why)) {
        auto in_range = [](double t) { return t > 0 && t < 1; };
        if ((asked.all && !in_range(*asked.all)) || (asked.c && !in_range(*asked.c)) ||
            (asked.l && !in_range(*asked.l)))
            fail("a tolerance out of range");
        for (const tvx::ToleranceAsked::Named& p : asked.parts) {
            if (!in_range(p.tolerance) || p.name.size() < 2)
                fail("a part's tolerance or name out of range");
        }
    } else {
        check_message(why, size);
    }
    std::vector<tvx::Requirement> reqs;
    why.clear();
    if (tvx::parse_requirements(text, 1e-9, 1e9, reqs, why)) {
        if (reqs.empty())
            fail("no requirement read");
        for (const tvx::Requirement& q : reqs) {
            if (q.place != tvx::RequirementPlace::Band && !(q.f1_hz >= 0 && q.f1_hz <= 1e15))
                fail("a frequency out of range");
            if (q.place == tvx::RequirementPlace::Range && !(q.f1_hz < q.f2_hz && q.f2_hz <= 1e15))
                fail("a range out of order");
            if (q.figure == tvx::Figure::Swr && q.limit < 1)
                fail("an SWR below 1");
        }
    } else {
        check_message(why, size);
    }
    return 0;
}
