/*
 * Keeps the current SDK in one shared slot; Current() lends a pointer without sharing ownership.
 */
#include "engine/services/AdsSdk.h"

namespace eng {
namespace {
std::shared_ptr<AdsSdk>& Slot() {
    static std::shared_ptr<AdsSdk> sdk;
    return sdk;
}
} // namespace

void AdsSdk::Use(std::shared_ptr<AdsSdk> sdk) { Slot() = std::move(sdk); }
AdsSdk* AdsSdk::Current() { return Slot().get(); }

} // namespace eng
