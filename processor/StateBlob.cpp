#include "StateBlob.h"

#include <algorithm>

namespace StateBlob
{
namespace
{
    // Our own state is two levels deep; extra elements that a restored state may carry get
    // generous room below this limit, far below what would strain a host thread's stack.
    constexpr int maximumNesting = 64;

    bool startsWith (const char* text, const char* end, const char* prefix, bool ignoreCase)
    {
        for (; *prefix != 0; ++prefix, ++text)
        {
            if (text >= end)
                return false;

            const auto a = ignoreCase ? juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) (unsigned char) *text) : (juce::juce_wchar) (unsigned char) *text;
            if (a != (juce::juce_wchar) (unsigned char) *prefix)
                return false;
        }

        return true;
    }

    const char* skipPast (const char* text, const char* end, const char* terminator)
    {
        for (; text < end; ++text)
            if (startsWith (text, end, terminator, false))
                return text + std::strlen (terminator);

        return end;
    }

    // Skips a start or end tag from its '<' to just past its '>', honouring quoted attribute
    // values; reports whether the tag closes itself ("/>").
    const char* skipTag (const char* text, const char* end, bool& selfClosing)
    {
        char quote = 0;
        char previous = 0;

        for (++text; text < end; ++text)
        {
            const auto c = *text;

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                selfClosing = (previous == '/');
                return text + 1;
            }

            previous = c;
        }

        selfClosing = true;
        return end;
    }

    // A well-formed document ends with the '>' of its root's end tag (or of a comment or
    // instruction after it). The framework's parser takes a text that stops inside the root's
    // start tag for a complete, empty root, which would reset every parameter: such a truncated
    // state must be ignored instead.
    bool endsWithATag (const char* text, const char* end)
    {
        const auto* last = std::find (text, end, '\0');

        while (last > text && juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) last[-1]))
            --last;

        return last > text && last[-1] == '>';
    }

    bool isSafeText (const char* text, const char* end)
    {
        if (! endsWithATag (text, end))
            return false;

        int depth = 0;

        while (text < end && *text != 0)
        {
            if (*text != '<')
            {
                ++text;
                continue;
            }

            if (startsWith (text, end, "<!--", false))
                text = skipPast (text, end, "-->");
            else if (startsWith (text, end, "<![CDATA[", false))
                text = skipPast (text, end, "]]>");
            else if (startsWith (text, end, "<!DOCTYPE", true))
                return false;
            else if (startsWith (text, end, "<?", false) || startsWith (text, end, "<!", false))
                text = skipPast (text, end, ">");
            else if (startsWith (text, end, "</", false))
            {
                depth = juce::jmax (depth - 1, 0);
                text = skipPast (text, end, ">");
            }
            else
            {
                bool selfClosing = false;
                text = skipTag (text, end, selfClosing);

                if (! selfClosing && ++depth > maximumNesting)
                    return false;
            }
        }

        return true;
    }

    // The whole text, trimmed, must read as one finite number.
    bool isFiniteNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();

        if (trimmed.isEmpty())
            return false;

        auto position = trimmed.getCharPointer();
        const auto value = juce::CharacterFunctions::readDoubleValue (position);
        return position.isEmpty() && std::isfinite (value);
    }
} // namespace

bool isSafeToParse (const void* data, int sizeInBytes)
{
    // The framework's binary XML: a 4-byte magic, a 4-byte little-endian length, the text.
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize)
        return true;

    const auto* bytes = static_cast<const char*> (data);
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return true;

    const auto* text = bytes + headerSize;
    return isSafeText (text, text + juce::jmin (length, sizeInBytes - headerSize));
}

void dropNonFiniteParameterValues (juce::ValueTree& state)
{
    static const juce::Identifier parameterType ("PARAM");
    static const juce::Identifier valueProperty ("value");

    for (auto child : state)
    {
        if (! child.hasType (parameterType) || ! child.hasProperty (valueProperty))
            continue;

        const auto& value = child.getProperty (valueProperty);
        const auto finite = value.isString() ? isFiniteNumber (value.toString())
                                             : (value.isInt() || value.isInt64() || value.isBool() || (value.isDouble() && std::isfinite ((double) value)));

        if (! finite)
            child.removeProperty (valueProperty, nullptr);
    }
}
} // namespace StateBlob
