#include "viewer/visualizer/VisualizerListener.h"

#include "common/DebugHandler.h"

namespace quorrix {
namespace {

// Relays `from` to `to` for as long as the listener lives; gives the way to stop.
template <class... Args>
std::function<void()> Relay(engine::Event<Args...>& from, engine::Event<Args...>& to, const engine::Object& owner) {
    const int id = from.Subscribe(owner, [&to](Args... args) { to.Invoke(args...); });
    return [&from, id] { from.Unsubscribe(id); };
}

}  // namespace

void VisualizerListener::OnCreate() {
    VisualizerController* hub = visualizer.get();
    if (!hub) {
        DebugHandler::Warning("Visualizer Controller reference not set", DebugLevel::DevelopmentBuild);
        return;
    }
    unsubscribe_ = {Relay(hub->OnLoadedVisualizer, onLoadedVisualizer, *this),
                    Relay(hub->OnSetSetup, onSetSetup, *this),
                    Relay(hub->OnSetScene, onSetScan, *this),
                    Relay(hub->OnSetSound, onSetSound, *this),
                    Relay(hub->OnSetVideo, onSetVideo, *this),
                    Relay(hub->OnUnloadedVisualizer, onUnloadedVisualizer, *this),
                    Relay(hub->OnUnloadStart, onUnloadStart, *this),
                    Relay(hub->OnLoadStart, onLoadStart, *this),
                    Relay(hub->OnBackButton, onBackButton, *this)};
}

void VisualizerListener::OnDestroy() {
    // The hub may have ended first; its events went with it.
    if (visualizer) for (const auto& stop : unsubscribe_) stop();
    unsubscribe_.clear();
}

}  // namespace quorrix
