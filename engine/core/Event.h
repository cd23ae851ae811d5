/*
 * Calls subscribed handlers in the order they were added. Invoke first drops entries whose owner
 * is gone, then walks a copy of the list, checking each entry against the current list just before
 * its call.
 */
#pragma once

#include "engine/core/Object.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A delegate list. A subscriber tied to an object is skipped (and dropped) once that object is destroyed.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    int Subscribe(const Object& owner, Handler handler) { return Add(std::move(handler), owner.life()); }

    void Unsubscribe(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    bool HasSubscribers() const { return !entries_.empty(); }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owner && !e.owner->alive; });
        // Handlers may subscribe or unsubscribe while the event runs.
        const std::vector<Entry> snapshot = entries_;
        // If handlers 1, 2 and 3 are subscribed and 1 removes 2 and adds 4, then 1 and 3 run now
        // and 4 waits for the next Invoke.
        for (const Entry& entry : snapshot) {
            // An earlier handler may have destroyed this owner since the list was pruned.
            if (entry.owner && !entry.owner->alive) continue;
            if (!Contains(entry.id)) continue;
            entry.handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
        // Null when the handler is tied to no object; it then stays until Unsubscribe or Clear.
        std::shared_ptr<LifeToken> owner;
    };

    int Add(Handler handler, std::shared_ptr<LifeToken> owner) {
        const int id = nextId_++;
        entries_.push_back({id, std::move(handler), std::move(owner)});
        return id;
    }
    bool Contains(int id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
