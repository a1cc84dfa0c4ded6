#pragma once
// <coroutine>, or on a standard library that has only the Coroutines TS (libc++ 13, the
// browser build's) its <experimental/coroutine> under the standard names. Include this instead
// of <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
