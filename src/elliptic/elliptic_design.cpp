#include "elliptic/elliptic_design.h"

#include "elliptic/elliptic_ladder.h"
#include "elliptic/exact_order.h"
#include "elliptic/order_estimate.h"
#include "report/written_values.h"

namespace tvx {

bool rejection_from_estimate(double attenuation_db)
{
    return attenuation_db != 0;
}

DesignResult design_elliptic(const EllipticEntries& entries, DesignState* state)
{
    const double ohms = entries.ohms;
    DesignState ds;
    ds.fclass = Elliptic;
    const double fp = entries.pass_mhz * 1000;
    const double fs = entries.stop_mhz * 1000;
    if (fp == fs)
        return refused(Refusal::EqualEdges);
    // The edges decide: a low-pass when the stop band lies above.
    const int edges_type = fp < fs ? LowPass : HighPass;
    if (entries.ftype != 0 && entries.ftype != edges_type)
        return refused(Refusal::TypeAgainstEdges);
    ds.freq = entries.pass_mhz * 1e6;
    DesignResult r;
    r.requirements = {{"pass_edge_hz", ds.freq}, {"stop_edge_hz", entries.stop_mhz * 1e6}};
    const bool from_estimate = !entries.zeros && rejection_from_estimate(entries.attenuation_db);
    if (from_estimate && entries.rejection_db)
        return refused(Refusal::RejectionTwice);
    if (!from_estimate && !entries.rejection_db)
        return refused(Refusal::NoRejection);
    int m = 0;
    double rejection = entries.rejection_db.value_or(0);
    if (entries.zeros) {
        m = *entries.zeros;
    } else {
        const EllipticOrderEstimate e =
            elliptic_order_estimate(fp, fs, entries.attenuation_db, entries.ripple_db);
        if (!e.ok)
            return refused(Refusal::EstimateImpossible);
        m = suggested_zeros(e.order);
        r.estimated_zeros = m;
        r.results.push_back({"estimated_zeros", static_cast<double>(m)});
        // The estimate can fall short; the degree equation says how many are
        // needed, and the design takes that many.
        const ExactEllipticOrder exact =
            exact_elliptic_order(fp, fs, entries.attenuation_db, entries.ripple_db);
        if (exact.ok) {
            r.results.push_back({"exact_minimum_zeros", static_cast<double>(exact.zeros)});
            if (exact.zeros > m) {
                r.exact_zeros = exact.zeros;
                m = exact.zeros;
            }
        }
        r.zeros = m;
        if (m > max_zeros) {
            r.refusal = Refusal::TooManyZeros;
            return r;
        }
        if (from_estimate)
            rejection = entries.attenuation_db;
        r.requirements.push_back({"attenuation_db", entries.attenuation_db});
        r.requirements.push_back({"acceptable_ripple_db", entries.ripple_db});
    }
    r.zeros = m;
    r.requirements.push_back({"zeros", static_cast<double>(m)});
    r.requirements.push_back({"rejection_db", rejection});
    r.requirements.push_back({"z_ohms", ohms});
    const EllipticDesign d = elliptic_synthesis(EllipticRequirements{fp, fs, m, rejection, ohms});
    if (d.status != EllipticStatus::Ok) {
        r.refusal = Refusal::CannotCompute;
        return r;
    }
    ds.ftype = d.low_pass ? LowPass : HighPass;
    r.low_pass = d.low_pass;
    r.ladder = elliptic_ladder(d);
    if (!ladder_writable(r.ladder)) {
        r.refusal = Refusal::CannotCompute;
        return r;
    }
    r.results.insert(r.results.end(), {
                                          {"zeros", static_cast<double>(m)},
                                          {"order", static_cast<double>(2 * m + 1)},
                                          {"passband_ripple_db", d.ripple},
                                          {"minimum_q", d.min_q},
                                          {"three_db_hz", d.three_db * 1000},
                                      });
    r.netlist = elliptic_netlist(ds, d, fp);
    if (state != nullptr)
        *state = ds;
    return r;
}

} // namespace tvx
