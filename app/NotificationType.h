#pragma once

namespace quorrix {

// What a notification is about, from its "type_v3" text.
enum class NotificationType {
    NeedPayUpload = 0,
    NeedPayDownload = 1,
    UpdateApp = 2,
    SceneFailed = 3,
    PreviewIsReady = 4,
    SuccessSharedTwitter = 5,
    ErrorSharedTwitter = 6,
    LimitedResult = 7,
    UploadCompleted = 8,
    PostUpdates = 9,
};

}  // namespace quorrix
