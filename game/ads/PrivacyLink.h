// The consent screens' way out to the privacy page.
#pragma once
#include <string>

/// Opens `url` in the browser; an empty address only says so in the log.
void OpenPrivacyLink(const std::string& url);
