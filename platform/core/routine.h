// Timed routines as C++20 coroutines: `Routine Victory() { co_await m_particleWait; ... }`.
// A routine is owned by the behaviour that started it and ends with it (destroyed or deactivated).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (libc++ 13) has the coroutine types only under std::experimental,
// where its compiler also finds them.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace platform::core {

class Time;

class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;
        uint64_t suspendedFrame = 0;
        const Time* time = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body runs only when the engine starts it, so it can bind the clock first.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

private:
    Handle m_handle;
};

// A pause of a fixed number of seconds, built once and awaited as often as needed.
class Wait {
public:
    explicit Wait(float seconds) : m_seconds(seconds) {}
    float seconds() const { return m_seconds; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    float m_seconds;
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace platform::core
