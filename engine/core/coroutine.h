#pragma once
// C++20 coroutines. The browser build's standard library still keeps them
// under std::experimental (its compiler looks them up there); bring the
// names the engine uses into std so the code reads the same everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
