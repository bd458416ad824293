// SPDX-License-Identifier: MIT
#pragma once
// The coroutine library types, under one name whatever the toolchain ships.
//
// Every file that names a coroutine handle or a standard awaiter includes this header and
// writes `engine::coro::handle<>`, `coro::suspend_always`, `coro::noop_coroutine()`, never the
// std names directly. The desktop's library has C++20's <coroutine>; the browser toolchain's
// libc++ still ships only <experimental/coroutine>, whose types the compiler then looks up
// instead. The two are the same interface, so the aliases are all the difference.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
namespace lib = ::std;
}
#else
#include <experimental/coroutine>
namespace engine::coro {
namespace lib = ::std::experimental;
}
#endif

namespace engine::coro {

template <class Promise = void>
using handle = lib::coroutine_handle<Promise>;
using lib::noop_coroutine;
using lib::suspend_always;
using lib::suspend_never;

}  // namespace engine::coro
