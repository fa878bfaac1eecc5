// The body of the cascade kernel, included once per instruction set by a
// file that names the entry point (CASCADE_RUN) and is compiled with that
// set's flags.  Every loop runs over the lanes of a block with nothing
// carried from lane to lane, for the compiler to vectorise; the files are
// compiled without contracting a multiply and an add into one, so that each
// set rounds every step alike: the paths, and a lane of a vector and one
// done alone, give the same numbers.
#pragma once

#include <cmath>
#include <cstring>

#include "analysis/cascade.h"

#ifndef CASCADE_RUN
#error "CASCADE_RUN names the kernel this file defines"
#endif

namespace tvx::cascade {

namespace {

// Steps between two rescalings: a step multiplies the state by at most the
// ratio of its impedances, far below 2^100.
constexpr std::size_t rescale_every = 8;

struct Cx {
    double r;
    double i;
};

inline Cx operator*(Cx a, Cx b)
{
    return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r};
}

inline Cx operator+(Cx a, Cx b)
{
    return {a.r + b.r, a.i + b.i};
}

// The larger, as one vector instruction (no NaN comes here that matters).
inline double larger(double a, double b)
{
    return a > b ? a : b;
}

// The lane's powers of omega a loss may take, and their exponents.
struct Powers {
    double one[block];
    double w[block];
    double iw[block];
    double iw2[block];
    double sw[block];  // sqrt(w)
    double w15[block]; // w^-1.5
};

constexpr double loss_exponent[5] = {0, 1, -1, 0.5, -1.5};

inline const double* power_of(const Powers& p, int index)
{
    switch (index) {
    case 1: return p.w;
    case 2: return p.iw;
    case 3: return p.sw;
    case 4: return p.w15;
    default: return p.one;
    }
}

// 2^-k and k (modulo 2^64) for the binary exponent k of m, m first held
// within 2^-1000 to 2^1000 (a zero or a value beyond is brought that far,
// the next time the rest of the way), so that no lane takes a branch or a
// select of integers, which AVX2 lacks.
inline void scale_of(double m, double& s, std::uint64_t& k)
{
    constexpr double low = 9.332636185032189e-302;  // 2^-1000
    constexpr double high = 1.0715086071862673e301; // 2^1000
    const double held = m > low ? (m < high ? m : high) : low;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &held, sizeof bits);
    const std::uint64_t ex = (bits >> 52) & 0x7ff;
    k = ex - 1023;
    const std::uint64_t sb = (2046 - ex) << 52;
    std::memcpy(&s, &sb, sizeof s);
}

// g (and its derivative) brought back to about 1, as rescale does it.
template <bool D>
void rescale_g(State& s, int n)
{
    for (int l = 0; l < n; ++l) {
        const double m = larger(std::fabs(s.gr[l]), std::fabs(s.gi[l]));
        double f = 1;
        std::uint64_t k = 0;
        scale_of(m, f, k);
        s.gr[l] *= f;
        s.gi[l] *= f;
        if (D) {
            s.dgr[l] *= f;
            s.dgi[l] *= f;
        }
        s.e_g[l] += k;
    }
}

template <bool D, bool R>
void rescale(State& s, bool g_too, int n)
{
    for (int l = 0; l < n; ++l) {
        double m = larger(larger(std::fabs(s.vr[l]), std::fabs(s.vi[l])),
                          larger(std::fabs(s.ir[l]), std::fabs(s.ii[l])));
        if (R)
            m = larger(m, larger(larger(std::fabs(s.v2r[l]), std::fabs(s.v2i[l])),
                                 larger(std::fabs(s.i2r[l]), std::fabs(s.i2i[l]))));
        double f = 1;
        std::uint64_t k = 0;
        scale_of(m, f, k);
        s.vr[l] *= f;
        s.vi[l] *= f;
        s.ir[l] *= f;
        s.ii[l] *= f;
        if (D) {
            s.dvr[l] *= f;
            s.dvi[l] *= f;
            s.dir[l] *= f;
            s.dii[l] *= f;
        }
        if (R) {
            s.v2r[l] *= f;
            s.v2i[l] *= f;
            s.i2r[l] *= f;
            s.i2i[l] *= f;
        }
        s.e_vi[l] += k;
    }
    if (g_too)
        rescale_g<D>(s, n);
}

// I += j B V
template <bool D, bool R>
void shunt_b(const Op& op, const Powers& p, State& s, int n)
{
    const double a = op.a;
    const double b = op.b;
    for (int l = 0; l < n; ++l) {
        const double bb = p.w[l] * a - p.iw[l] * b;
        const double vr = s.vr[l];
        const double vi = s.vi[l];
        if (D) {
            const double db = a + p.iw2[l] * b;
            s.dir[l] = s.dir[l] - db * vi - bb * s.dvi[l];
            s.dii[l] = s.dii[l] + db * vr + bb * s.dvr[l];
        }
        s.ir[l] = s.ir[l] - bb * vi;
        s.ii[l] = s.ii[l] + bb * vr;
        if (R) {
            s.i2r[l] = s.i2r[l] - bb * s.v2i[l];
            s.i2i[l] = s.i2i[l] + bb * s.v2r[l];
        }
    }
}

// V += j X I
template <bool D, bool R>
void series_x(const Op& op, const Powers& p, State& s, int n)
{
    const double a = op.a;
    const double b = op.b;
    for (int l = 0; l < n; ++l) {
        const double x = p.w[l] * a - p.iw[l] * b;
        const double ir = s.ir[l];
        const double ii = s.ii[l];
        if (D) {
            const double dx = a + p.iw2[l] * b;
            s.dvr[l] = s.dvr[l] - dx * ii - x * s.dii[l];
            s.dvi[l] = s.dvi[l] + dx * ir + x * s.dir[l];
        }
        s.vr[l] = s.vr[l] - x * ii;
        s.vi[l] = s.vi[l] + x * ir;
        if (R) {
            s.v2r[l] = s.v2r[l] - x * s.i2i[l];
            s.v2i[l] = s.v2i[l] + x * s.i2r[l];
        }
    }
}

// Y = 1 / (j X) across the line: (V, I, g) becomes (j X V, j X I + V, j X g).
template <bool D, bool R>
void shunt_x(const Op& op, const Powers& p, State& s, int n)
{
    const double a = op.a;
    const double b = op.b;
    for (int l = 0; l < n; ++l) {
        const double x = p.w[l] * a - p.iw[l] * b;
        const double vr = s.vr[l];
        const double vi = s.vi[l];
        const double ir = s.ir[l];
        const double ii = s.ii[l];
        const double gr = s.gr[l];
        const double gi = s.gi[l];
        if (D) {
            const double dx = a + p.iw2[l] * b;
            const double dvr = s.dvr[l];
            const double dvi = s.dvi[l];
            const double dir = s.dir[l];
            const double dii = s.dii[l];
            s.dvr[l] = -x * dvi - dx * vi;
            s.dvi[l] = x * dvr + dx * vr;
            s.dir[l] = -x * dii - dx * ii + dvr;
            s.dii[l] = x * dir + dx * ir + dvi;
            const double dgr = s.dgr[l];
            const double dgi = s.dgi[l];
            s.dgr[l] = -x * dgi - dx * gi;
            s.dgi[l] = x * dgr + dx * gr;
        }
        s.vr[l] = -x * vi;
        s.vi[l] = x * vr;
        s.ir[l] = -x * ii + vr;
        s.ii[l] = x * ir + vi;
        s.gr[l] = -x * gi;
        s.gi[l] = x * gr;
        if (R) {
            const double v2r = s.v2r[l];
            const double v2i = s.v2i[l];
            const double i2r = s.i2r[l];
            const double i2i = s.i2i[l];
            s.v2r[l] = -x * v2i;
            s.v2i[l] = x * v2r;
            s.i2r[l] = -x * i2i + v2r;
            s.i2i[l] = x * i2r + v2i;
        }
    }
}

// Z = 1 / (j B) in the line: (V, I, g) becomes (j B V + I, j B I, j B g).
template <bool D, bool R>
void series_b(const Op& op, const Powers& p, State& s, int n)
{
    const double a = op.a;
    const double b = op.b;
    for (int l = 0; l < n; ++l) {
        const double bb = p.w[l] * a - p.iw[l] * b;
        const double vr = s.vr[l];
        const double vi = s.vi[l];
        const double ir = s.ir[l];
        const double ii = s.ii[l];
        const double gr = s.gr[l];
        const double gi = s.gi[l];
        if (D) {
            const double db = a + p.iw2[l] * b;
            const double dvr = s.dvr[l];
            const double dvi = s.dvi[l];
            const double dir = s.dir[l];
            const double dii = s.dii[l];
            s.dvr[l] = -bb * dvi - db * vi + dir;
            s.dvi[l] = bb * dvr + db * vr + dii;
            s.dir[l] = -bb * dii - db * ii;
            s.dii[l] = bb * dir + db * ir;
            const double dgr = s.dgr[l];
            const double dgi = s.dgi[l];
            s.dgr[l] = -bb * dgi - db * gi;
            s.dgi[l] = bb * dgr + db * gr;
        }
        s.vr[l] = -bb * vi + ir;
        s.vi[l] = bb * vr + ii;
        s.ir[l] = -bb * ii;
        s.ii[l] = bb * ir;
        s.gr[l] = -bb * gi;
        s.gi[l] = bb * gr;
        if (R) {
            const double v2r = s.v2r[l];
            const double v2i = s.v2i[l];
            const double i2r = s.i2r[l];
            const double i2i = s.i2i[l];
            s.v2r[l] = -bb * v2i + i2r;
            s.v2i[l] = bb * v2r + i2i;
            s.i2r[l] = -bb * i2i;
            s.i2i[l] = bb * i2r;
        }
    }
}

// N pairs of a shunt arm and the series arm after it (the commonest pairs
// of a ladder: a lossless arm in the line, SeriesX, or a parallel LC in it,
// SeriesB, an elliptic section), ops[0..2N), in one pass over the lanes:
// the state is loaded and stored once for all of them and stays in
// registers from one step to the next.  The operations are those of the
// steps apart (shunt_b, then series_x or series_b), in their order: the
// same numbers.
template <bool D, bool R, bool SeriesB, int N, bool Rescale>
void shunt_pairs(const Op* ops, const Powers& p, State& s, int n)
{
    double a1[N], b1[N], a2[N], b2[N];
    for (int j = 0; j < N; ++j) {
        a1[j] = ops[2 * j].a;
        b1[j] = ops[2 * j].b;
        a2[j] = ops[2 * j + 1].a;
        b2[j] = ops[2 * j + 1].b;
    }
    for (int l = 0; l < n; ++l) {
        const double w = p.w[l];
        const double iw = p.iw[l];
        const double iw2 = D ? p.iw2[l] : 0.0;
        double vr = s.vr[l], vi = s.vi[l], ir = s.ir[l], ii = s.ii[l];
        double gr = SeriesB ? s.gr[l] : 0.0, gi = SeriesB ? s.gi[l] : 0.0;
        double dvr = 0, dvi = 0, dir = 0, dii = 0, dgr = 0, dgi = 0;
        if (D) {
            dvr = s.dvr[l];
            dvi = s.dvi[l];
            dir = s.dir[l];
            dii = s.dii[l];
            if (SeriesB) {
                dgr = s.dgr[l];
                dgi = s.dgi[l];
            }
        }
        double v2r = 0, v2i = 0, i2r = 0, i2i = 0;
        if (R) {
            v2r = s.v2r[l];
            v2i = s.v2i[l];
            i2r = s.i2r[l];
            i2i = s.i2i[l];
        }
        for (int j = 0; j < N; ++j) {
            const double bs = w * a1[j] - iw * b1[j];
            const double x = w * a2[j] - iw * b2[j]; // X, or B of a SeriesB
            const double nir = ir - bs * vi;
            const double nii = ii + bs * vr;
            if (D) {
                const double dbs = a1[j] + iw2 * b1[j];
                const double dx = a2[j] + iw2 * b2[j];
                const double ndir = dir - dbs * vi - bs * dvi;
                const double ndii = dii + dbs * vr + bs * dvr;
                if (SeriesB) {
                    const double ndvr = -x * dvi - dx * vi + ndir;
                    const double ndvi = x * dvr + dx * vr + ndii;
                    dir = -x * ndii - dx * nii;
                    dii = x * ndir + dx * nir;
                    dvr = ndvr;
                    dvi = ndvi;
                    const double ndgr = -x * dgi - dx * gi;
                    const double ndgi = x * dgr + dx * gr;
                    dgr = ndgr;
                    dgi = ndgi;
                } else {
                    dir = ndir;
                    dii = ndii;
                    dvr = dvr - dx * nii - x * ndii;
                    dvi = dvi + dx * nir + x * ndir;
                }
            }
            if (SeriesB) {
                const double nvr = -x * vi + nir;
                const double nvi = x * vr + nii;
                vr = nvr;
                vi = nvi;
                ir = -x * nii;
                ii = x * nir;
                const double ngr = -x * gi;
                const double ngi = x * gr;
                gr = ngr;
                gi = ngi;
            } else {
                ir = nir;
                ii = nii;
                vr = vr - x * nii;
                vi = vi + x * nir;
            }
            if (R) {
                const double ni2r = i2r - bs * v2i;
                const double ni2i = i2i + bs * v2r;
                if (SeriesB) {
                    const double nv2r = -x * v2i + ni2r;
                    const double nv2i = x * v2r + ni2i;
                    v2r = nv2r;
                    v2i = nv2i;
                    i2r = -x * ni2i;
                    i2i = x * ni2r;
                } else {
                    i2r = ni2r;
                    i2i = ni2i;
                    v2r = v2r - x * ni2i;
                    v2i = v2i + x * ni2r;
                }
            }
        }
        if (Rescale) {
            // The rescaling after the last pair (as rescale does it), while
            // the state is in registers.
            double m = larger(larger(std::fabs(vr), std::fabs(vi)), larger(std::fabs(ir), std::fabs(ii)));
            if (R)
                m = larger(m, larger(larger(std::fabs(v2r), std::fabs(v2i)),
                                     larger(std::fabs(i2r), std::fabs(i2i))));
            double f = 1;
            std::uint64_t k = 0;
            scale_of(m, f, k);
            vr *= f;
            vi *= f;
            ir *= f;
            ii *= f;
            if (D) {
                dvr *= f;
                dvi *= f;
                dir *= f;
                dii *= f;
            }
            if (R) {
                v2r *= f;
                v2i *= f;
                i2r *= f;
                i2i *= f;
            }
            s.e_vi[l] += k;
            if (SeriesB) {
                const double mg = larger(std::fabs(gr), std::fabs(gi));
                double fg = 1;
                std::uint64_t kg = 0;
                scale_of(mg, fg, kg);
                gr *= fg;
                gi *= fg;
                if (D) {
                    dgr *= fg;
                    dgi *= fg;
                }
                s.e_g[l] += kg;
            }
        }
        s.vr[l] = vr;
        s.vi[l] = vi;
        s.ir[l] = ir;
        s.ii[l] = ii;
        if (SeriesB) {
            s.gr[l] = gr;
            s.gi[l] = gi;
        }
        if (D) {
            s.dvr[l] = dvr;
            s.dvi[l] = dvi;
            s.dir[l] = dir;
            s.dii[l] = dii;
            if (SeriesB) {
                s.dgr[l] = dgr;
                s.dgi[l] = dgi;
            }
        }
        if (R) {
            s.v2r[l] = v2r;
            s.v2i[l] = v2i;
            s.i2r[l] = i2r;
            s.i2i[l] = i2i;
        }
    }
}

// The parts of an arm with loss: which of them, as a template, so that the
// lane loop holds no branch.
enum Parts { OnlyL, OnlyC, SeriesLC, ParallelLC };

template <bool D, bool R, Parts P, bool Shunt>
void general(const Op& op, const Powers& p, State& s, int lanes)
{
    const double lv = op.l;
    const double cv = op.c;
    const double* pl = power_of(p, op.rl.power);
    const double* pc = power_of(p, op.rc.power);
    const double kl = op.rl.k;
    const double kc = op.rc.k;
    const double xl = loss_exponent[op.rl.power];
    const double xc = loss_exponent[op.rc.power];
    for (int l = 0; l < lanes; ++l) {
        const double w = p.w[l];
        const double iw = p.iw[l];
        // Zl = Rl + j w L; the capacitor as (1 + j w C Rc) / (j w C).
        const double rl = kl * pl[l];
        const double rc = kc * pc[l];
        const Cx zl{rl, w * lv};
        const Cx dzl{xl * rl * iw, lv};
        const Cx cn{1.0, w * cv * rc};
        const Cx dcn{0.0, cv * rc + cv * (xc * rc)};
        const Cx cd{0.0, w * cv};
        const Cx dcd{0.0, cv};
        Cx zn{};
        Cx zd{};
        Cx dzn{};
        Cx dzd{};
        if (P == OnlyL) {
            zn = zl;
            zd = {1.0, 0.0};
            dzn = dzl;
            dzd = {0.0, 0.0};
        } else if (P == OnlyC) {
            zn = cn;
            zd = cd;
            dzn = dcn;
            dzd = dcd;
        } else if (P == SeriesLC) {
            zn = zl * cd + cn;
            zd = cd;
            dzn = dzl * cd + zl * dcd + dcn;
            dzd = dcd;
        } else {
            zn = zl * cn;
            zd = cd * zl + cn;
            dzn = dzl * cn + zl * dcn;
            dzd = dcd * zl + cd * dzl + dcn;
        }
        // Across the line the admittance is zd / zn.
        const Cx n = Shunt ? zd : zn;
        const Cx d = Shunt ? zn : zd;
        const Cx dn = Shunt ? dzd : dzn;
        const Cx dd = Shunt ? dzn : dzd;
        const Cx v{s.vr[l], s.vi[l]};
        const Cx i{s.ir[l], s.ii[l]};
        const Cx g{s.gr[l], s.gi[l]};
        Cx nv{};
        Cx ni{};
        if (Shunt) {
            nv = v * d;
            ni = i * d + v * n;
        } else {
            nv = v * d + i * n;
            ni = i * d;
        }
        if (D) {
            const Cx dv{s.dvr[l], s.dvi[l]};
            const Cx di{s.dir[l], s.dii[l]};
            const Cx dg{s.dgr[l], s.dgi[l]};
            Cx ndv{};
            Cx ndi{};
            if (Shunt) {
                ndv = dv * d + v * dd;
                ndi = di * d + i * dd + dv * n + v * dn;
            } else {
                ndv = dv * d + v * dd + di * n + i * dn;
                ndi = di * d + i * dd;
            }
            const Cx ndg = dg * d + g * dd;
            s.dvr[l] = ndv.r;
            s.dvi[l] = ndv.i;
            s.dir[l] = ndi.r;
            s.dii[l] = ndi.i;
            s.dgr[l] = ndg.r;
            s.dgi[l] = ndg.i;
        }
        const Cx ng = g * d;
        s.vr[l] = nv.r;
        s.vi[l] = nv.i;
        s.ir[l] = ni.r;
        s.ii[l] = ni.i;
        s.gr[l] = ng.r;
        s.gi[l] = ng.i;
        if (R) {
            const Cx v2{s.v2r[l], s.v2i[l]};
            const Cx i2{s.i2r[l], s.i2i[l]};
            Cx nv2{};
            Cx ni2{};
            if (Shunt) {
                nv2 = v2 * d;
                ni2 = i2 * d + v2 * n;
            } else {
                nv2 = v2 * d + i2 * n;
                ni2 = i2 * d;
            }
            s.v2r[l] = nv2.r;
            s.v2i[l] = nv2.i;
            s.i2r[l] = ni2.r;
            s.i2i[l] = ni2.i;
        }
    }
}

template <bool D, bool R, Parts P>
void general_placed(const Op& op, const Powers& p, State& s, int n)
{
    if (op.shunt)
        general<D, R, P, true>(op, p, s, n);
    else
        general<D, R, P, false>(op, p, s, n);
}

template <bool D, bool R>
void general_step(const Op& op, const Powers& p, State& s, int n)
{
    if (op.has_l && op.has_c)
        op.parallel ? general_placed<D, R, ParallelLC>(op, p, s, n)
                    : general_placed<D, R, SeriesLC>(op, p, s, n);
    else if (op.has_l)
        general_placed<D, R, OnlyL>(op, p, s, n);
    else
        general_placed<D, R, OnlyC>(op, p, s, n);
}

// The bits of a double and back.
inline std::uint64_t bits_of(double x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double double_of(std::uint64_t b)
{
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// log10 of a positive normal number: its binary exponent, and the natural
// logarithm of the rest (within a factor sqrt 2 of 1) as 2 atanh s.
inline double log10_of(double m)
{
    constexpr double ln2 = 0.693147180559945309417232121458;
    constexpr double inv_ln10 = 0.434294481903251827651128918917;
    constexpr double root2 = 1.41421356237309504880168872421;
    const std::uint64_t b = bits_of(m);
    // The exponent field as a double, exactly: its bits laid into 2^52.
    const double field = double_of(((b >> 52) & 0x7ff) | 0x4330000000000000ULL) - 4503599627370496.0;
    double f = double_of((b & 0xfffffffffffffULL) | 0x3ff0000000000000ULL); // [1, 2)
    double e = field - 1023;
    const bool high = f > root2;
    f = high ? f * 0.5 : f;
    e = high ? e + 1 : e;
    const double s = (f - 1) / (f + 1);
    const double z = s * s; // at most 0.0295: 11 terms leave 1e-17
    double p = 1.0 / 23;
    p = p * z + 1.0 / 21;
    p = p * z + 1.0 / 19;
    p = p * z + 1.0 / 17;
    p = p * z + 1.0 / 15;
    p = p * z + 1.0 / 13;
    p = p * z + 1.0 / 11;
    p = p * z + 1.0 / 9;
    p = p * z + 1.0 / 7;
    p = p * z + 1.0 / 5;
    p = p * z + 1.0 / 3;
    p = p * z + 1.0;
    return (e * ln2 + 2 * s * p) * inv_ln10;
}

// atan2(y, x) in radians, signed zeros as the C library takes them: the
// ratio of the smaller to the larger part, brought below tan(pi / 12) by
// the sum formula, then the series.
inline double atan2_of(double y, double x, double one)
{
    constexpr double pi = 3.14159265358979323846264338328;
    constexpr double root3 = 1.73205080756887729352744634151;
    constexpr double tan_pi_12 = 0.267949192431122706472553658494;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double big = larger(ax, ay);
    const double small = ax < ay ? ax : ay;
    // Every division done on every lane, its operands made safe: a division
    // under a condition is a branch to a vector unit without masks.
    const double t = small / (big > 0 ? big : one); // 0 / 1 when both are 0
    const bool high = t > tan_pi_12;
    const double tr = (high ? t * root3 - 1 : t) / (high ? t + root3 : one);
    const double z = tr * tr; // at most 0.072: 15 terms leave 1e-17
    double p = 1.0 / 29;
    p = p * z - 1.0 / 27;
    p = p * z + 1.0 / 25;
    p = p * z - 1.0 / 23;
    p = p * z + 1.0 / 21;
    p = p * z - 1.0 / 19;
    p = p * z + 1.0 / 17;
    p = p * z - 1.0 / 15;
    p = p * z + 1.0 / 13;
    p = p * z - 1.0 / 11;
    p = p * z + 1.0 / 9;
    p = p * z - 1.0 / 7;
    p = p * z + 1.0 / 5;
    p = p * z - 1.0 / 3;
    p = p * z + 1.0;
    double a = (high ? pi / 6 : 0.0) + tr * p;
    a = ay > ax ? pi / 2 - a : a;
    a = std::copysign(1.0, x) < 0 ? pi - a : a;
    return std::copysign(1.0, y) < 0 ? -a : a;
}

inline bool finite_lane(double x)
{
    return x * 0.0 == 0.0;
}

// dB of |x|^2 = m: never below -400 (a zero met exactly).
inline double db_lane(double m, double one)
{
    const double db = 10 * log10_of(m > 1e-40 ? m : one);
    return m > 1e-40 ? db : -400.0;
}

// Each lane's scattering parameters, delay and dB from its state; ok 0
// where a scale, a division or a value leaves the range this takes.  ok is
// a double and each test a select of doubles, so that the loop has no
// branch and the vectoriser takes it.
template <bool D, bool R, bool P>
void finish(const Args& a, State& s)
{
    const int n = a.lanes;
    const double rs = a.source;
    const double gain = 2 * std::sqrt(a.source * a.load);
    constexpr double deg = 180 / 3.14159265358979323846264338328;
    // 1, in a form the compiler cannot fold: a division (or a logarithm) of
    // a value or of 1 stays a select of operands before one division, not a
    // branch around it, which a vector unit without masks cannot take.
    const double one = a.load / a.load;
    for (int l = 0; l < n; ++l) {
        const Cx v{s.vr[l], s.vi[l]};
        const Cx i{s.ir[l], s.ii[l]};
        const Cx g{s.gr[l], s.gi[l]};
        const Cx den{v.r + rs * i.r, v.i + rs * i.i};
        const double m2 = den.r * den.r + den.i * den.i;
        double ok = m2 > 1e-290 ? (m2 < 1e290 ? 1.0 : 0.0) : 0.0;
        const double im2 = 1 / (ok > 0 ? m2 : one);
        const Cx inv{den.r * im2, -den.i * im2};
        const Cx ratio = g * inv;
        // 2^(e_g - e_vi) from its biased exponent, where that is -1000 to
        // 1000 (modulo 2^64 a difference below 0 is beyond 2023).
        // Its value exactly, as a double, from its low 51 bits laid into
        // 2^52 (a difference below 0 comes out near 2^51), so that the
        // test is one of doubles like the others.
        const std::uint64_t biased = s.e_g[l] - s.e_vi[l] + 1023;
        const double exponent =
            double_of((biased & 0x7ffffffffffffULL) | 0x4330000000000000ULL) - 4503599627370496.0;
        ok = exponent >= 23 ? (exponent <= 2023 ? ok : 0.0) : 0.0;
        const double scale = double_of(biased << 52) * gain; // read only where ok
        const Cx s21{ratio.r * scale, ratio.i * scale};
        const Cx s11 = Cx{v.r - rs * i.r, v.i - rs * i.i} * inv;
        double delay = 0;
        if (D) {
            const double g2 = g.r * g.r + g.i * g.i;
            ok = g2 == 0 ? ok : (g2 > 1e-290 ? (g2 < 1e290 ? ok : 0.0) : 0.0);
            const double ig2 = 1 / (g2 > 0 ? g2 : one);
            const Cx dden{s.dvr[l] + rs * s.dir[l], s.dvi[l] + rs * s.dii[l]};
            const Cx dg{s.dgr[l], s.dgi[l]};
            // Im(dden / den) - Im(dg / g)
            const double a1 = (dden * inv).i;
            const double a2 = (dg.i * g.r - dg.r * g.i) * ig2;
            delay = g2 > 0 ? a1 - a2 : 0.0;
        }
        if (R) {
            const Cx s22 = Cx{s.v2r[l] + rs * s.i2r[l], s.v2i[l] + rs * s.i2i[l]} * inv;
            s.s22r[l] = s22.r;
            s.s22i[l] = s22.i;
            ok = finite_lane(s22.r) ? ok : 0.0;
            ok = finite_lane(s22.i) ? ok : 0.0;
        }
        const double m21 = s21.r * s21.r + s21.i * s21.i;
        const double m11 = s11.r * s11.r + s11.i * s11.i;
        ok = finite_lane(m21) ? ok : 0.0;
        ok = finite_lane(m11) ? ok : 0.0;
        ok = finite_lane(delay) ? ok : 0.0;
        ok = finite_lane(ratio.r) ? ok : 0.0;
        ok = finite_lane(ratio.i) ? ok : 0.0;
        s.s21r[l] = s21.r;
        s.s21i[l] = s21.i;
        s.s11r[l] = s11.r;
        s.s11i[l] = s11.i;
        if (D)
            s.delay[l] = delay; // else not read
        s.s21_db[l] = db_lane(ok > 0 ? m21 : one, one);
        s.s11_db[l] = db_lane(ok > 0 ? m11 : one, one);
        if (P) {
            double d = atan2_of(ratio.i, ratio.r, one) * deg;
            d = d <= -180 ? d + 360 : d;
            s.s21_deg[l] = d; // else not read
        }
        s.ok[l] = ok;
    }
}

// shunt_pairs for `pairs` pairs (1 to 4) of SeriesB or SeriesX arms, with
// the rescaling after them or not.
template <bool D, bool R, bool SeriesB, bool Rescale>
void pairs_of(const Op* ops, std::size_t pairs, const Powers& p, State& s, int n)
{
    switch (pairs) {
    case 1: shunt_pairs<D, R, SeriesB, 1, Rescale>(ops, p, s, n); break;
    case 2: shunt_pairs<D, R, SeriesB, 2, Rescale>(ops, p, s, n); break;
    case 3: shunt_pairs<D, R, SeriesB, 3, Rescale>(ops, p, s, n); break;
    default: shunt_pairs<D, R, SeriesB, 4, Rescale>(ops, p, s, n); break;
    }
}

template <bool D, bool R>
void run_pairs(const Op* ops, std::size_t pairs, bool series_b, bool rescale_too, const Powers& p, State& s,
               int n)
{
    if (series_b)
        rescale_too ? pairs_of<D, R, true, true>(ops, pairs, p, s, n)
                    : pairs_of<D, R, true, false>(ops, pairs, p, s, n);
    else
        rescale_too ? pairs_of<D, R, false, true>(ops, pairs, p, s, n)
                    : pairs_of<D, R, false, false>(ops, pairs, p, s, n);
}

template <bool D, bool R, bool P>
void run_with(const Args& a, State& s)
{
    const int n = a.lanes;
    Powers p;
    for (int l = 0; l < n; ++l) {
        const double w = a.w[l];
        p.one[l] = 1;
        p.w[l] = w;
        p.iw[l] = 1 / w;
        p.iw2[l] = p.iw[l] * p.iw[l];
        s.vr[l] = a.load;
        s.vi[l] = 0;
        s.ir[l] = 1;
        s.ii[l] = 0;
        s.gr[l] = 1;
        s.gi[l] = 0;
        s.dvr[l] = s.dvi[l] = s.dir[l] = s.dii[l] = 0;
        s.dgr[l] = s.dgi[l] = 0;
        s.v2r[l] = -a.load;
        s.v2i[l] = 0;
        s.i2r[l] = 1;
        s.i2i[l] = 0;
        s.e_vi[l] = 0;
        s.e_g[l] = 0;
    }
    if (a.lossy) {
        for (int l = 0; l < n; ++l) {
            p.sw[l] = std::sqrt(p.w[l]);
            p.w15[l] = p.iw[l] / p.sw[l];
        }
    }
    bool g_moved = false;
    std::size_t since = 0; // steps since the last rescaling
    for (std::size_t k = 0; k < a.count; ++k) {
        const Op& op = a.ops[k];
        const Op* next = k + 1 < a.count && since + 1 < rescale_every ? &a.ops[k + 1] : nullptr;
        if (op.step == Step::ShuntB && next && (next->step == Step::SeriesX || next->step == Step::SeriesB)) {
            // As many pairs of the same kind as follow, up to 4, while the
            // last ends before the next rescaling: the steps and the
            // rescalings are those of one pair at a time.
            const Step kind = next->step;
            std::size_t pairs = 1;
            while (pairs < 4 && k + 2 * pairs + 1 < a.count && since + 2 * pairs + 1 < rescale_every &&
                   a.ops[k + 2 * pairs].step == Step::ShuntB && a.ops[k + 2 * pairs + 1].step == kind)
                ++pairs;
            const bool b = kind == Step::SeriesB;
            // With the delay the rescaling due after the last pair is done
            // in the same pass (without it, a pass of its own is quicker).
            const bool due = D && (since + 2 * pairs == rescale_every || k + 2 * pairs >= a.count);
            run_pairs<D, R>(&op, pairs, b, due, p, s, n);
            if (due) {
                if (!b && g_moved)
                    rescale_g<D>(s, n);
                g_moved = false;
                since = 0;
                k += 2 * pairs - 1;
                continue;
            }
            g_moved = g_moved || b;
            k += 2 * pairs - 1;
            since += 2 * pairs - 1;
        } else {
            switch (op.step) {
            case Step::ShuntB: shunt_b<D, R>(op, p, s, n); break;
            case Step::SeriesX: series_x<D, R>(op, p, s, n); break;
            case Step::ShuntX:
                shunt_x<D, R>(op, p, s, n);
                g_moved = true;
                break;
            case Step::SeriesB:
                series_b<D, R>(op, p, s, n);
                g_moved = true;
                break;
            case Step::General:
                general_step<D, R>(op, p, s, n);
                g_moved = true;
                break;
            }
        }
        if (++since == rescale_every || k + 1 >= a.count) {
            rescale<D, R>(s, g_moved, n);
            g_moved = false;
            since = 0;
        }
    }
    finish<D, R, P>(a, s);
}

} // namespace

void CASCADE_RUN(const Args& a, State& s)
{
    if (!a.with_phase)
        run_with<false, false, false>(a, s);
    else if (a.with_delay)
        a.with_reverse ? run_with<true, true, true>(a, s) : run_with<true, false, true>(a, s);
    else
        a.with_reverse ? run_with<false, true, true>(a, s) : run_with<false, false, true>(a, s);
}

} // namespace tvx::cascade
