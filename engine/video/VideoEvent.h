#pragma once

#include <functional>
#include <map>

namespace engine {

// A notification with any number of handlers. A handler may remove itself (or others) while it runs.
template <typename... Args>
class VideoEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        handlers_[nextId_] = std::move(handler);
        return nextId_++;
    }
    void Remove(int id) { handlers_.erase(id); }

    void Raise(Args... args) {
        // Iterate over a copy so that handlers can change the list.
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) {
            if (handlers_.count(id) != 0) handler(args...);
        }
    }

private:
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
