#include <exception>
#include <stdexcept>
#include <string>

#include "platform/Worker.h"

// The browser build has no threads (std::thread needs cross-origin isolation, which advert
// frames do not allow): each job runs at once, inside produce(). Its completion is still
// reserved with its due time and waits in the queue until the unscaled clock reaches it, so
// the game sees the same completions at the same frames as with a worker thread.
namespace vorn::platform {

Worker::Worker() = default;

Worker::~Worker() = default;

void Worker::produce(MainThreadQueue& queue, double due, std::function<MainThreadQueue::Task()> produce) {
    const MainThreadQueue::Ticket ticket = queue.reserve(due);
    MainThreadQueue::Task task;
    try {
        task = produce();
    } catch (const std::exception& e) {
        task = [why = std::string(e.what())] { throw std::runtime_error(why); };
    } catch (...) {
        task = [] { throw std::runtime_error("unknown error"); };
    }
    queue.fill(ticket, std::move(task));
}

}  // namespace vorn::platform
