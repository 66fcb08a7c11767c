#include "common/exact_products.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace twobody {
namespace {

// The two differences of products, each checked by every test below.
struct Combination {
    const char* name;
    DifferenceOfProducts difference;
};
constexpr Combination combinations[] = {
    {"kahan_difference_of_products", kahan_difference_of_products},
    {"difference_of_exact_products", difference_of_exact_products},
};

// Integers below 2^31 are doubles whose products, below 2^62, round in a
// double but not in 64-bit integers: the exact difference of two products
// of them is an integer, and so is every double either difference can
// give for them.
TEST(DifferenceOfProducts, WithinTwoUlpsOfTheExactDifferenceOfCancellingProducts) {
    for (const Combination& combination : combinations) {
        std::mt19937_64 draw(20260522);
        std::uniform_int_distribution<std::int64_t> mantissa(std::int64_t{1} << 30, (std::int64_t{1} << 31) - 1);
        std::uniform_int_distribution<std::int64_t> nudge(-1000, 1000);
        int plain_wrong = 0;
        for (int k = 0; k < 100000; ++k) {
            // x2 y2 within a few parts in 2^30 of x1 y1: the products cancel.
            const std::int64_t x1 = mantissa(draw);
            const std::int64_t y1 = mantissa(draw);
            const std::int64_t x2 = x1 + nudge(draw);
            const std::int64_t y2 = y1 + nudge(draw);
            const std::int64_t exact = x1 * y1 - x2 * y2;
            const double got = combination.difference(static_cast<double>(x1), static_cast<double>(y1),
                                                      static_cast<double>(x2), static_cast<double>(y2));
            ASSERT_EQ(got, std::trunc(got)) << combination.name;
            const std::int64_t error = static_cast<std::int64_t>(got) - exact;
            ASSERT_LE(std::fabs(static_cast<double>(error)), 0x1p-52 * std::fabs(static_cast<double>(exact)))
                << combination.name << " " << k;
            const double plain = static_cast<double>(x1) * static_cast<double>(y1) -
                                 static_cast<double>(x2) * static_cast<double>(y2);
            plain_wrong += static_cast<std::int64_t>(plain) != exact;
        }
        // The plain difference loses the digits that the rounding of the
        // products carried, on most of these.
        EXPECT_GT(plain_wrong, 50000) << combination.name;
    }
}

// The excess of two_product is exact: product - excess, formed in 64-bit
// integers from products of integers below 2^31, is x y.
TEST(TwoProduct, ExcessIsWhatRoundingAddedExactly) {
    std::mt19937_64 draw(20261225);
    std::uniform_int_distribution<std::int64_t> mantissa(std::int64_t{1} << 30, (std::int64_t{1} << 31) - 1);
    for (int k = 0; k < 10000; ++k) {
        const std::int64_t x = mantissa(draw);
        const std::int64_t y = mantissa(draw);
        const ExactProduct p = two_product(static_cast<double>(x), static_cast<double>(y));
        ASSERT_EQ(static_cast<std::int64_t>(p.product) - static_cast<std::int64_t>(p.excess), x * y) << k;
    }
}

TEST(DifferenceOfProducts, KeepsWhatThePlainDifferenceRoundsAway) {
    struct Case {
        double x1, y1, x2, y2, difference;
    };
    const Case cases[] = {
        {1.0 + 0x1p-30, 1.0 - 0x1p-30, 1.0, 1.0, -0x1p-60},           // 1 - 2^-60 less 1
        {1.0, 1.0, 1.0 + 0x1p-30, 1.0 - 0x1p-30, 0x1p-60},
        {1.0 + 0x1p-52, 1.0 + 0x1p-52, 1.0, 1.0 + 0x1p-51, 0x1p-104},  // (1 + u)^2 - (1 + 2u)
        {3.0, 5.0, 5.0, 3.0, 0.0},
        // Operands beyond 2^996, whose products are doubles: nothing is
        // scaled, so nothing overflows.
        {0x1p1000 * (1.0 + 0x1p-30), 1.0 - 0x1p-30, 0x1p1000, 1.0, -0x1p940},
        {0x1p-20, 0x1p1020 * (1.0 + 0x1p-52), 0x1p1000, 1.0, 0x1p948},
    };
    for (const Combination& combination : combinations) {
        for (const Case& c : cases) {
            EXPECT_EQ(combination.difference(c.x1, c.y1, c.x2, c.y2), c.difference)
                << combination.name << " " << c.x1 << " " << c.x2;
        }
    }
}

}  // namespace
}  // namespace twobody
