/*
 * Logs the text as an error, then hands it to the shared ModalCanvas as a message.
 */
#include "overlays/ShowErrorMessage.h"

#include "overlays/ModalCanvas.h"
#include "engine/core/Log.h"

namespace quorrix {

void ShowErrorMessage(const std::string& body) {
    engine::Log::Error("Message \"Error\": " + body);
    ModalCanvas::Instance().ShowMessage("Error", body, true);
}

}  // namespace quorrix
