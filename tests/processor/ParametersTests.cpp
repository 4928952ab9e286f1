/*
 * Checks the parameter text helpers and the skew helper. valueToText picks its decimals from the
 * value's size before rounding and switches Hz to kHz. textToValue reads the leading number and
 * gives 0 for words or non-finite input. skewForCentre gives the skew that puts a chosen centre at
 * mid-travel.
 */
#include "processor/Parameters.h"

#include <gtest/gtest.h>

TEST (ValueText, ChoosesDecimalsByMagnitudeBeforeRounding)
{
    struct Case
    {
        float value;
        const char* unit;
        const char* text;
    };

    // 9.999 still gets two decimals, so it prints 10.00 after rounding. 1500 Hz becomes 1.50 kHz
    // while 999 Hz stays in Hz.
    const Case cases[] = {
        { 8.0f, "s", "8.00 s" },
        { 60.0f, "%", "60.0 %" },
        { 100.0f, "%", "100 %" },
        { -36.0f, "dB", "-36.0 dB" },
        { 0.001f, "st", "0.00 st" },
        { 0.004f, "%", "0.00 %" },
        { 9.999f, "s", "10.00 s" },
        { 99.96f, "%", "100.0 %" },
        { -12.0f, "st", "-12.0 st" },
        { 1500.0f, "Hz", "1.50 kHz" },
        { 999.0f, "Hz", "999 Hz" },
        { 3.0f, "", "3.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ambient::valueToText (c.value, c.unit), c.text) << c.value << " " << c.unit;
}

TEST (ValueText, ParsesTheLeadingNumberAndRejectsNonFiniteInput)
{
    EXPECT_FLOAT_EQ (ambient::textToValue ("12.5 s"), 12.5f);
    EXPECT_FLOAT_EQ (ambient::textToValue ("  -3 dB"), -3.0f);
    EXPECT_FLOAT_EQ (ambient::textToValue ("loud"), 0.0f);

    for (auto* text : { "nan", "inf", "-inf", "NaN dB", "infinity" })
        EXPECT_EQ (ambient::textToValue (text), 0.0f) << text;
}

TEST (Skew, PutsTheCentreAtMidTravel)
{
    // The expected value matches log 0.5 / log ((5 - 0.3) / (30 - 0.3)): log 0.5 / log 0.1582 ≈
    // 0.376. A centre at or outside either end gives the linear skew 1.
    EXPECT_NEAR (ambient::skewForCentre (0.3f, 30.0f, 5.0f), 0.375978f, 1e-6f);
    EXPECT_NEAR (ambient::skewForCentre (-12.0f, 12.0f, -1.0f), 0.888470f, 1e-6f);
    EXPECT_NEAR (ambient::skewForCentre (-36.0f, 6.0f, -1.0f), 3.801784f, 1e-5f);
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, -1.0f), 1.0f);
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, 0.0f), 1.0f) << "a centre at the minimum is linear";
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, 100.0f), 1.0f) << "a centre at the maximum is linear";
}
