// The command's class table holds together: every check names an option
// its class takes, a name means one option in every class, and each
// option's value has somewhere to go.
#include "shell/design_classes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tvx;

namespace {

const ClassOption* option_of(const DesignClass& c, const std::string& name)
{
    for (const ClassOption& o : c.options)
        if (name == o.name)
            return &o;
    return nullptr;
}

} // namespace

TEST(DesignClasses, EveryCheckNamesAnOptionOfItsClass)
{
    for (const DesignClass& c : design_classes()) {
        SCOPED_TRACE(c.title);
        for (const ClassRule& r : c.rules) {
            EXPECT_NE(option_of(c, r.option), nullptr) << r.option;
            for (const char* t : r.together)
                EXPECT_NE(option_of(c, t), nullptr) << t;
            for (const char* t : r.conflicting)
                EXPECT_NE(option_of(c, t), nullptr) << t;
        }
    }
}

TEST(DesignClasses, ANameMeansOneOptionAndEachValueHasItsPlace)
{
    std::map<std::string, std::string> meaning; // name or alias -> option
    for (const DesignClass& c : design_classes()) {
        SCOPED_TRACE(c.title);
        EXPECT_NE(c.design, nullptr);
        for (const ClassOption& o : c.options) {
            SCOPED_TRACE(o.name);
            EXPECT_EQ(meaning.emplace(o.name, o.name).first->second, o.name);
            for (const char* n : o.aliases) {
                EXPECT_EQ(meaning.emplace(n, o.name).first->second, o.name) << n;
            }
            if (*o.refusal != '\0')
                continue;
            switch (o.kind) {
            case OptionKind::Real: EXPECT_NE(o.real, nullptr); break;
            case OptionKind::Whole:
                EXPECT_NE(o.whole, nullptr);
                EXPECT_LE(o.lo, o.hi);
                break;
            case OptionKind::Flag:
            case OptionKind::Edge: EXPECT_NE(o.flag, nullptr); break;
            }
        }
    }
}
