/*
 * Turns co_await expressions into wait requests. Each awaitable builds a WaitRequest and Set
 * leaves it in the suspended coroutine's promise, for the World to look at when deciding whether
 * to resume. An exception that leaves a sequence's body is logged here and goes no further.
 */
#include "platform/core/sequence.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() noexcept {
  // Rethrowing is the way to learn the type of the exception in flight; afterwards the coroutine
  // reaches its final suspend as if it had finished.
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in a sequence: ") + e.what());
  } catch (...) {
    Debug::LogError("Unknown exception in a sequence");
  }
}

static void Set(Sequence::Handle h, WaitRequest w) {
  w.frame = Time::frameCount;
  h.promise().wait = std::move(w);
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
  Set(h, {WaitRequest::Kind::GameTime, Time::time + seconds, 0, nullptr, 0});
}
void WaitRealtime::await_suspend(Sequence::Handle h) const noexcept {
  Set(h, {WaitRequest::Kind::RealTime, Time::realtimeSinceStartup + seconds, 0, nullptr, 0});
}
void NextFrame::await_suspend(Sequence::Handle h) const noexcept { Set(h, {WaitRequest::Kind::NextFrame, 0, 0, nullptr, 0}); }
void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept { Set(h, {WaitRequest::Kind::EndOfFrame, 0, 0, nullptr, 0}); }
void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
  Set(h, {WaitRequest::Kind::Until, 0, 0, std::move(predicate), 0});
}

// An empty handle or a sequence no longer running does not suspend the caller.
bool Coroutine::await_ready() const noexcept { return id == 0 || !World::current().SequenceRunning(id); }
void Coroutine::await_suspend(Sequence::Handle h) const noexcept {
  Set(h, {WaitRequest::Kind::Sequence, 0, 0, nullptr, id});
}

}  // namespace engine
