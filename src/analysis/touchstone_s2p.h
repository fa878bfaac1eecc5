// A two-port's S-parameters as a Touchstone file: version 1 ("# MHZ S DB R
// 50") when both ports have one reference resistance, version 2.0 with
// [Two-Port Data Order] and [Reference] lines when they differ.  The file
// is made in three parts, so that its data can be written as they are
// computed: the head, a line per point, the tail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/response.h"

namespace tvx {

// The lines before the data of a file of `points` points whose ports have
// the reference resistances of `ports`.  Each comment becomes a "!" line
// before the option line.
std::vector<std::string> s2p_head(const Terminations& ports, std::size_t points,
                                  const std::vector<std::string>& comments);
// The data line of one point: MHz, then S11 S21 S12 S22 as dB and degrees
// (p must hold S12 and S22: analyse with_reverse).
std::string s2p_row(const ResponsePoint& p);
// The data lines of p[0..n) appended to out, each ended by CR LF.
void append_s2p_rows(std::string& out, const ResponsePoint* p, std::size_t n);
// The lines after the data ("[End]" for version 2.0).
std::vector<std::string> s2p_tail(const Terminations& ports);

// The whole file of pts, as the three parts above.
std::vector<std::string> s2p_lines(const std::vector<ResponsePoint>& pts, const Terminations& t,
                                   const std::vector<std::string>& comments);

// The S-parameters of p (S11, S21, S12, S22, referred to the resistances of
// `from` at ports 1 and 2) referred to r ohms at both ports.  With power
// waves a = (V + zI) / (2 sqrt z), b = (V - zI) / (2 sqrt z) the waves for
// z' are a' = P a + Q b and b' = Q a + P b, P = (z + z') / (2 sqrt(z z')),
// Q = (z - z') / (2 sqrt(z z')), so S' = (Q + P S)(P + Q S)^-1.  The dB and
// degrees of S21 and S11 follow; the group delay is left as it was.
ResponsePoint renormalised(const ResponsePoint& p, const Terminations& from, double r);

} // namespace tvx
