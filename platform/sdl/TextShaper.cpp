#include "platform/sdl/TextShaper.h"

namespace platform {

// Each implementation file defines its maker; the build compiles only the ones it has libraries for.
#if MR_HAVE_RAQM
std::unique_ptr<TextShaper> MakeRaqmShaper();
#endif
std::unique_ptr<TextShaper> MakeHarfBuzzShaper();

const char* ShaperName(ShaperKind kind) { return kind == ShaperKind::Raqm ? "raqm" : "harfbuzz"; }

std::unique_ptr<TextShaper> MakeTextShaper(ShaperKind kind) {
    switch (kind) {
    case ShaperKind::Raqm:
#if MR_HAVE_RAQM
        return MakeRaqmShaper();
#else
        return nullptr;
#endif
    case ShaperKind::HarfBuzz:
        return MakeHarfBuzzShaper();
    }
    return nullptr;
}

ShaperKind DefaultShaperKind() {
#if MR_TEXT_SHAPER_HARFBUZZ
    return ShaperKind::HarfBuzz;
#else
    return ShaperKind::Raqm;
#endif
}

} // namespace platform
