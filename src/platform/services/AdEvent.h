#pragma once
// A multi-listener event of an ad object. Subscribing and raising may happen on different
// threads; handlers run on the raising thread, outside the lock.
#include <functional>
#include <mutex>
#include <vector>

namespace fen::mobileads {

template <class Sender, class Args> class AdEvent {
public:
    using Handler = std::function<void(Sender* sender, const Args& args)>;

    void operator+=(Handler handler) {
        std::lock_guard lock(m_Mutex);
        m_Handlers.push_back(std::move(handler));
    }

    void Raise(Sender* sender, const Args& args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(m_Mutex);
            handlers = m_Handlers;
        }
        for (const Handler& h : handlers)
            h(sender, args);
    }

    std::size_t size() const {
        std::lock_guard lock(m_Mutex);
        return m_Handlers.size();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<Handler> m_Handlers;
};

} // namespace fen::mobileads
