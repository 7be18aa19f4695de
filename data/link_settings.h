#pragma once
#include <string>

// The maker's addresses that the help menu and the start dialog open. They are settings, read from a small
// text file of "name=address" lines in the common folder, so that they change without a new build.
struct LinkSettings {
    std::string webSite;      // Help > Tavelion Web Site
    std::string contact;      // the start dialog's Contact Us (a mailto: address)
    std::string versionPage;  // Check Version
    std::string orderPage;    // the language order page
};

// Reads the lines it knows ("web_site", "contact", "version_page", "order_page"); others are passed over.
LinkSettings ParseLinkSettings(const std::string& text);

// The settings file of the installation folder; every address empty when it cannot be read.
LinkSettings LoadLinkSettings();

constexpr const char* kLinkSettingsName = "links.txt";
