#include "toolkit/EditValueText.h"

#include "processor/NumberText.h"
#include "processor/OrrinParameterChoice.h"

#include <cmath>

namespace orrin
{

namespace
{
    /** True when the text begins with a number the way the parameters read numbers: blanks,
        an optional sign, then a digit or a point followed by a digit. */
    bool startsWithNumber (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        if (*p == '+' || *p == '-')
            ++p;

        if (*p == '.')
            ++p;

        return juce::CharacterFunctions::isDigit (*p);
    }

    /** The parameter's own word for the value the text parses to ("off", "Center", "-inf",
        a choice name) is as good as a number. */
    bool isOwnWordFor (const juce::AudioProcessorParameter& parameter, const juce::String& text, float normalised)
    {
        return parameter.getText (normalised, 1024).trim().equalsIgnoreCase (text);
    }
}

std::optional<float> EditValueText::parse (const juce::AudioProcessorParameter& parameter, const juce::String& typed)
{
    const auto text = typed.trim();

    if (text.isEmpty())
        return std::nullopt;

    const float normalised = parameter.getValueForText (text);

    if (! std::isfinite (normalised))
        return std::nullopt;

    // A choice list knows only its own texts, compared as the parameter compares them.
    if (dynamic_cast<const OrrinParameterChoice*> (&parameter) != nullptr)
    {
        if (parameter.getText (normalised, 1024) == text)
            return normalised;

        return std::nullopt;
    }

    if (startsWithNumber (text))
    {
        const double number = numberText::readDouble (text);

        if (std::isfinite (number) && std::abs (number) <= (double) std::numeric_limits<float>::max())
            return normalised;

        return std::nullopt;
    }

    if (isOwnWordFor (parameter, text, normalised))
        return normalised;

    return std::nullopt;
}

} // namespace orrin
