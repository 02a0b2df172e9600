// CallName: the name a component's method can be called by (timed calls, a tween's completion
// call, anything that holds a call for later).
//
// A class declares each name it exposes once, beside itself, as a constant of its own:
//     static constexpr eng::CallName<Door> kOpen{"Open"};
// and both its Expose and every caller use that constant. A misspelt name is then a compile error,
// not a log line at run time, and Expose only takes a name of the class whose method it exposes.
// A CallName is made only from a string literal (at compile time), so a name is never put together
// at run time.
//
// CallName<> is the name of any class: what Invoke, CancelInvoke, IsInvoking and CallByName take
// and what a stored call keeps. It is made from a class's CallName, or empty ("no call").
#pragma once
#include <cstddef>
#include <string_view>

namespace eng {

template <class Owner = void> class CallName {
public:
    /// From a literal only: the text lives as long as the program.
    template <size_t N> consteval explicit CallName(const char (&text)[N]) : text_(text, N - 1) {}
    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

class Behaviour;

template <> class CallName<void> {
public:
    /// No call.
    constexpr CallName() = default;
    template <class Owner> constexpr CallName(CallName<Owner> name) : text_(name.text()) {}
    template <size_t N> consteval explicit CallName(const char (&text)[N]) : text_(text, N - 1) {}
    constexpr std::string_view text() const { return text_; }
    constexpr bool empty() const { return text_.empty(); }
    friend constexpr bool operator==(CallName a, CallName b) { return a.text_ == b.text_; }

private:
    friend class Behaviour; // its calls by bare literal (see Behaviour.h)
    constexpr explicit CallName(std::string_view text, int) : text_(text) {}
    std::string_view text_;
};

} // namespace eng
