// The page's own painting: the guard-rail read-outs, the map read-out, the
// density caption and the headings, read back from the glyphs that paint
// draws, in Swedish and in English.

#include <gtest/gtest.h>

#include "LanguageTestSupport.h"
#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"

#include <map>
#include <vector>

namespace
{
struct PaintTag
{
};

// A software renderer that also notes every glyph it draws. Glyphs are turned
// back into characters through the drawing font's own character map; the
// renderer does not draw white space, so the texts read back without spaces.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder(const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer(image) {}

    void drawGlyph(int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto& font = getFont();
        const juce::String key = font.getTypefaceName() + "|" + font.getTypefaceStyle();
        auto& map = glyphMaps[key];
        if (map.empty())
            map = makeGlyphMap(font);
        const auto found = map.find(glyphNumber);
        glyphs.push_back({ found != map.end() ? found->second : (juce::juce_wchar) '?', t.getTranslationX(),
                           t.getTranslationY(), font.getHeight() });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, t);
    }

    // The drawn texts, one per run of glyphs on one baseline at one height.
    juce::StringArray texts() const
    {
        juce::StringArray runs;
        juce::String current;
        const Glyph* last = nullptr;
        for (const auto& g : glyphs)
        {
            const bool sameRun = last != nullptr && std::abs(g.y - last->y) < 0.5f && g.height == last->height
                                 && g.x > last->x && g.x - last->x < 2.5f * g.height;
            if (! sameRun && current.isNotEmpty())
            {
                runs.add(current);
                current.clear();
            }
            current += juce::String::charToString(g.character);
            last = &g;
        }
        if (current.isNotEmpty())
            runs.add(current);
        return runs;
    }

private:
    struct Glyph
    {
        juce::juce_wchar character;
        float x, y, height;
    };

    static std::map<int, juce::juce_wchar> makeGlyphMap(const juce::Font& font)
    {
        juce::String characters;
        for (juce::juce_wchar c = 33; c < 127; ++c)
            characters += juce::String::charToString(c);
        characters += juce::String::fromUTF8("ÅÄÖåäö·≤#");
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        font.getGlyphPositions(characters, numbers, offsets);
        std::map<int, juce::juce_wchar> map;
        for (int i = 0; i < numbers.size() && i < characters.length(); ++i)
            map.emplace(numbers[i], characters[i]);
        return map;
    }

    std::vector<Glyph> glyphs;
    std::map<juce::String, std::map<int, juce::juce_wchar>> glyphMaps;
};

juce::String noSpaces(const char* text)
{
    return utf8(text).removeCharacters(" ");
}
} // namespace

template <>
struct OmbrekPanelAccess<PaintTag>
{
    static void stopTimer(OmbrekPanel& p) { p.stopTimer(); }
};

namespace
{
class PanelPaint : public ::testing::Test
{
protected:
    void SetUp() override { OmbrekPanelAccess<PaintTag>::stopTimer(panel); }

    void set(const char* id, float value) { setParameter(processor, id, value); }

    // Paints the page alone (no children) and returns the texts it drew.
    juce::StringArray paintedTexts(juce::Rectangle<int> bounds = { 0, 0, 1400, 720 })
    {
        panel.setBounds(bounds);
        juce::Image image(juce::Image::ARGB, juce::jmax(1, bounds.getWidth()), juce::jmax(1, bounds.getHeight()),
                          true);
        GlyphRecorder recorder(image);
        juce::Graphics g(recorder);
        panel.paint(g);
        return recorder.texts();
    }

    void expectShown(const juce::StringArray& texts, const char* expected, const std::string& context)
    {
        EXPECT_TRUE(texts.contains(noSpaces(expected)))
            << context << ": expected " << expected << " among " << texts.joinIntoString(" | ");
    }

    OmbrekProcessor processor;
    OmbrekPanel panel { processor };
};

TEST_F(PanelPaint, GuardRailReadoutsFollowTheirParameters)
{
    const ScopedLanguage swedish(true, false);
    struct Case
    {
        const char* id;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        { "floor", 0.766f, "HP 350 Hz" },
        { "floor", 0.0f, "HP 60 Hz" },
        { "floor", 1.0f, "HP 600 Hz" },
        { "voices", 2.0f, "MAX 2 RÖSTER" },
        { "tail", 0.0f, "DECAY ≤ 300 ms" },
        { "tail", 0.5f, "DECAY ≤ 900 ms" },
        { "tail", 1.0f, "DECAY ≤ 1500 ms" },
        { "kicknote", 36.0f, "KICK C1 / SIDECHAIN = CHOKE" },
        { "kicknote", 61.0f, "KICK C#3 / SIDECHAIN = CHOKE" },
        { "density", 1.0f, "TÄTHET · 8 / 8 SLAG SPELAS" },
        { "density", 0.0625f, "TÄTHET · 0 / 8 SLAG SPELAS" }, // the half rounds to even
        { "density", 0.125f, "TÄTHET · 1 / 8 SLAG SPELAS" },
    };
    for (const auto& c : cases)
    {
        set(c.id, c.value);
        expectShown(paintedTexts(), c.shown, std::string(c.id) + " = " + std::to_string(c.value));
    }
}

TEST_F(PanelPaint, MapReadoutRoundsEachCornerWeightOnItsOwn)
{
    const ScopedLanguage swedish(true, false);
    struct Case
    {
        float x, y;
        const char* shown;
    };
    const Case cases[] = {
        { 0.32f, 0.62f, "T 26 · S 12 · F 42 · K 20" },
        { 0.0f, 0.0f, "T 100 · S 0 · F 0 · K 0" },
        { 1.0f, 1.0f, "T 0 · S 0 · F 0 · K 100" },
        { 0.5f, 0.5f, "T 25 · S 25 · F 25 · K 25" },
    };
    for (const auto& c : cases)
    {
        set("mapx", c.x);
        set("mapy", c.y);
        expectShown(paintedTexts(), c.shown, "map point " + std::to_string(c.x) + ", " + std::to_string(c.y));
    }
}

TEST_F(PanelPaint, EveryFixedTextInBothLanguages)
{
    set("voices", 2.0f);
    set("density", 1.0f);
    set("tail", 0.0f);
    struct Case
    {
        const char* swedish;
        const char* english;
    };
    const Case cases[] = {
        { "OMBREK", "OMBREK" },
        { "MIKROTONAL KNACK-RESONATOR", "MICROTONAL KNOCK RESONATOR" },
        { "FRÖ", "SEED" },
        { "SLAGET", "THE HIT" },
        { "DET SKEVA", "THE SKEW" },
        { "UT", "OUT" },
        { "SKYDDSRÄCKE", "GUARD RAIL" },
        { "MER LJUD", "MORE SOUND" },
        { "SKEV SEKVENS", "SKEWED SEQUENCE" },
        { "ÖVERTONER", "OVERTONES" },
        { "MAKRON", "MACROS" },
        { "LÅS", "LOCK" },
        { "HISTORIK · ÅNGRA", "HISTORY · UNDO" },
        { "DUBBELKLICKA FRÖ FÖR ATT SKRIVA IN ETT", "DOUBLE-CLICK SEED TO TYPE ONE IN" },
        { "MAX 2 RÖSTER", "MAX 2 VOICES" },
        { "TÄTHET · 8 / 8 SLAG SPELAS", "DENSITY · 8 / 8 HITS PLAY" },
        { "DECAY ≤ 300 ms", "DECAY ≤ 300 ms" },
    };
    for (const bool english : { false, true })
    {
        const ScopedLanguage language(true, english);
        const auto texts = paintedTexts();
        for (const auto& c : cases)
            expectShown(texts, english ? c.english : c.swedish, english ? "English" : "Swedish");
        // Nothing on the page is cut short with an ellipsis.
        for (const auto& t : texts)
            EXPECT_FALSE(t.contains("...") || t.containsChar(0x2026)) << t;
    }
}

TEST_F(PanelPaint, PanelAndBackgroundAtTheEdgesAndATinyPage)
{
    panel.setBounds(0, 0, 1400, 720);
    const auto image = panel.createComponentSnapshot(panel.getLocalBounds(), false);
    // Outside the rounded corner the page background shows; inside, the panel fill;
    // a rule crosses the page at y 82 and the macro boxes sit behind the big knobs.
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), 0xff0e0f11u);
    EXPECT_EQ(image.getPixelAt(700, 10).getARGB(), 0xff17181bu);
    EXPECT_EQ(image.getPixelAt(600, 82).getARGB(), 0xff2a2d32u);
    EXPECT_EQ(image.getPixelAt(1000, 120).getARGB(), 0xff1c1e22u);
    EXPECT_EQ(image.getPixelAt(1089, 50).getARGB(), 0xff0b0c0du); // the seed box

    // Narrower than a pixel: a panel of width 0, drawn without error.
    EXPECT_NO_FATAL_FAILURE(paintedTexts({ 0, 0, 0, 720 }));
}
} // namespace
