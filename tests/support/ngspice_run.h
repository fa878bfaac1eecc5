// Runs ngspice in batch mode on a deck and reads back the table that the
// deck's print line produces: frequency, |S21| dB, S21 degrees, |S11| dB.
#pragma once

#include "support/spice_check.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace spicerun {

struct Row {
    double hz = 0;
    double s21_db = 0;
    double s21_deg = 0;
    double s11_db = 0;
};

// False with why when ngspice could not be run or printed no table.
inline bool run_deck(const std::vector<std::string>& deck, std::vector<Row>& rows, std::string& why)
{
    std::string text;
    for (const std::string& l : deck)
        text += l + "\n";
    const spice::NgspiceRun run = spice::run_ngspice_deck(text);
    if (!run) {
        why = run.error + "\n" + run.output.substr(0, 2000);
        return false;
    }
    const std::string& out = run.output;
    // Two tables: "index freq vdb(s21) vp(s21)" and then "index freq vdb(s11)".
    std::map<long, Row> by_index;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        long index = 0;
        double v[3];
        if (!(ls >> index))
            continue;
        int k = 0;
        while (k < 3 && ls >> v[k])
            ++k;
        if (k == 3) {
            by_index[index].hz = v[0];
            by_index[index].s21_db = v[1];
            by_index[index].s21_deg = v[2];
        } else if (k == 2) {
            by_index[index].s11_db = v[1];
        }
    }
    rows.clear();
    for (const auto& [i, r] : by_index)
        rows.push_back(r);
    if (rows.empty()) {
        why = "ngspice printed no table:\n" + out.substr(0, 2000);
        return false;
    }
    return true;
}

} // namespace spicerun
