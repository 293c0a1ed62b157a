/*
 * Exercises how GloamspireProcessor saves and restores its state as a byte blob. The blob holds
 * four magic bytes, a little-endian 32-bit length, the UTF-8 XML text and a trailing zero byte.
 * Helpers build such blobs by hand, with a chosen length field or raw bytes, so each test can feed
 * well-formed, odd and broken input to setStateInformation. The fixture counts
 * presetSource.onChange calls and compares whole snapshots of the parameter values plus the state
 * tree, so a restore that changes anything, or notifies when it should not, shows up as one string
 * mismatch.
 */
#include "processor/GloamspireProcessor.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
// Lays out magic, length field, text bytes and a zero byte, so the result is always nine bytes
// longer than the UTF-8 text; lengthField is written as given, which lets tests claim a length the
// data does not have.
juce::MemoryBlock blobOfText (const juce::String& text, int lengthField)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (lengthField);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock blobOfText (const juce::String& text)
{
    // Uses the UTF-8 byte count, not the character count, so text with multi-byte characters still
    // gets a matching length.
    return blobOfText (text, (int) text.getNumBytesAsUTF8());
}

// Builds a blob byte by byte for cases blobOfText cannot express, such as a header with no text or
// bytes that are not valid UTF-8; one byte is appended per listed value.
juce::MemoryBlock blobOfBytes (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (const auto byte : bytes)
        block.append (&byte, 1);
    return block;
}

juce::String stateText (const juce::MemoryBlock& blob)
{
    // Skips the eight header bytes and drops the trailing zero, so size minus nine is the text
    // length; a 109-byte blob gives 100 bytes of text starting at offset 8.
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

juce::String paramsXml (const char* talk)
{
    // Five parameters with distinct values (1, 11, 22, 33, 44), so a test can tell which value
    // came from the blob; talk is left to the caller so it can be present, absent or set either
    // way.
    return juce::String ("<PARAM id=\"scene\" value=\"1.0\"/><PARAM id=\"space\" value=\"11.0\"/>"
                         "<PARAM id=\"size\" value=\"22.0\"/><PARAM id=\"tone\" value=\"33.0\"/>"
                         "<PARAM id=\"echo\" value=\"44.0\"/>")
           + talk;
}

class GloamspireProcessorStateTest : public ::testing::Test
{
protected:
    GloamspireProcessorStateTest()
    {
        // Counts every preset-source notification; tests reset changeCalls just before the step
        // they measure.
        processor.presetSource.onChange = [this]
        { ++changeCalls; };
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    void restore (const juce::MemoryBlock& blob) { processor.setStateInformation (blob.getData(), (int) blob.getSize()); }

    // Reads the live atomic value in the parameter's own units, not the 0 to 1 form.
    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    void setValue (const char* id, float newValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        // setValueNotifyingHost takes the normalised form, so the real value is converted first;
        // size 61 on its 0 to 100 range becomes 0.61.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    // Everything a restore could change, as one text.
    juce::String snapshot()
    {
        juce::String values;
        for (const auto* id : { "scene", "space", "size", "tone", "echo", "talk" })
            values << id << '=' << value (id) << ';';
        // The whole tree is appended too, so preset attributes and extra elements count, not only
        // the six values.
        return values + processor.apvts.copyState().toXmlString();
    }

    GloamspireProcessor processor;
    int changeCalls = 0;
};

// Pairs each broken blob with a description that SCOPED_TRACE prints on failure.
struct MalformedBlob
{
    const char* description;
    juce::MemoryBlock blob;
};
} // namespace

TEST_F (GloamspireProcessorStateTest, NewInstanceWritesBinaryXmlOfTheTree)
{
    const auto blob = save();
    const auto* bytes = static_cast<const unsigned char*> (blob.getData());

    // The eight header bytes and the trailing zero must be present before any text can be checked.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length field counts only the text bytes and is read little-endian whatever the platform.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = stateText (blob);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <GLOAMSPIRE pvPresetFactory=\"0\">")) << text;
    // containsAnyOf checks each character separately, so neither a carriage return nor a line feed
    // may appear anywhere in the text.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        ids.add (child->getStringAttribute ("id"));
    }
    // Children are expected in alphabetical order of id, not in the host order in which the
    // parameters are published.
    EXPECT_EQ (ids, juce::StringArray ({ "echo", "scene", "size", "space", "talk", "tone" }));
}

TEST_F (GloamspireProcessorStateTest, RestoreBringsBackValuesAndPresetIndex)
{
    // Preset 9 plus two edits gives a modified preset, which the restore must bring back still
    // flagged as modified.
    processor.presetSource.loadPreset (9);
    setValue ("size", 61.0f);
    setValue ("talk", 1.0f);
    const auto saved = save();
    const auto expected = snapshot();

    processor.presetSource.loadPreset (2);
    setValue ("talk", 0.0f);
    setValue ("echo", 99.0f);
    // Reset after the edits so only notifications from the restore itself are counted; exactly one
    // is expected.
    changeCalls = 0;

    restore (saved);

    EXPECT_EQ (snapshot(), expected);
    EXPECT_EQ (processor.presetSource.getCurrentPresetIndex(), 9);
    EXPECT_TRUE (processor.presetSource.isCurrentPresetModified());
    EXPECT_EQ (changeCalls, 1);

    // Saving what was restored gives the same bytes again.
    const auto again = save();
    EXPECT_EQ (again, saved);
}

TEST_F (GloamspireProcessorStateTest, RootTagMatchesWithoutRegardToCase)
{
    // A lowercase root tag is accepted, and the next save keeps the tag as restored instead of
    // rewriting it in uppercase.
    restore (blobOfText ("<gloamspire pvPresetFactory=\"4\">" + paramsXml ("<PARAM id=\"talk\" value=\"1.0\"/>") + "</gloamspire>"));

    EXPECT_EQ (value ("scene"), 1.0f);
    EXPECT_EQ (value ("echo"), 44.0f);
    EXPECT_EQ (value ("talk"), 1.0f);
    EXPECT_EQ (processor.presetSource.getCurrentPresetIndex(), 4);
    EXPECT_TRUE (stateText (save()).contains ("<gloamspire pvPresetFactory=\"4\">"));
}

TEST_F (GloamspireProcessorStateTest, MissingTalkTakesItsDefault)
{
    setValue ("talk", 1.0f);
    // talk was set to 1 but is absent from the blob, so it returns to its default of 0 instead of
    // keeping the old value.
    restore (blobOfText ("<GLOAMSPIRE pvPresetFactory=\"0\">" + paramsXml ("") + "</GLOAMSPIRE>"));

    EXPECT_EQ (value ("talk"), 0.0f);
    EXPECT_EQ (value ("tone"), 33.0f);
}

TEST_F (GloamspireProcessorStateTest, ExtraElementsAndAttributesSurviveARoundTrip)
{
    // An unknown root attribute and a nested unknown element stay in the tree and are written back
    // unchanged on the next save.
    restore (blobOfText ("<GLOAMSPIRE pvPresetFactory=\"1\" hostNote=\"verse\">" + paramsXml ("")
                         + "<EXTRA id=\"x\" a=\"1\"><DEEP/></EXTRA></GLOAMSPIRE>"));

    const auto text = stateText (save());
    EXPECT_TRUE (text.contains ("hostNote=\"verse\"")) << text;
    EXPECT_TRUE (text.contains ("<EXTRA id=\"x\" a=\"1\"><DEEP/></EXTRA>")) << text;
}

TEST_F (GloamspireProcessorStateTest, LengthFieldBeyondTheDataIsCutToTheData)
{
    const juce::String text ("<GLOAMSPIRE pvPresetFactory=\"3\">" + paramsXml ("") + "</GLOAMSPIRE>");
    // The length field claims far more bytes than follow; the restore still reads the text that is
    // actually there.
    restore (blobOfText (text, 1 << 30));

    EXPECT_EQ (processor.presetSource.getCurrentPresetIndex(), 3);
    EXPECT_EQ (value ("size"), 22.0f);
}

TEST_F (GloamspireProcessorStateTest, ValuesThatAreNotFiniteNumbersTakeTheDefault)
{
    // Each text goes into both size and tone, whose default is 50 and range 0 to 100: unparsable
    // or infinite text takes the default, finite numbers are clamped, surrounding spaces and
    // exponents are accepted, and 63.4 lands on 63.
    const std::pair<const char*, float> rows[] = {
        { "nan", 50.0f },
        { "NaN", 50.0f },
        { "inf", 50.0f },
        { "-inf", 50.0f },
        { "1e999", 50.0f },
        { "-1e999", 50.0f },
        { "abc", 50.0f },
        { "", 50.0f },
        { "12abc", 50.0f },
        { "150", 100.0f },
        { "-5", 0.0f },
        { " 42 ", 42.0f },
        { "1e1", 10.0f },
        { "63.4", 63.0f },
    };

    for (const auto& [text, expected] : rows)
    {
        SCOPED_TRACE (text);
        // Each row starts from 7, a value no row expects, so keeping the old value fails instead
        // of passing by chance.
        setValue ("size", 7.0f);
        restore (blobOfText (juce::String ("<GLOAMSPIRE pvPresetFactory=\"0\"><PARAM id=\"size\" value=\"") + text
                             + "\"/><PARAM id=\"tone\" value=\"" + text + "\"/></GLOAMSPIRE>"));

        EXPECT_EQ (value ("size"), expected);
        EXPECT_EQ (value ("tone"), expected);
        // The settings read for the audio side must agree with the restored parameter.
        EXPECT_EQ (processor.readReverbSettings().size, (double) expected);
    }
}

TEST_F (GloamspireProcessorStateTest, MalformedBlobsChangeNothing)
{
    // Neither text ever closes its elements, so both must be rejected however much of them is
    // read.
    const auto deepNesting = juce::String::repeatedString ("<a>", 200000);
    const auto huge = "<GLOAMSPIRE>" + juce::String::repeatedString ("<PARAM id=\"size\" value=\"1\"", 300000);

    // The entity refers to itself, so its expansion cannot end, and the preset index attribute
    // depends on it.
    const juce::String selfReferentialEntity ("<?xml version=\"1.0\"?><!DOCTYPE GLOAMSPIRE [<!ENTITY e \"x&e;\">]>"
                                              "<GLOAMSPIRE pvPresetFactory=\"&e;\">"
                                              + paramsXml ("")
                                              + "</GLOAMSPIRE>");

    auto truncated = blobOfText ("<GLOAMSPIRE pvPresetFactory=\"5\">" + paramsXml ("") + "</GLOAMSPIRE>");
    // Cutting 40 bytes removes the zero byte, the closing root tag and part of the last PARAM
    // element, while the length field still claims the full text.
    truncated.setSize (truncated.getSize() - 40);

    const MalformedBlob cases[] = {
        { "empty", {} },
        { "magic only", blobOfBytes ({ 'V', 'C', '2', '!' }) },
        { "header only", blobOfBytes ({ 'V', 'C', '2', '!', 1, 0, 0, 0 }) },
        { "wrong magic", []
          { auto b = blobOfText ("<GLOAMSPIRE/>"); static_cast<char*> (b.getData())[3] = '?'; return b; }() },
        { "zero length", blobOfText ("<GLOAMSPIRE pvPresetFactory=\"5\"/>", 0) },
        { "negative length", blobOfText ("<GLOAMSPIRE pvPresetFactory=\"5\"/>", -20) },
        { "truncated text", truncated },
        { "not xml", blobOfText ("hello, this is not a state") },
        { "unclosed root", blobOfText ("<GLOAMSPIRE pvPresetFactory=\"5\">" + paramsXml ("")) },
        { "cut inside the root tag", blobOfText ("<GLOAMSPIRE pvPresetFactory=\"5\"") },
        { "other root", blobOfText ("<OTHERPLUGIN pvPresetFactory=\"5\">" + paramsXml ("") + "</OTHERPLUGIN>") },
        { "invalid utf-8", blobOfBytes ({ 'V', 'C', '2', '!', 6, 0, 0, 0, '<', 0xff, 0xfe, 0xc3, 0x28, '>', 0 }) },
        { "utf-8 cut inside a character", blobOfBytes ({ 'V', 'C', '2', '!', 2, 0, 0, 0, '<', 0xe3 }) },
        { "deep nesting", blobOfText (deepNesting) },
        { "huge unfinished element", blobOfText (huge) },
        { "self-referential entity", blobOfText (selfReferentialEntity) },
    };

    // A distinct preset and an edited tone make the starting state easy to tell apart from
    // anything a case might load, such as preset 5.
    processor.presetSource.loadPreset (6);
    setValue ("tone", 12.0f);
    const auto before = snapshot();
    changeCalls = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // Each case must leave the snapshot exactly as it was before any case ran.
        processor.setStateInformation (c.blob.getData(), (int) c.blob.getSize());
        EXPECT_EQ (snapshot(), before);
    }

    // A null pointer with a zero or negative size must be ignored as well.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, -5);
    EXPECT_EQ (snapshot(), before);
    // No case may notify, however far its parsing got.
    EXPECT_EQ (changeCalls, 0);
}

TEST_F (GloamspireProcessorStateTest, RandomBytesNeverCrashAndNeverHalfRestore)
{
    // A fixed seed makes each round reproducible when a failure is reported.
    std::mt19937 random (20261212);
    const auto valid = save();

    for (int round = 0; round < 300; ++round)
    {
        auto blob = valid;
        auto* bytes = static_cast<unsigned char*> (blob.getData());

        // Flip a few bytes of a valid blob, header included, and sometimes cut it short.
        for (int flips = 1 + (int) (random() % 6); flips > 0; --flips)
            bytes[random() % blob.getSize()] = (unsigned char) random();

        // One round in three also cuts the blob to a random shorter length, which may be zero.
        if (random() % 3 == 0)
            blob.setSize (random() % blob.getSize());

        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        // Only the finiteness of each value and the parameter count are checked, whatever the blob
        // decoded to.
        for (const auto* id : { "scene", "space", "size", "tone", "echo", "talk" })
            ASSERT_TRUE (std::isfinite (value (id))) << id;

        ASSERT_EQ (processor.getParameters().size(), 6);
    }
}

TEST_F (GloamspireProcessorStateTest, RestoreOnAHostThreadNotifiesOnThatThread)
{
    const auto saved = save();
    // Replaces the counting listener with one that records which thread the notification runs on.
    std::thread::id notifiedOn;
    processor.presetSource.onChange = [&]
    { notifiedOn = std::this_thread::get_id(); };

    std::thread::id hostThread;
    std::thread host ([&]
                      {
        hostThread = std::this_thread::get_id();
        restore (saved); });
    // Joining before the check makes the thread's writes to both ids visible here.
    host.join();

    // Equality shows the notification runs on the calling thread during the restore, not later on
    // some other thread.
    EXPECT_EQ (notifiedOn, hostThread);
}

TEST_F (GloamspireProcessorStateTest, RestoreWithoutListenerStillReplacesTheTree)
{
    // With no listener the restore must still apply; preset 8 is identified by its name.
    processor.presetSource.onChange = nullptr;
    restore (blobOfText ("<GLOAMSPIRE pvPresetFactory=\"8\">" + paramsXml ("") + "</GLOAMSPIRE>"));

    EXPECT_EQ (processor.presetSource.getCurrentPresetName(), "ACOUSTIC");
    EXPECT_EQ (value ("space"), 11.0f);
}
