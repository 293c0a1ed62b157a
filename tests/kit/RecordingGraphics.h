#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A graphics context for drawing tests: it renders into an image like the software renderer
    and also records every shape it fills (with the fill in force and the shape's bounds) and
    every glyph it draws (with its font), so that a test can check geometry exactly where pixels
    would only show it roughly. Coordinates are those of the painting code; tests paint without
    an origin or transform of their own. */
class RecordingGraphics : public juce::LowLevelGraphicsContext
{
public:
    struct Shape
    {
        juce::FillType fill;
        juce::Rectangle<float> bounds;
        juce::Path path;
    };

    struct Glyph
    {
        juce::Font font;
        juce::FillType fill;
        int glyphNumber;
        juce::AffineTransform transform;
    };

    explicit RecordingGraphics (juce::Image& image)
        : renderer (image)
    {
    }

    std::vector<Shape> shapes;
    std::vector<Glyph> glyphs;
    std::vector<juce::Path> clipPaths;
    std::vector<juce::Font> fontsSet;

    /** The shapes filled in this colour, in drawing order. */
    std::vector<Shape> shapesIn (juce::Colour colour) const
    {
        std::vector<Shape> found;
        for (const auto& shape : shapes)
            if (shape.fill.isColour() && shape.fill.colour == colour)
                found.push_back (shape);
        return found;
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { renderer.setOrigin (o); }
    void addTransform (const juce::AffineTransform& t) override { renderer.addTransform (t); }
    float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return renderer.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return renderer.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { renderer.excludeClipRectangle (r); }

    void clipToPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        auto transformed = path;
        transformed.applyTransform (t);
        clipPaths.push_back (transformed);
        renderer.clipToPath (path, t);
    }

    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { renderer.clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return renderer.clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
    bool isClipEmpty() const override { return renderer.isClipEmpty(); }

    void saveState() override
    {
        fills.push_back (fills.back());
        renderer.saveState();
    }

    void restoreState() override
    {
        if (fills.size() > 1)
            fills.pop_back();
        renderer.restoreState();
    }

    void beginTransparencyLayer (float opacity) override { renderer.beginTransparencyLayer (opacity); }
    void endTransparencyLayer() override { renderer.endTransparencyLayer(); }

    void setFill (const juce::FillType& fill) override
    {
        fills.back() = fill;
        renderer.setFill (fill);
    }

    void setOpacity (float opacity) override { renderer.setOpacity (opacity); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { renderer.setInterpolationQuality (q); }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        record (r.toFloat());
        renderer.fillRect (r, replace);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        record (r);
        renderer.fillRect (r);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        for (const auto& r : list)
            record (r);
        renderer.fillRectList (list);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        auto transformed = path;
        transformed.applyTransform (t);
        shapes.push_back ({ fills.back(), transformed.getBounds(), transformed });
        renderer.fillPath (path, t);
    }

    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { renderer.drawImage (i, t); }

    void drawLine (const juce::Line<float>& line) override { renderer.drawLine (line); }

    void setFont (const juce::Font& font) override
    {
        fontsSet.push_back (font);
        renderer.setFont (font);
    }
    const juce::Font& getFont() override { return renderer.getFont(); }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphs.push_back ({ renderer.getFont(), fills.back(), glyphNumber, t });
        renderer.drawGlyph (glyphNumber, t);
    }

private:
    void record (juce::Rectangle<float> r)
    {
        juce::Path path;
        path.addRectangle (r);
        shapes.push_back ({ fills.back(), r, path });
    }

    juce::LowLevelGraphicsSoftwareRenderer renderer;
    std::vector<juce::FillType> fills { juce::FillType() };
};

/** A transparent ARGB image of the given size (at least 1 x 1 pixels), a recording context that
    draws into it and a Graphics on that context for the drawing under test. */
struct RecordingCanvas
{
    RecordingCanvas (int width, int height)
        : image (juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true),
          context (image)
    {
    }

    juce::Image image;
    RecordingGraphics context;
    juce::Graphics g { context };
};

/** A component's own paint, recorded on a canvas of the component's size. */
struct RecordedPaint : public RecordingCanvas
{
    explicit RecordedPaint (juce::Component& component)
        : RecordingCanvas (component.getWidth(), component.getHeight())
    {
        component.paint (g);
    }
};
