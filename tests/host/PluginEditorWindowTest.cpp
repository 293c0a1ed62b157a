#include "tests/host/HostedPlugin.h"
#include "tests/host/WindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{
/** An audio thread as a host runs one: blocks of a sung-like tone through the plug-in, one after
    another, until stopped. */
class AudioThread
{
public:
    AudioThread (juce::AudioPluginInstance& pluginToRun, int blockSizeToUse)
        : plugin (pluginToRun),
          blockSize (blockSizeToUse)
    {
        thread = std::thread ([this]
                              { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                // 220 Hz at 48 kHz, about -12 dBFS.
                const auto sample = static_cast<float> (0.25 * std::sin (phase));
                phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0;
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }

            plugin.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::yield();
        }
    }

    juce::AudioPluginInstance& plugin;
    const int blockSize;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

/** A bare top-level window holding the plug-in's editor, as a host's plug-in window does. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow)
        : editor (editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        setTopLeftPosition (40, 40);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeChildComponent (&editor); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    /** The window's pixels as the X server shows them, or an invalid image. */
    juce::Image capture() const
    {
        CapturedWindow captured;

        if (getPeer() == nullptr || ! captureWindow (reinterpret_cast<unsigned long> (getWindowHandle()), captured))
            return {};

        juce::Image image (juce::Image::RGB, captured.width, captured.height, false);
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < captured.height; ++y)
            for (int x = 0; x < captured.width; ++x)
                bitmap.setPixelColour (x, y, juce::Colour (captured.pixels[static_cast<size_t> (y * captured.width + x)]));

        return image;
    }

private:
    juce::AudioProcessorEditor& editor;
};

/** The panel's backdrop shows in the window's top left corner once the plug-in has painted. */
bool showsThePanel (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto corner = image.getPixelAt (2, 2);
    return corner.getBlue() > 0x28 && corner.getBlue() < 0x40 && corner.getRed() > 0x18 && corner.getRed() < 0x30;
}

/** Runs the message loop until the window shows the plug-in's panel, then a little longer so that
    the timers have drawn levels; gives up after ten seconds. */
juce::Image waitForThePanel (const HostWindow& window)
{
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        if (showsThePanel (window.capture()))
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
            return window.capture();
        }
    }

    return window.capture();
}

/** How many pixels of an area (in window pixels) are lighter than the card they lie on. */
int lightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.35f)
                ++count;

    return count;
}

/** Where the screenshots go, from SCREENSHOT_DIR; none when it is not set. */
juce::File screenshotFile()
{
    const char* directory = std::getenv ("SCREENSHOT_DIR");
    const char* language = std::getenv ("EXPECTED_INTERFACE_LANGUAGE");

    if (directory == nullptr)
        return {};

    return juce::File (juce::String (directory)).getChildFile ("editor-" + juce::String (language != nullptr ? language : "default") + ".png");
}

void save (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    EXPECT_TRUE (png.writeImageToStream (image, stream));
}
} // namespace

TEST (PluginEditorWindowTest, OpensShowsThePanelAndClosesThreeTimesWhileAudioRuns)
{
    auto plugin = createPluginUnderTest (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (48000.0, 512);
    AudioThread audio (*plugin, 512);

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE ("opening " + juce::String (opening));
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        {
            HostWindow window (*editor);
            const auto shown = waitForThePanel (window);
            ASSERT_TRUE (showsThePanel (shown)) << "the plug-in never painted its panel";

            // The plug-in's view sets the window's size, and the host cannot change it.
            EXPECT_EQ (editor->getWidth(), 800);
            EXPECT_EQ (editor->getHeight(), 488);
            EXPECT_EQ (shown.getWidth(), 800);
            EXPECT_EQ (shown.getHeight(), 488);

            // The panel fills the window to its bottom right corner: the backdrop, not the
            // host's black.
            const auto last = shown.getPixelAt (799, 487);
            EXPECT_GT (last.getRed() + last.getGreen() + last.getBlue(), 0x40) << last.toString();

            // The Japanese subtitle beside "SCENE" shows only in a Japanese interface.
            const auto subtitle = lightPixels (shown, { 107, 115, 28, 17 });
            if (const char* language = std::getenv ("EXPECTED_INTERFACE_LANGUAGE"))
            {
                if (juce::String (language) == "ja")
                    EXPECT_GT (subtitle, 10);
                else
                    EXPECT_EQ (subtitle, 0);
            }

            if (opening == 0)
                if (const auto file = screenshotFile(); file != juce::File())
                    save (shown, file);

            if (auto* child = editor->getChildComponent (0))
            {
                editor->setSize (1000, 600);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (0, 0, 800, 488));
            }
        }

        // The host closes the view; the processor goes on.
        editor.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    const auto blocks = audio.blocksProcessed();
    audio.stop();
    plugin->releaseResources();

    EXPECT_GT (blocks, 0) << "the audio thread never ran";
}
