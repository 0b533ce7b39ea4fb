#pragma once

// The one place that includes the coroutine header: libc++ 13 (the browser build's) only has
// the experimental one.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace vorn::engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vorn::engine::co
#else
#include <coroutine>
namespace vorn::engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace vorn::engine::co
#endif
