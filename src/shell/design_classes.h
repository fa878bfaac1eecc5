// The command's class table: one row per class of "trovex design", with
// its names, its response types, its options (names, limits, help, where
// each value goes), the checks that need all of them, and the design
// function its requirements go to.  The parse, the help and the design of
// the command read this table and hold nothing of a class themselves.
#pragma once

#include "design/design_result.h"
#include "shell/design_args.h"
#include "ui/field.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>

namespace tvx {

// A response type as a bit of a set of types.
constexpr unsigned type_bit(int ftype)
{
    return 1u << ftype;
}

enum class OptionKind {
    Real,  // a number within limits
    Whole, // a whole number from lo to hi
    Flag,  // no value
    Edge,  // ripple or 3db: whether the frequency given is the ripple edge
};

// One option of a class.  types: the response types that take it, as bits
// 1 << ResponseType (0: every type of the class).
struct ClassOption {
    const char* name;
    std::initializer_list<const char*> aliases;
    OptionKind kind = OptionKind::Real;
    Limits limits{};
    int lo = 0, hi = 0;
    const char* takes = ""; // a refused value: "NAME takes TAKES, not ..."
    unsigned types = 0;
    const char* refusal = ""; // the line when the class never takes it
    std::optional<double> DesignArgs::*real = nullptr;
    std::optional<int> DesignArgs::*whole = nullptr;
    bool DesignArgs::*flag = nullptr;
    const char* help = ""; // its lines in the class's help; "{range}" stands for "LO to HI"
};

// A check that needs all options, in the order the checks are made.
enum class RuleKind {
    Required,  // option missing: "missing OPTION"
    Choice,    // option, or the others all together; given with any of the
               // conflicting ones: text; neither: "missing ALTERNATIVE" when needed
    BandOnly,  // the band types (band-pass, narrow band-pass) need it, the others take none
    Forbidden, // option given: text
};

struct ClassRule {
    RuleKind kind;
    const char* option;
    std::initializer_list<const char*> together{};
    std::initializer_list<const char*> conflicting{};
    const char* text = "";        // Choice: the conflict; Forbidden: the line; BandOnly: after "a TYPE"
    const char* alternative = ""; // Choice: what is missing when nothing is given
    bool needed = true;
    unsigned types = 0; // as ClassOption::types
};

struct DesignClass {
    const char* title;                       // as the help and the JSON name it
    std::initializer_list<const char*> keys; // lower case, letters and digits only
    int fclass;
    bool butterworth = false, chebychev = false;
    int fixed_type = 0;      // a class of one type: no type word is read
    unsigned types = 0;      // the types it takes, as bits 1 << ResponseType
    bool type_needed = true; // false: the design decides it when none is named
    const char* type_list;   // the types as the refusals name them
    std::span<const ClassOption> options;
    std::span<const ClassRule> rules;
    const char* usage; // its help's first lines after "Usage: trovex design TITLE"
    // The requirements of a parsed command line designed by the class's
    // design function.
    DesignResult (*design)(const DesignArgs& a);
    bool type_from_design = false; // the JSON's type is the one the design found
    // The line of a refusal of its design function, after "trovex design: ",
    // by the option it concerns; empty (or no function): the design cannot
    // be computed.
    std::string (*refusal_line)(const DesignArgs& a, const DesignResult& r) = nullptr;
    // The line for standard error, after "trovex design: ", of a design done
    // otherwise than asked (empty: none).
    std::string (*note)(const DesignArgs& a, const DesignResult& r) = nullptr;
};

std::span<const DesignClass> design_classes();
// The row of the class the command names title; nullptr for none.
const DesignClass* design_class_titled(const std::string& title);

} // namespace tvx
