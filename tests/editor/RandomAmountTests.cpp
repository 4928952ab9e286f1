// The random amount as typed into and shown by the random bar's label.
#include "editor/RandomAmount.h"

#include <gtest/gtest.h>

#include <cmath>

// Each case pins what typed text becomes: the number read as a percentage and divided by 100,
// clamped to 0..1, with text that is empty, not a number or not finite giving 0, so "12.5" gives
// 0.125 and "250" gives 1.
TEST (RandomAmountText, TypedTextBecomesAFiniteAmountInRange)
{
    struct Case
    {
        const char* typed;
        float amount;
    };

    const Case cases[] {
        { "12.5", 0.125f },
        { "30", 0.3f },
        { "250", 1.0f },
        { "-5", 0.0f },
        { "abc", 0.0f },
        { "", 0.0f },
        { "45 %", 0.45f },
        { " 7", 0.07f },
        { "nan", 0.0f },
        { "NaN", 0.0f },
        { "inf", 0.0f },
        { "-inf", 0.0f },
        { "1e999", 0.0f },
        { "100", 1.0f },
        { "0.4", 0.004f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto amount = ambient::amountFromText (c.typed);
        EXPECT_TRUE (std::isfinite (amount));
        EXPECT_FLOAT_EQ (amount, c.amount);
    }
}

// The half rounds to the even neighbour: 12.5 shows as 12 and 13.5 as 14.
TEST (RandomAmountText, TheLabelShowsAWholePercentageWithHalvesToEven)
{
    EXPECT_EQ (ambient::amountLabelText (0.125f), "12 %");
    EXPECT_EQ (ambient::amountLabelText (0.135f), "14 %");
    EXPECT_EQ (ambient::amountLabelText (0.3f), "30 %");
    EXPECT_EQ (ambient::amountLabelText (1.0f), "100 %");
    EXPECT_EQ (ambient::amountLabelText (0.0f), "0 %");
}
