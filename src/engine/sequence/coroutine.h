#pragma once
// The standard coroutine header. The browser build's C++ library (emscripten
// 3.1.6) still keeps it under <experimental/coroutine>: there the names the
// sequences use are brought into std, where the compiler finds them alike.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::noop_coroutine;
using experimental::suspend_always;
using experimental::suspend_never;
}  // namespace std
#endif
