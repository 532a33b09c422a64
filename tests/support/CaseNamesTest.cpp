/*
 * Checks caseName against sample descriptions, then walks every test registered in this binary and
 * requires each parameterised one to have a non-numeric case name and a parameter printed as text.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <cctype>
#include <string>

// A failing case must say what it was: every parameterised test in this binary carries a
// readable name and prints its parameter as text, never as gtest's "N-byte object <...>".

TEST (TestCaseNames, DescriptionsBecomeValidNames)
{
    using murlo::test::caseName;
    EXPECT_EQ (caseName ("cutoff -0.5 Hz"), "cutoff_minus0p5_Hz");
    EXPECT_EQ (caseName ("attribute '-inf'"), "attribute_minusinf");
    EXPECT_EQ (caseName ("band-pass 440 Hz, Q 8"), "band_pass_440_Hz_Q_8");
    // The final "." has no digit after it, so it becomes an underscore that the trailing trim
    // removes.
    EXPECT_EQ (caseName ("1.5 samples rounds to 2."), "1p5_samples_rounds_to_2");
    // The quotes and space before "is" meet an empty name, so they add nothing and no leading
    // underscore appears.
    EXPECT_EQ (caseName ("'' is false"), "is_false");
    // Only separators leave the name empty, which falls back to "empty".
    EXPECT_EQ (caseName ("  "), "empty");
}

TEST (TestCaseNames, EveryParameterisedCaseIsNamedAndPrintable)
{
    const auto& unitTest = *::testing::UnitTest::GetInstance();

    for (int s = 0; s < unitTest.total_test_suite_count(); ++s)
    {
        const auto& suite = *unitTest.GetTestSuite (s);

        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const auto& info = *suite.GetTestInfo (t);
            // Tests that are not parameterised have no printed parameter and are skipped.
            if (info.value_param() == nullptr)
                continue;

            const std::string name = info.name();
            const std::string full = std::string (suite.name()) + "." + name;
            const auto slash = name.rfind ('/');
            ASSERT_NE (slash, std::string::npos) << full;

            // Without a name generator gtest names the case by its index, so a case part made only
            // of digits means no readable name was given.
            const auto caseText = name.substr (slash + 1);
            const auto onlyDigits = ! caseText.empty()
                                 && caseText.find_first_not_of ("0123456789") == std::string::npos;
            EXPECT_FALSE (onlyDigits) << full << " has no readable case name (4th argument of INSTANTIATE_TEST_SUITE_P)";
            EXPECT_EQ (std::string (info.value_param()).find ("-byte object"), std::string::npos)
                << full << " prints its parameter as raw bytes: give the case type an operator<<";
        }
    }
}
