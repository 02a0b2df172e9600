/*
 * Keeps a process-wide table of callables keyed by class and method name, which registration fills
 * and a call searches. A call runs on a copy of the entry and turns a missing entry or a standard
 * exception into one log line and false.
 */
#include "engine/services/NativeBridge.h"

#include <exception>
#include <map>
#include <utility>

#include "engine/base/Log.h"

namespace eng {
namespace {
using Key = std::pair<std::string, std::string>;
std::map<Key, NativeBridge::StaticMethod, std::less<>>& Methods() {
    static std::map<Key, NativeBridge::StaticMethod, std::less<>> methods;
    return methods;
}
} // namespace

void NativeBridge::RegisterStatic(std::string className, std::string methodName, StaticMethod method) {
    Methods()[{std::move(className), std::move(methodName)}] = std::move(method);
}

bool NativeBridge::CallStatic(std::string_view className, std::string_view methodName) {
    const auto it = Methods().find(Key{std::string(className), std::string(methodName)});
    // An entry holding an empty function counts as missing, so it gets this message instead of the
    // bad_function_call text from the catch below.
    if (it == Methods().end() || !it->second) {
        Log::Warningf("Native call {}.{}() failed: no such method on this platform", className, methodName);
        return false;
    }
    // Copied: the method may register or reset the bridge.
    const StaticMethod method = it->second;
    try {
        method();
    } catch (const std::exception& e) {
        Log::Warningf("Native call {}.{}() failed: {}", className, methodName, e.what());
        return false;
    }
    return true;
}

void NativeBridge::Reset() { Methods().clear(); }

} // namespace eng
