// NativeBridge: static methods of native plug-in classes, reached by class and method name as a
// phone's native-code bridge reaches them. The platform registers what it offers at start-up; a
// call to anything not registered does nothing but log one line, as a missing plug-in would.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class NativeBridge {
public:
    using StaticMethod = std::function<void()>;
    /// Makes `className.methodName()` callable; a second registration replaces the first.
    static void RegisterStatic(std::string className, std::string methodName, StaticMethod method);
    /// Calls the static method without arguments. False (one log line) when it is not registered or
    /// it threw; the caller goes on either way.
    static bool CallStatic(std::string_view className, std::string_view methodName);
    /// Forgets every registration (tests; a process restart).
    static void Reset();
};

} // namespace eng
