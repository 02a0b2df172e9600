// SystemLinkHandler: hands a checked link to whatever opens links where the game runs, without
// waiting for it. The desktop starts `xdg-open LINK` without a shell (UrlOpenerSystem.cpp); a
// browser opens the link in a new tab, with no access back to the game's page (UrlOpenerBrowser.cpp).
// Only UrlOpener calls it, after its own refusal rules.
#pragma once
#include <string>

namespace eng::detail {

/// Opens `link` (already accepted by UrlOpener::Refusal). False with `error` when it could not be
/// handed over.
bool OpenWithSystemHandler(const std::string& link, std::string& error);

} // namespace eng::detail
