#pragma once
// The web-site window: one web site of the directory, or any address a link
// led to, in its web-site control. The item-window dispatcher finds an open
// one again by its address (directory::Website::NormalisedAddress of
// CurrentURL) and has it show a site or an address.
#include <QString>

namespace directory {
class Website;
}

namespace desk {

class IfrmWebBrowser {
public:
    virtual ~IfrmWebBrowser() = default;
    // The address the window shows; "" before the first page.
    virtual QString CurrentURL() const = 0;
    // Shows the directory's web site.
    virtual void ShowWebsite(const directory::Website &site) = 0;
    // Shows the address (one without a scheme as a person would type it).
    virtual void Navigate(const QString &address) = 0;
};

} // namespace desk
