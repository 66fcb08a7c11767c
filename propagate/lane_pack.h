// The numeric types the propagation kernel is written over: double, one
// problem at a time, and LanePack<N>, N problems side by side in the lanes
// of a vector register. The kernel uses only what both give: the IEEE
// operations + - * / and unary minus, comparisons that give a mask (bool for
// double), square_root, absolute, select, and the tests any and all of a
// mask. Each lane of a pack rounds every operation as the double operation
// does (no fused multiply-add: the build's -ffp-contract=off holds in both),
// so a kernel gives each lane the double results bit for bit.
//
// A pack holds its lanes in memory, so that passing one by value means the
// same on every target; the operations load them into a vector register, and
// a caller compiled for AVX2 (TWOBODY_AVX2, with every call inlined into it:
// TWOBODY_LANES) keeps them there. The vector intrinsics of the suite live
// here alone.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TWOBODY_HAS_AVX2_LANES 1
// Code for AVX2 alone (no FMA): the functions that run the kernel in lanes.
#define TWOBODY_AVX2 __attribute__((target("avx2")))
// The same, for the small functions that move one lane, always inlined.
#define TWOBODY_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#define TWOBODY_LANES __attribute__((target("avx2"), flatten))
// The same three for AVX-512 (its foundation and its doubleword and
// quadword instructions), for eight-wide registers.
#define TWOBODY_AVX512 __attribute__((target("avx512f,avx512dq")))
#define TWOBODY_AVX512_INLINE __attribute__((target("avx512f,avx512dq"), always_inline)) inline
#define TWOBODY_AVX512_LANES __attribute__((target("avx512f,avx512dq"), flatten))
#endif

namespace twobody {

// The mask of a numeric type: what its comparisons give.
template <class Real>
struct NumericMask;
template <>
struct NumericMask<double> {
    using type = bool;
};
template <class Real>
using MaskOf = typename NumericMask<Real>::type;

// double: the operations of the kernel as the scalar code writes them, one
// problem at a time; the lane pack gives each the same, lane by lane.
//
// select(m, a, b): a where m holds, else b. absolute(x): |x|.
// square_root(x): sqrt(x). any(m), all(m): m itself, for one lane.
// finite(x): whether x is finite, |x| <= DBL_MAX, false for a NaN, as
// std::isfinite.
// Failure: none; each raises the flags its IEEE operation raises (a
// square root below 0, a NaN and the invalid-operation flag).
inline double select(bool m, double a, double b) {
    return m ? a : b;
}
inline bool select(bool m, bool a, bool b) {
    return m ? a : b;
}
inline double absolute(double x) {
    return std::fabs(x);
}
inline double square_root(double x) {
    return std::sqrt(x);
}
inline bool any(bool m) {
    return m;
}
inline bool all(bool m) {
    return m;
}
inline bool finite(double x) {
    return std::fabs(x) <= DBL_MAX;
}

// z brought into [-1, 1] by quartering.
//
// Inputs: z.
// Outputs: n, the times it was quartered.
// Returns z / 4^n, exact, the first with |z| <= 1.
// Failure: 0, with n = 0, for a z that is not finite.
inline double quartered(double z, double& n) {
    n = 0.0;
    if (!finite(z)) {
        return 0.0;
    }
    while (std::fabs(z) > 1.0) {
        n += 1.0;
        z = 0.25 * z;
    }
    return z;
}
// The largest lane of n, as a count.
//
// Inputs: n, a whole number in each lane. Returns the largest.
// Failure: none.
inline int largest_lane(double n) {
    return static_cast<int>(n);
}
// f of each lane.
//
// Inputs: f, a function of three doubles; x, y, z.
// Returns f(x, y, z) in each lane.
// Failure: none of its own.
template <class F>
inline double each_lane(F f, double x, double y, double z) {
    return f(x, y, z);
}
// f of each lane of x where m holds, else other, with no call of f for the
// others.
//
// Inputs: f, a function of one double; m; x, other.
// Returns f(x) where m holds, else other, in each lane.
// Failure: none of its own.
template <class F>
inline double each_lane_where(F f, bool m, double x, double other) {
    return m ? f(x) : other;
}

template <int Width>
class LaneMask;

// The vector types of one register: four doubles (AVX2) or eight (AVX-512).
template <int Width>
struct LaneVectors;
template <>
struct LaneVectors<4> {
    typedef double Doubles __attribute__((vector_size(32)));
    typedef std::int64_t Bits __attribute__((vector_size(32)));
};
template <>
struct LaneVectors<8> {
    typedef double Doubles __attribute__((vector_size(64)));
    typedef std::int64_t Bits __attribute__((vector_size(64)));
};

// The lanes of a pack: three registers of Width doubles, so that the three
// chains of divisions and square roots of a formula overlap (three measured
// faster than two or four). Being larger than two registers, a pack is
// passed in memory whatever the target, and code for AVX2 called from code
// for plain x86-64 (or back) reads it as it was written.
inline constexpr int lane_registers = 3;

// 3 Width doubles in lanes.
template <int Width>
class LanePack {
public:
    static constexpr int lanes = lane_registers * Width;
    using Vector = typename LaneVectors<Width>::Doubles;
    using Bits = typename LaneVectors<Width>::Bits;

    LanePack() = default;
    // The same value in every lane.
    LanePack(double x) {  // NOLINT: a constant is every lane's
        splat(x, a_);
        splat(x, b_);
        splat(x, c_);
    }
    LanePack(const Vector& a, const Vector& b, const Vector& c) : a_(a), b_(b), c_(c) {}

    // Lane i the value lane(i), for i of every lane: each register built
    // from its lanes where it is worked (no store of lane after lane, which a
    // load of the register then waits for).
    template <class F>
    static LanePack of_lanes(const F& lane) {
        return LanePack(lane, std::make_index_sequence<Width>());
    }

    // Lane i, read and written in memory (the registers lie one after the
    // other, lane 0 first), one move whatever the lane.
    double operator[](int i) const {
        double x;
        std::memcpy(&x, reinterpret_cast<const char*>(this) + i * sizeof(double), sizeof x);
        return x;
    }
    void set(int i, double x) {
        std::memcpy(reinterpret_cast<char*>(this) + i * sizeof(double), &x, sizeof x);
    }

    friend LanePack operator+(const LanePack& x, const LanePack& y) {
        return LanePack(x.a_ + y.a_, x.b_ + y.b_, x.c_ + y.c_);
    }
    friend LanePack operator-(const LanePack& x, const LanePack& y) {
        return LanePack(x.a_ - y.a_, x.b_ - y.b_, x.c_ - y.c_);
    }
    friend LanePack operator*(const LanePack& x, const LanePack& y) {
        return LanePack(x.a_ * y.a_, x.b_ * y.b_, x.c_ * y.c_);
    }
    friend LanePack operator/(const LanePack& x, const LanePack& y) {
        return LanePack(x.a_ / y.a_, x.b_ / y.b_, x.c_ / y.c_);
    }
    friend LanePack operator-(const LanePack& x) {
        return LanePack(-x.a_, -x.b_, -x.c_);
    }
    friend LaneMask<Width> operator<(const LanePack& x, const LanePack& y) {
        if constexpr (Width == 8) {
            return x.compared<compare_less>(y);
        }
        return LaneMask<Width>((Bits)(x.a_ < y.a_), (Bits)(x.b_ < y.b_), (Bits)(x.c_ < y.c_));
    }
    friend LaneMask<Width> operator<=(const LanePack& x, const LanePack& y) {
        if constexpr (Width == 8) {
            return x.compared<compare_less_equal>(y);
        }
        return LaneMask<Width>((Bits)(x.a_ <= y.a_), (Bits)(x.b_ <= y.b_), (Bits)(x.c_ <= y.c_));
    }
    friend LaneMask<Width> operator>(const LanePack& x, const LanePack& y) {
        if constexpr (Width == 8) {
            return x.compared<compare_greater>(y);
        }
        return LaneMask<Width>((Bits)(x.a_ > y.a_), (Bits)(x.b_ > y.b_), (Bits)(x.c_ > y.c_));
    }
    friend LaneMask<Width> operator>=(const LanePack& x, const LanePack& y) {
        if constexpr (Width == 8) {
            return x.compared<compare_greater_equal>(y);
        }
        return LaneMask<Width>((Bits)(x.a_ >= y.a_), (Bits)(x.b_ >= y.b_), (Bits)(x.c_ >= y.c_));
    }
    friend LaneMask<Width> operator==(const LanePack& x, const LanePack& y) {
        if constexpr (Width == 8) {
            return x.compared<compare_equal>(y);
        }
        return LaneMask<Width>((Bits)(x.a_ == y.a_), (Bits)(x.b_ == y.b_), (Bits)(x.c_ == y.c_));
    }
    friend LaneMask<Width> operator!=(const LanePack& x, const LanePack& y) {
        if constexpr (Width == 8) {
            return x.compared<compare_not_equal>(y);
        }
        return LaneMask<Width>((Bits)(x.a_ != y.a_), (Bits)(x.b_ != y.b_), (Bits)(x.c_ != y.c_));
    }

    friend LanePack absolute(const LanePack& x) {
        return LanePack((Vector)((Bits)x.a_ & INT64_MAX), (Vector)((Bits)x.b_ & INT64_MAX),
                        (Vector)((Bits)x.c_ & INT64_MAX));
    }
    // Four-wide, by the sign bit of each lane of the mask, all of whose bits
    // are set or clear: one blend a register. Eight-wide, by the bits, which
    // GCC 12 makes one instruction a register where it branches lane by lane
    // on the signs.
    friend LanePack select(const LaneMask<Width>& m, const LanePack& x, const LanePack& y) {
        if constexpr (Width == 4) {
            return LanePack(m.a_ < 0 ? x.a_ : y.a_, m.b_ < 0 ? x.b_ : y.b_, m.c_ < 0 ? x.c_ : y.c_);
        } else {
            return LanePack((Vector)(((Bits)x.a_ & m.a_) | ((Bits)y.a_ & ~m.a_)),
                            (Vector)(((Bits)x.b_ & m.b_) | ((Bits)y.b_ & ~m.b_)),
                            (Vector)(((Bits)x.c_ & m.c_) | ((Bits)y.c_ & ~m.c_)));
        }
    }
    friend LaneMask<Width> finite(const LanePack& x) {
        return absolute(x) <= LanePack(DBL_MAX);
    }
    friend LanePack square_root(const LanePack& x) {
        LanePack out;
        x.square_root_into(out);
        return out;
    }

    // The quartering of z in each lane, as the double one gives it, read off
    // the binary exponent: for |z| = f 2^e with 1 <= f < 2, n = ceil(e / 2)
    // where f = 1, else ceil((e + 1) / 2), and none for |z| <= 1. Each
    // quartering is exact, so z quartered n times is z 2^-n 2^-n (n is at
    // most 512).
    friend LanePack quartered(const LanePack& z, LanePack& n) {
        const LaneMask<Width> in_range = finite(z);
        const LanePack magnitude = absolute(select(in_range, z, LanePack(0.0)));
        const LaneMask<Width> above = magnitude > LanePack(1.0);
        Bits count[lane_registers];
        quarterings(magnitude.a_, above.a_, count[0]);
        quarterings(magnitude.b_, above.b_, count[1]);
        quarterings(magnitude.c_, above.c_, count[2]);
        // n as doubles, exactly: a count below 2^52 added to the bits of
        // 2^52 is 2^52 + n.
        const Vector two_52 = (Vector)(count[0] * 0 + 0x4330000000000000);
        n = LanePack((Vector)(count[0] + 0x4330000000000000) - two_52,
                     (Vector)(count[1] + 0x4330000000000000) - two_52,
                     (Vector)(count[2] + 0x4330000000000000) - two_52);
        const LanePack scale((Vector)((1023 - count[0]) << 52), (Vector)((1023 - count[1]) << 52),
                             (Vector)((1023 - count[2]) << 52));
        return select(in_range, (z * scale) * scale, LanePack(0.0));
    }
    friend int largest_lane(const LanePack& n) {
        if (!any(n > LanePack(0.0))) {
            return 0;
        }
        // The largest of the three registers lane by lane, then of its lanes.
        const Bits a_larger = (Bits)(n.a_ > n.b_);
        const Vector ab = (Vector)(((Bits)n.a_ & a_larger) | ((Bits)n.b_ & ~a_larger));
        const Bits c_larger = (Bits)(n.c_ > ab);
        const Vector lanes_most = (Vector)(((Bits)n.c_ & c_larger) | ((Bits)ab & ~c_larger));
        double most = 0.0;
        for (int i = 0; i < Width; ++i) {
            most = lanes_most[i] > most ? lanes_most[i] : most;
        }
        return static_cast<int>(most);
    }
    template <class F>
    friend LanePack each_lane(F f, const LanePack& x, const LanePack& y, const LanePack& z) {
        LanePack out;
        for (int i = 0; i < lanes; ++i) {
            out.set(i, f(x[i], y[i], z[i]));
        }
        return out;
    }

    // Built as of_lanes builds a pack, so that no load of a register waits
    // on the stores of its lanes.
    template <class F>
    friend LanePack each_lane_where(F f, const LaneMask<Width>& m, const LanePack& x, const LanePack& other) {
        const int bits = lane_bits(m);
        return of_lanes([&](int i) { return ((bits >> i) & 1) != 0 ? f(x[i]) : other[i]; });
    }

private:
    friend class LaneMask<Width>;

    template <class F, std::size_t... i>
    LanePack(const F& lane, std::index_sequence<i...>)
        : a_{lane(static_cast<int>(i))...},
          b_{lane(static_cast<int>(i) + Width)...},
          c_{lane(static_cast<int>(i) + 2 * Width)...} {}

    static void splat(double x, Vector& v) {
        for (int i = 0; i < Width; ++i) {
            v[i] = x;
        }
    }
    static void quarterings(const Vector& magnitude, const Bits& above, Bits& count) {
        const Bits bits = (Bits)magnitude;
        const Bits e = (bits >> 52) - 1023;
        const Bits fractional = (Bits)((bits & 0x000fffffffffffff) != 0);  // -1 where true
        count = ((e + 1 - fractional) >> 1) & above;
    }
    void square_root_into(LanePack& out) const;
    // The comparisons, of eight-wide registers by the AVX-512 instructions
    // (their predicates those of the operators: ordered and signalling for
    // the orderings, quiet for == and !=), which GCC 12 otherwise compiles
    // lane by lane in the lanes' scheduler, at two to three times the time
    // of its whole batch.
    enum Comparison { compare_less, compare_less_equal, compare_greater, compare_greater_equal, compare_equal, compare_not_equal };
    template <Comparison c>
    LaneMask<Width> compared(const LanePack& y) const {
        LaneMask<Width> out;
        compared_into(c, y, out);
        return out;
    }
    void compared_into(Comparison c, const LanePack& y, LaneMask<Width>& out) const;

public:
    // The registers, for loading and storing a pack whole.
    Vector a_, b_, c_;
};

// 3 Width truth values in lanes, all 64 bits set where true.
template <int Width>
class LaneMask {
public:
    using Bits = typename LaneVectors<Width>::Bits;

    LaneMask() = default;
    LaneMask(bool m) {  // NOLINT: a truth value is every lane's
        splat(m, a_);
        splat(m, b_);
        splat(m, c_);
    }
    LaneMask(const Bits& a, const Bits& b, const Bits& c) : a_(a), b_(b), c_(c) {}

    // Lane i, as for a pack.
    bool operator[](int i) const {
        std::int64_t bits;
        std::memcpy(&bits, reinterpret_cast<const char*>(this) + i * sizeof bits, sizeof bits);
        return bits != 0;
    }
    void set(int i, bool m) {
        const std::int64_t bits = m ? -1 : 0;
        std::memcpy(reinterpret_cast<char*>(this) + i * sizeof bits, &bits, sizeof bits);
    }

    friend LaneMask operator&(const LaneMask& x, const LaneMask& y) {
        return LaneMask(x.a_ & y.a_, x.b_ & y.b_, x.c_ & y.c_);
    }
    friend LaneMask operator|(const LaneMask& x, const LaneMask& y) {
        return LaneMask(x.a_ | y.a_, x.b_ | y.b_, x.c_ | y.c_);
    }
    friend LaneMask operator!(const LaneMask& x) {
        return LaneMask(~x.a_, ~x.b_, ~x.c_);
    }
    friend LaneMask select(const LaneMask& m, const LaneMask& x, const LaneMask& y) {
        if constexpr (Width == 4) {
            return LaneMask(m.a_ < 0 ? x.a_ : y.a_, m.b_ < 0 ? x.b_ : y.b_, m.c_ < 0 ? x.c_ : y.c_);
        } else {
            return (x & m) | (y & !m);
        }
    }
    // One bit a lane, the lowest for lane 0.
    friend int lane_bits(const LaneMask& m) {
        return m.lane_bits_of();
    }
    friend bool any(const LaneMask& m) {
        return lane_bits(m) != 0;
    }
    friend bool all(const LaneMask& m) {
        return lane_bits(m) == (1 << LanePack<Width>::lanes) - 1;
    }

private:
    friend class LanePack<Width>;

    static void splat(bool m, Bits& v) {
        for (int i = 0; i < Width; ++i) {
            v[i] = m ? -1 : 0;
        }
    }
    int lane_bits_of() const;

public:
    Bits a_, b_, c_;
};

template <int Width>
struct NumericMask<LanePack<Width>> {
    using type = LaneMask<Width>;
};

// The square root and the lane bits: lane by lane in general, by the AVX2
// instructions for four-wide registers and the AVX-512 ones for eight-wide.
template <int Width>
inline void LanePack<Width>::square_root_into(LanePack& out) const {
    for (int i = 0; i < Width; ++i) {
        out.a_[i] = std::sqrt(a_[i]);
        out.b_[i] = std::sqrt(b_[i]);
        out.c_[i] = std::sqrt(c_[i]);
    }
}

template <int Width>
inline void LanePack<Width>::compared_into(Comparison c, const LanePack& y, LaneMask<Width>& out) const {
    switch (c) {
    case compare_less: out = LaneMask<Width>((Bits)(a_ < y.a_), (Bits)(b_ < y.b_), (Bits)(c_ < y.c_)); break;
    case compare_less_equal: out = LaneMask<Width>((Bits)(a_ <= y.a_), (Bits)(b_ <= y.b_), (Bits)(c_ <= y.c_)); break;
    case compare_greater: out = LaneMask<Width>((Bits)(a_ > y.a_), (Bits)(b_ > y.b_), (Bits)(c_ > y.c_)); break;
    case compare_greater_equal: out = LaneMask<Width>((Bits)(a_ >= y.a_), (Bits)(b_ >= y.b_), (Bits)(c_ >= y.c_)); break;
    case compare_equal: out = LaneMask<Width>((Bits)(a_ == y.a_), (Bits)(b_ == y.b_), (Bits)(c_ == y.c_)); break;
    case compare_not_equal: out = LaneMask<Width>((Bits)(a_ != y.a_), (Bits)(b_ != y.b_), (Bits)(c_ != y.c_)); break;
    }
}

template <int Width>
inline int LaneMask<Width>::lane_bits_of() const {
    int bits = 0;
    for (int i = 0; i < Width; ++i) {
        bits |= (a_[i] != 0 ? 1 : 0) << i;
        bits |= (b_[i] != 0 ? 1 : 0) << (i + Width);
        bits |= (c_[i] != 0 ? 1 : 0) << (i + 2 * Width);
    }
    return bits;
}

#if defined(TWOBODY_HAS_AVX2_LANES)
// The registers are loaded and stored unaligned: where these are not
// inlined (-O0), the pack may lie in the frame of a caller compiled for
// plain x86-64, which aligns it to no more than 16 bytes.
template <>
TWOBODY_AVX2 inline void LanePack<4>::square_root_into(LanePack& out) const {
    const auto in = [](const Vector& x) { return reinterpret_cast<const double*>(&x); };
    const auto to = [](Vector& x) { return reinterpret_cast<double*>(&x); };
    _mm256_storeu_pd(to(out.a_), _mm256_sqrt_pd(_mm256_loadu_pd(in(a_))));
    _mm256_storeu_pd(to(out.b_), _mm256_sqrt_pd(_mm256_loadu_pd(in(b_))));
    _mm256_storeu_pd(to(out.c_), _mm256_sqrt_pd(_mm256_loadu_pd(in(c_))));
}

template <>
TWOBODY_AVX2 inline int LaneMask<4>::lane_bits_of() const {
    return _mm256_movemask_pd(_mm256_loadu_pd(reinterpret_cast<const double*>(&a_))) |
           (_mm256_movemask_pd(_mm256_loadu_pd(reinterpret_cast<const double*>(&b_))) << 4) |
           (_mm256_movemask_pd(_mm256_loadu_pd(reinterpret_cast<const double*>(&c_))) << 8);
}

template <>
TWOBODY_AVX512 inline void LanePack<8>::square_root_into(LanePack& out) const {
    // Every lane by the zero-masked form, whose masked-off lanes GCC 12 does
    // not take for uninitialized (there are none).
    constexpr __mmask8 every_lane = 0xff;
    const auto in = [](const Vector& x) { return reinterpret_cast<const double*>(&x); };
    const auto to = [](Vector& x) { return reinterpret_cast<double*>(&x); };
    _mm512_storeu_pd(to(out.a_), _mm512_maskz_sqrt_pd(every_lane, _mm512_loadu_pd(in(a_))));
    _mm512_storeu_pd(to(out.b_), _mm512_maskz_sqrt_pd(every_lane, _mm512_loadu_pd(in(b_))));
    _mm512_storeu_pd(to(out.c_), _mm512_maskz_sqrt_pd(every_lane, _mm512_loadu_pd(in(c_))));
}

template <>
TWOBODY_AVX512 inline void LanePack<8>::compared_into(Comparison c, const LanePack& y, LaneMask<8>& out) const {
    const auto in = [](const Vector& x) { return reinterpret_cast<const double*>(&x); };
    const __m512d xa = _mm512_loadu_pd(in(a_));
    const __m512d xb = _mm512_loadu_pd(in(b_));
    const __m512d xc = _mm512_loadu_pd(in(c_));
    const __m512d ya = _mm512_loadu_pd(in(y.a_));
    const __m512d yb = _mm512_loadu_pd(in(y.b_));
    const __m512d yc = _mm512_loadu_pd(in(y.c_));
    __mmask8 ka = 0;
    __mmask8 kb = 0;
    __mmask8 kc = 0;
    switch (c) {
    case compare_less:
        ka = _mm512_cmp_pd_mask(xa, ya, _CMP_LT_OS);
        kb = _mm512_cmp_pd_mask(xb, yb, _CMP_LT_OS);
        kc = _mm512_cmp_pd_mask(xc, yc, _CMP_LT_OS);
        break;
    case compare_less_equal:
        ka = _mm512_cmp_pd_mask(xa, ya, _CMP_LE_OS);
        kb = _mm512_cmp_pd_mask(xb, yb, _CMP_LE_OS);
        kc = _mm512_cmp_pd_mask(xc, yc, _CMP_LE_OS);
        break;
    case compare_greater:
        ka = _mm512_cmp_pd_mask(xa, ya, _CMP_GT_OS);
        kb = _mm512_cmp_pd_mask(xb, yb, _CMP_GT_OS);
        kc = _mm512_cmp_pd_mask(xc, yc, _CMP_GT_OS);
        break;
    case compare_greater_equal:
        ka = _mm512_cmp_pd_mask(xa, ya, _CMP_GE_OS);
        kb = _mm512_cmp_pd_mask(xb, yb, _CMP_GE_OS);
        kc = _mm512_cmp_pd_mask(xc, yc, _CMP_GE_OS);
        break;
    case compare_equal:
        ka = _mm512_cmp_pd_mask(xa, ya, _CMP_EQ_OQ);
        kb = _mm512_cmp_pd_mask(xb, yb, _CMP_EQ_OQ);
        kc = _mm512_cmp_pd_mask(xc, yc, _CMP_EQ_OQ);
        break;
    case compare_not_equal:
        ka = _mm512_cmp_pd_mask(xa, ya, _CMP_NEQ_UQ);
        kb = _mm512_cmp_pd_mask(xb, yb, _CMP_NEQ_UQ);
        kc = _mm512_cmp_pd_mask(xc, yc, _CMP_NEQ_UQ);
        break;
    }
    _mm512_storeu_si512(&out.a_, _mm512_movm_epi64(ka));
    _mm512_storeu_si512(&out.b_, _mm512_movm_epi64(kb));
    _mm512_storeu_si512(&out.c_, _mm512_movm_epi64(kc));
}

template <>
TWOBODY_AVX512 inline int LaneMask<8>::lane_bits_of() const {
    return static_cast<int>(_mm512_movepi64_mask(_mm512_loadu_si512(&a_))) |
           (static_cast<int>(_mm512_movepi64_mask(_mm512_loadu_si512(&b_))) << 8) |
           (static_cast<int>(_mm512_movepi64_mask(_mm512_loadu_si512(&c_))) << 16);
}
#endif

static_assert(sizeof(LanePack<4>) == LanePack<4>::lanes * sizeof(double) &&
              sizeof(LaneMask<4>) == LanePack<4>::lanes * sizeof(std::int64_t));
static_assert(sizeof(LanePack<8>) == LanePack<8>::lanes * sizeof(double) &&
              sizeof(LaneMask<8>) == LanePack<8>::lanes * sizeof(std::int64_t));

// Twelve lanes in three AVX2 registers, and twenty-four in three of AVX-512.
using Lanes12 = LanePack<4>;
using Lanes24 = LanePack<8>;

}  // namespace twobody
