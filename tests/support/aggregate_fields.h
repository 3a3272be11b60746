#pragma once

#include <cstddef>

namespace kovir::test {

namespace detail {
// Stands for any field's value in an aggregate initialiser; only ever named, never run.
struct AnyField {
    template <class T>
    operator T&() const;
};
} // namespace detail

// The number of fields of an aggregate: the most initialisers it takes. For records whose fields
// are not aggregates themselves (braces would be elided into them).
template <class T, class... Taken>
constexpr std::size_t aggregate_field_count()
{
    if constexpr (requires { T{Taken{}..., detail::AnyField{}}; })
        return aggregate_field_count<T, Taken..., detail::AnyField>();
    else
        return sizeof...(Taken);
}

} // namespace kovir::test
