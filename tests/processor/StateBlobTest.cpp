/*
 * Checks StateBlob against hand-built state blobs and value trees. The first test expects nesting
 * up to 64 elements to be accepted and 65 to be refused. Depth hidden in comments, CDATA or
 * attribute values does not count, and neither do siblings. It also expects any DOCTYPE (in either
 * case), text that is not XML and cut-off tags to be refused. The second test expects blobs
 * without readable text to pass. The third expects dropNonFiniteParameterValues to remove only
 * non-finite value attributes of PARAM elements.
 */
#include "processor/StateBlob.h"

#include <gtest/gtest.h>

namespace
{
// Wraps text the way the framework stores XML state: a header, a 32-bit length, the UTF-8 bytes
// and a terminating zero.
juce::MemoryBlock blobOfText (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // The length counts UTF-8 bytes, not characters, and leaves out the terminating zero.
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String nested (int depth)
{
    // For example, depth 2 gives an opening tag nested inside another, followed by both closing
    // tags.
    return juce::String::repeatedString ("<a x=\"1\">", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

TEST (StateBlobTest, AcceptsWhatStatesHoldAndRefusesWhatRecursesOrIsCutShort)
{
    const std::pair<juce::String, bool> rows[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <GLOAMSPIRE pvPresetFactory=\"0\"><PARAM id=\"echo\" value=\"30.0\"/></GLOAMSPIRE>", true },
        { nested (64), true },
        { nested (65), false },
        { "<a><!-- <b><c><d> -->" + nested (63) + "</a>", true },
        { "<a><![CDATA[" + nested (100) + "]]></a>", true },
        { "<a note=\"<b><c>\">" + nested (63) + "</a>", true },
        { "<a/><a/><a/>" + nested (64), true },
        { "<!DOCTYPE a [<!ENTITY e \"x&e;\">]><a>&e;</a>", false },
        { "<!doctype a><a/>", false },
        { "not xml at all", false },
        { "<GLOAMSPIRE pvPresetFactory=\"5\"", false },
        { "<GLOAMSPIRE", false },
        { "<GLOAMSPIRE/> \r\n", true },
        { "", true },
    };

    for (const auto& [text, safe] : rows)
    {
        const auto blob = blobOfText (text);
        // The first 80 characters of the row are printed to identify a failing row.
        EXPECT_EQ (StateBlob::isSafeToParse (blob.getData(), (int) blob.getSize()), safe) << text.substring (0, 80);
    }
}

TEST (StateBlobTest, LeavesBlobsWithoutTextToTheFramework)
{
    // Read as the little-endian length that blobOfText writes, bytes 0, 0, 0, 0x80 give
    // 0x80000000, a negative int.
    const char header[] = { 'V', 'C', '2', '!', 0, 0, 0, (char) 0x80, '<' };

    EXPECT_TRUE (StateBlob::isSafeToParse (nullptr, 0));
    // Eight bytes hold the header and the length but no text at all.
    EXPECT_TRUE (StateBlob::isSafeToParse (header, 8));
    EXPECT_TRUE (StateBlob::isSafeToParse (header, 9));
}

TEST (StateBlobTest, DropsOnlyParameterValuesThatAreNotFiniteNumbers)
{
    auto state = juce::ValueTree::fromXml ("<S><PARAM id=\"a\" value=\"nan\"/><PARAM id=\"b\" value=\"2.5\"/>"
                                           "<PARAM id=\"c\" value=\"inf\" other=\"nan\"/><OTHER value=\"nan\"/>"
                                           "<PARAM id=\"d\"/></S>");
    // Only a and c lose their value attribute. The other attribute on c, the OTHER element and the
    // valueless d all stay.
    StateBlob::dropNonFiniteParameterValues (state);

    EXPECT_EQ (state.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<S><PARAM id=\"a\"/><PARAM id=\"b\" value=\"2.5\"/><PARAM id=\"c\" other=\"nan\"/><OTHER value=\"nan\"/>"
               "<PARAM id=\"d\"/></S>");
}
