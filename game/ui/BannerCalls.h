// The screens' banner calls. A screen asks for or hides the banner on its way somewhere else (a
// resume, a scene load, a revive); a failing or absent advertising service must never stop the
// step that follows, so any failure is written to the log and dropped.
#pragma once

namespace banner {

/// AdsProvider::ShowBanner1() when there is a provider; a failure is logged and ignored.
void Show(const char* screen);
/// AdsProvider::hideBanner() when there is a provider; a failure is logged and ignored.
void Hide(const char* screen);

} // namespace banner
