// Renders the whole editor, as a host shows it when it opens, into PNG files in
// Swedish and in English: ombrek-sv.png and ombrek-en.png in the folder named by
// OMBREK_SCREENSHOT_DIR, or in "screenshots" next to the test executable.

#include <gtest/gtest.h>

#include "LanguageSettings.h"
#include "OmbrekEditor.h"
#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"

namespace
{
juce::File screenshotFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable("OMBREK_SCREENSHOT_DIR", {});
    if (fromEnvironment.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile(fromEnvironment);
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile("screenshots");
}

OmbrekPanel* findPanel(juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* panel = dynamic_cast<OmbrekPanel*>(child))
            return panel;
    return nullptr;
}

// Builds an editor in the given language, lets the page refresh once (seed,
// partials, lit segments) and returns the window's picture.
juce::Image renderEditor(OmbrekProcessor& processor, bool english)
{
    OmbrekEditor editor(processor);
    languageLoaded = true;
    languageIsEnglish() = english;
    editor.rebuildPanel();

    auto* panel = findPanel(editor);
    if (panel == nullptr)
        return {};
    panel->timerCallback();
    return editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST(Screenshot, WholeEditorInSwedishAndEnglish)
{
    const bool savedLoaded = languageLoaded;
    const bool savedEnglish = languageIsEnglish();

    OmbrekProcessor processor;
    const auto folder = screenshotFolder();
    ASSERT_TRUE(folder.createDirectory().wasOk()) << folder.getFullPathName();

    juce::Image pictures[2];
    for (const bool english : { false, true })
    {
        auto image = renderEditor(processor, english);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), 1400);
        EXPECT_EQ(image.getHeight(), 720);

        const auto file = folder.getChildFile(english ? "ombrek-en.png" : "ombrek-sv.png");
        file.deleteFile();
        {
            juce::FileOutputStream out(file);
            ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
        }
        EXPECT_GT(file.getSize(), 10000) << file.getFullPathName();
        pictures[english ? 1 : 0] = image;
    }

    // The two languages differ in their texts but not in their frame.
    int differing = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1400; x += 2)
            if (pictures[0].getPixelAt(x, y) != pictures[1].getPixelAt(x, y))
                ++differing;
    EXPECT_GT(differing, 100);
    EXPECT_EQ(pictures[0].getPixelAt(0, 0), pictures[1].getPixelAt(0, 0));

    languageLoaded = savedLoaded;
    languageIsEnglish() = savedEnglish;
}
