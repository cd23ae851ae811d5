/*
 * Links a host transport to one scene object. A line from the transport is posted to the main
 * thread queue, then Receive parses it and offers it to the object's receivers; calls go the other
 * way, straight through the transport on the caller's thread. Opening replaces both the transport
 * and the receiver.
 */
#include "engine/host/HostChannel.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/host/HostMessage.h"
#include "engine/host/HostMessageReceiver.h"
#include "engine/host/SocketHostTransport.h"
#include "engine/host/StdioHostTransport.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct ChannelState {
    std::unique_ptr<HostTransport> transport;
    Ref<SceneObject> receiver;
    std::string receiverName;  // named in the log once the object is gone
};

ChannelState& State() { return Installed<ChannelState>::Get("engine::HostChannel"); }

// Called on the transport's thread, so it leaves ChannelState alone and only posts; the closure
// owns the line until the main loop runs it.
void QueueLine(long number, std::string line) {
    MainThreadQueue::Post([number, line = std::move(line)] { HostChannel::Receive(number, line); });
}

void Skip(long number, const std::string& reason) {
    Log::Error("Host input line " + std::to_string(number) + " skipped: " + reason);
}

}  // namespace

// The old transport is destroyed before `make` builds the next, so the two never hold the same
// socket path or stream at once. If `make` throws, the channel stays closed.
void HostChannel::Open(const TransportFactory& make, SceneObject& receiver) {
    Close();
    ChannelState& state = State();
    state.receiver = &receiver;
    state.receiverName = receiver.name();
    state.transport = make(QueueLine);
}

void HostChannel::OpenStdio(SceneObject& receiver) {
    Open([](HostTransport::LineHandler onLine) { return std::make_unique<StdioHostTransport>(std::move(onLine)); },
         receiver);
}

void HostChannel::OpenSocket(const std::filesystem::path& path, SceneObject& receiver) {
    Open([&path](HostTransport::LineHandler onLine) {
        return std::make_unique<SocketHostTransport>(path, std::move(onLine));
    },
         receiver);
}

// Keeps the receiver: Receive does not look at the transport, so a line handled after closing can
// still be delivered.
void HostChannel::Close() { State().transport.reset(); }

bool HostChannel::IsOpen() { return State().transport != nullptr; }

void HostChannel::Call(const HostCall& call) {
    if (!State().transport) throw HostCallError("no host: class " + call.className + " is not available");
    State().transport->Send(call.ToJsonLine());
}

SystemState HostChannel::NewSystem() { return SystemState::Make<ChannelState>(); }

void HostChannel::Receive(long number, const std::string& line) {
    const Result<HostMessage> message = HostMessage::Parse(line);
    if (!message) return Skip(number, message.error());
    SceneObject* target = State().receiver.get();
    if (!target || !target->activeInHierarchy())
        return Skip(number, "no active object '" + State().receiverName + "' takes host messages");
    // Each receiver is offered the message even after another took it; one taker is enough to make
    // it known.
    bool known = false;
    // A snapshot: a handler may add components to the object while the message goes round.
    for (HostMessageReceiver* receiver : target->GetComponents<HostMessageReceiver>()) {
        // A handler that throws did know the message; Guard logs the failure under the message's name.
        bool handled = true;
        Guard("host message " + message->message,
              [&] { handled = receiver->ReceiveHostMessage(message->message, message->arg); });
        known = known || handled;
    }
    if (!known) Skip(number, "unknown message '" + message->message + "'");
}

}  // namespace engine
