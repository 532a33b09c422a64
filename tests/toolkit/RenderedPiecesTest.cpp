// Renders every small panel and every piece the look-and-feel draws into an image, the way
// the editor shows them, and checks that each one put something on screen. With
// MURLO_CONTACT_SHEET set to a file path, the pictures are also written there side by side
// for a person to look at.
#include "toolkit/EmbeddedResources.h"
#include "toolkit/InfoComponent.h"
#include "toolkit/LabelBackground.h"
#include "toolkit/LinkStraight.h"
#include "toolkit/LoadingOverlay.h"
#include "toolkit/LoadingProgress.h"
#include "toolkit/NotificationKinds.h"
#include "toolkit/NotificationWindow.h"
#include "toolkit/OrrinBubble.h"
#include "toolkit/OrrinLabel.h"
#include "toolkit/OrrinLookAndFeel.h"
#include "toolkit/OrrinTopBox.h"
#include "toolkit/OrrinTopNotificationAmount.h"
#include "toolkit/RoundedBox.h"
#include "toolkit/RoundedBoxBack.h"
#include "toolkit/RoundedBoxFront.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

/** A component whose paint is a look-and-feel call. */
struct Painted : juce::Component
{
    // Holds the drawing callback; paint passes both the Graphics and the component itself, so each
    // lambda can read the current size.
    explicit Painted (std::function<void (juce::Graphics&, juce::Component&)> f) : draw (std::move (f)) {}
    void paint (juce::Graphics& g) override { draw (g, *this); }
    std::function<void (juce::Graphics&, juce::Component&)> draw;
};

// name labels the trace and the contact sheet, component is owned here, and picture stays empty
// until render fills it.
struct Piece
{
    juce::String name;
    std::unique_ptr<juce::Component> component;
    juce::Image picture;
};

class RenderedPieces : public ::testing::Test
{
protected:
    // Detaches the look-and-feel from every component tree before the pieces and the lookAndFeel
    // member are destroyed.
    ~RenderedPieces() override
    {
        for (auto& piece : pieces)
            setLookAndFeelOfTree (*piece.component, nullptr);
    }

    // Recurses into children so that child components inside a panel use the same look-and-feel.
    // add sets it only on the top component.
    static void setLookAndFeelOfTree (juce::Component& c, juce::LookAndFeel* lf)
    {
        c.setLookAndFeel (lf);
        for (auto* child : c.getChildren())
            setLookAndFeelOfTree (*child, lf);
    }

    // Takes ownership, applies the look-and-feel and size, and returns a reference for further
    // setup. The reference stays valid when the vector grows, because the component lives behind
    // its unique_ptr.
    template <typename ComponentType>
    ComponentType& add (const juce::String& name, std::unique_ptr<ComponentType> component, int w, int h)
    {
        auto& ref = *component;
        component->setLookAndFeel (&lookAndFeel);
        component->setSize (w, h);
        pieces.push_back ({ name, std::move (component), {} });
        return ref;
    }

    void addPanels()
    {
        add ("RoundedBox", std::make_unique<orrin::RoundedBox>(), 220, 90);
        add ("OrrinTopBox", std::make_unique<orrin::OrrinTopBox>(), 220, 40);
        add ("RoundedBoxBack", std::make_unique<orrin::RoundedBoxBack>(), 220, 90);
        add ("RoundedBoxFront", std::make_unique<orrin::RoundedBoxFront>(), 220, 90);
        add ("OrrinTopNotificationAmount", std::make_unique<orrin::OrrinTopNotificationAmount>(), 11, 16).count = 3;

        auto& bubble = add ("OrrinBubble", std::make_unique<orrin::OrrinBubble>(), 220, 40);
        bubble.text = "Made with care";
        // Made fully opaque and visible so the snapshot shows the bubble.
        bubble.setAlpha (1.0f);
        bubble.setVisible (true);

        auto& card = add ("InfoComponent", std::make_unique<InfoComponent>(), 560, 330);
        card.margin = 20;
        card.reserve = 90;
        card.title = "Soft Static Field";
        card.description = "Eight layers of gentle hiss, tape murmur and distant rain, recorded for long pads.";
        // A 64x64 gradient stands in for the photo, so no file has to be loaded.
        juce::Image photo (juce::Image::RGB, 64, 64, true);
        { juce::Graphics g (photo); g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c6e71), 0, 0, juce::Colour (0xffd9a441), 64, 64, false)); g.fillAll(); }
        card.photo = photo;

        add ("LinkStraight", std::make_unique<LinkStraight>(), 160, 6);
        add ("LabelBackground", std::make_unique<LabelBackground>(), 90, 24);
        add ("LoadingProgress", std::make_unique<LoadingProgress>(), 160, 12).progress = 0.4;

        auto& overlay = add ("LoadingOverlay", std::make_unique<orrin::LoadingOverlay>(), 480, 200);
        overlay.dots = "..";

        auto title = std::make_unique<OrrinLabel> ("pluginName", "Murlo");
        title->setColour (juce::Label::textColourId, juce::Colour (0xffd2d2d2));
        add ("OrrinLabel", std::move (title), 140, 40);

        auto& notifications = add ("NotificationWindow", std::make_unique<orrin::NotificationWindow> (300), 340, 190);
        notifications.setAnchor (320, 0);
        notifications.addEntry ("Murlo 1.3 is out", "Two new banks and a quieter crusher.", "https://example.org", orrin::NotificationKinds::update());
        notifications.addEntry ("Nothing new", "You are up to date.", "#", orrin::NotificationKinds::placeholder());
        notifications.addEntry ("Tips", "Double-click a knob to type a value.", "#", "news");
        // Applied only after the entries are added, because the walk covers only the children that
        // exist at call time.
        setLookAndFeelOfTree (notifications, &lookAndFeel);
        notifications.showNotifications (1);
        // Marks the second entry as hovered so its hover look appears in the picture.
        notifications.list.entries[1]->hovered = true;
    }

    void addLookAndFeelPieces()
    {
        auto& lf = lookAndFeel;

        // Background first, then a header and five items every 24 pixels from y = 26. The last
        // item ends at 146, inside the height of 150.
        add ("PopupMenu", std::make_unique<Painted> ([&lf] (juce::Graphics& g, juce::Component& c)
        {
            lf.drawPopupMenuBackground (g, c.getWidth(), c.getHeight());
            const auto w = c.getWidth() - 4;
            // Each item shifts the origin to (2, y) between saveState and restoreState, so its
            // rectangle starts at 0,0 and is 4 pixels narrower than the component.
            auto item = [&] (int y, auto&&... args) { g.saveState(); g.setOrigin (2, y); lf.drawPopupMenuItem (g, { 0, 0, w, 24 }, args...); g.restoreState(); };
            lf.drawPopupMenuSectionHeader (g, { 2, 2, w, 24 }, "Section");
            // Flags run separator, active, highlighted, ticked, submenu. The five items cover
            // ticked, highlighted with a shortcut, separator, disabled-and-highlighted, and
            // submenu.
            item (26, false, true, false, true, false, "Ticked choice", "", nullptr, nullptr);
            item (50, false, true, true, false, false, "Highlighted", "Ctrl+C", nullptr, nullptr);
            item (74, true, true, false, false, false, "", "", nullptr, nullptr);
            item (98, false, false, true, true, false, "Disabled, highlighted", "", nullptr, nullptr);
            item (122, false, true, false, false, true, "Submenu", "", nullptr, nullptr);
        }), 220, 150);

        add ("Tooltip", std::make_unique<Painted> ([&lf] (juce::Graphics& g, juce::Component& c)
        {
            lf.drawTooltip (g, "Filter Cutoff: 1.2 kHz", c.getWidth(), c.getHeight());
        }), 180, 30);

        auto button = std::make_unique<juce::TextButton> ("Rescan");
        add ("TextButton", std::move (button), 110, 30);

        auto toggle = std::make_unique<juce::ToggleButton> ("Left-handed mouse");
        toggle->setToggleState (true, juce::dontSendNotification);
        add ("ToggleButton", std::move (toggle), 190, 24);

        auto combo = std::make_unique<juce::ComboBox> ("NoiseType");
        combo->addItem ("Soft Static Field", 1);
        combo->setSelectedId (1, juce::dontSendNotification);
        add ("ComboBox", std::move (combo), 180, 28);

        // The corner glyph comes with the artwork; without it the corner stays empty.
        if (orrin::EmbeddedResources::drawable ("corner_svg") != nullptr)
            add ("CornerResizer", std::make_unique<Painted> ([&lf] (juce::Graphics& g, juce::Component& c)
            {
                // Drawn as if the mouse were over the resizer, not dragging it.
                lf.drawCornerResizer (g, c.getWidth(), c.getHeight(), true, false);
            }), 24, 24);
    }

    void render()
    {
        // Snapshots at scale 2.0 with children included, so every picture is twice its component's
        // size.
        for (auto& piece : pieces)
            piece.picture = piece.component->createComponentSnapshot (piece.component->getLocalBounds(), true, 2.0f);
    }

    // Any pixel with non-zero alpha counts as drawn; the scan returns at the first one it finds.
    static bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    void writeContactSheetIfAsked()
    {
        const auto* path = std::getenv ("MURLO_CONTACT_SHEET");
        // Nothing is written when the variable is unset or empty.
        if (path == nullptr || *path == 0)
            return;

        // Each piece needs its picture height plus 24 for the caption plus one gap. A 220x90 panel
        // at scale 2 adds 180 + 24 + 16 = 220. The column width of 1140 fits the widest picture,
        // 1120 for the 560-wide card, after the 16-pixel left gap.
        const int columnWidth = 1140, gap = 16;
        int height = gap;
        for (auto& piece : pieces)
            height += piece.picture.getHeight() + 24 + gap;

        // An RGB sheet has no alpha, so it is first filled with a dark grey behind the pictures.
        juce::Image sheet (juce::Image::RGB, columnWidth, height, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff3a3d3f));
        int y = gap;
        for (auto& piece : pieces)
        {
            g.setColour (juce::Colours::white);
            g.setFont (orrin::OrrinLookAndFeel::regularFont (16.0f));
            // The caption is 20 pixels tall inside its 24-pixel row.
            g.drawText (piece.name, gap, y, columnWidth, 20, juce::Justification::left);
            y += 24;
            g.drawImageAt (piece.picture, gap, y);
            y += piece.picture.getHeight() + gap;
        }

        juce::File file (juce::String::fromUTF8 (path));
        // The old file is deleted first because FileOutputStream appends to an existing file.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // A failed open ends this helper before anything is written.
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (sheet, out);
    }

    orrin::OrrinLookAndFeel lookAndFeel;
    std::vector<Piece> pieces;
};

TEST_F (RenderedPieces, EveryPanelAndLookAndFeelPieceDrawsSomething)
{
    addPanels();
    addLookAndFeelPieces();
    // Pieces must all be added before render, which takes every snapshot in one pass.
    render();

    for (auto& piece : pieces)
    {
        SCOPED_TRACE (piece.name.toStdString());
        // A failed ASSERT returns from the test at once, so the contact sheet is then never
        // written.
        ASSERT_TRUE (piece.picture.isValid());
        // An EXPECT failure only records the blank piece, and the remaining pieces are still
        // checked.
        EXPECT_FALSE (isBlank (piece.picture));
    }

    writeContactSheetIfAsked();
}

} // namespace
