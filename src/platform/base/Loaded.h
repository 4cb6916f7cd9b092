#pragma once
// What a loader hands back: the loaded value, or why it could not be loaded as one line
// ("file: object path: field: reason"). Loaders never log a failure; their caller logs
// the text once, or puts its own context in front and passes it up.
//   Loaded<Settings> Read(const std::string& name) {
//       auto doc = Resources::ReadData(name);
//       if (!doc)
//           return doc.failure();
//       if (!doc->contains("speed"))
//           return LoadError{"Settings \"" + name + "\": speed: missing"};
//       return Settings{...};
//   }
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace fen {

// A failure on its way into a Loaded of any type.
struct LoadError {
    std::string text;
};

template <class T> class [[nodiscard]] Loaded {
public:
    template <class U = T>
    requires(std::is_convertible_v<U&&, T> && !std::is_same_v<std::remove_cvref_t<U>, LoadError> &&
             !std::is_same_v<std::remove_cvref_t<U>, Loaded>) Loaded(U&& value)
        : m_State(std::in_place_index<0>, std::forward<U>(value)) {}
    Loaded(LoadError error) : m_State(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_State.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return std::get<0>(m_State); }
    const T& value() const& { return std::get<0>(m_State); }
    T&& value() && { return std::get<0>(std::move(m_State)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, or the fallback when loading failed (the failure is dropped: report it first).
    T ValueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T ValueOr(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

    // The reason; empty when ok().
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(m_State).text;
    }
    // The failure, to pass up as another Loaded: `if (!doc) return doc.failure();`
    LoadError failure() const { return LoadError{error()}; }

private:
    std::variant<T, LoadError> m_State;
};

} // namespace fen
