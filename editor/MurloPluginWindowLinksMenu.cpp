// The menu behind the product name: the maker's site and its five social pages.

#include "editor/MurloPluginWindow.h"

#include "toolkit/EmbeddedResources.h"

namespace
{
struct Link
{
    const char* text;
    const char* icon;      // embedded SVG resource
    const char* address;
};

const Link links[] = {
    { "www.korvex-audio.com",      "korvexlogo_svg", "https://www.korvex-audio.com" },
    { "Join our Discord server",   "discord_svg",    "https://discord.gg/korvexaudio" },
    { "Follow us on Instagram",    "instagram_svg",  "https://www.instagram.com/korvexaudio" },
    { "Follow us on Bluesky",      "twitter_svg",    "https://bsky.app/profile/korvexaudio.bsky.social" },
    { "Follow us on Facebook",     "facebook_svg",   "https://www.facebook.com/korvexaudio" },
    { "Watch us on Youtube",       "youtube_svg",    "https://www.youtube.com/@korvexaudio" },
};

// The icons are drawn black; on the menu's light items a soft black reads better.
const juce::Colour iconColour { 0xff202020 };
} // namespace

void MurloPluginWindow::fillLinksMenu()
{
    for (const auto& link : links)
    {
        juce::PopupMenu::Item item (link.text);
        item.image = orrin::EmbeddedResources::drawableInColour (link.icon, iconColour);
        item.action = [this, address = juce::URL (link.address)] { desktop.openAddress (address); };
        linksMenu.addItem (std::move (item));
    }
}
