#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace murlo::test
{

/** Turns a case's description into a test name gtest accepts: letters and digits stay, a
    minus sign (before a digit, or leading a word) becomes "minus", a point between digits "p",
    and every other run of characters one underscore ("cutoff -0.5 Hz" gives
    "cutoff_minus0p5_Hz", "-inf" gives "minusinf", "band-pass" gives "band_pass"). */
inline std::string caseName (const std::string& description)
{
    std::string name;
    const auto isDigit = [] (char c) { return std::isdigit ((unsigned char) c) != 0; };

    for (size_t i = 0; i < description.size(); ++i)
    {
        const auto c = description[i];
        const auto next = i + 1 < description.size() ? description[i + 1] : '\0';

        if (std::isalnum ((unsigned char) c))
            name += c;
        else if (c == '-' && (isDigit (next) || (std::isalpha ((unsigned char) next) && (i == 0 || ! std::isalnum ((unsigned char) description[i - 1])))))
            name += "minus";
        else if (c == '.' && isDigit (next) && ! name.empty() && isDigit (name.back()))
            name += 'p';
        else if (! name.empty() && name.back() != '_')
            name += '_';
    }

    while (! name.empty() && name.back() == '_')
        name.pop_back();

    return name.empty() ? "empty" : name;
}

/** The fourth argument of INSTANTIATE_TEST_SUITE_P for cases that print themselves (an
    operator<< beside the case type): the test is named after what the log prints for it, so
    a failing case reads the same in its name and in its "GetParam() = ..." line. */
struct NameFromDescription
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& info) const
    {
        return caseName (::testing::PrintToString (info.param));
    }
};

} // namespace murlo::test
