#pragma once

#include "common/RigType.h"
#include "bridge/Version.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <tuple>

namespace quorrix {

// Which scan the hosted viewer shows and how, as the host sends it: one flat JSON object of texts (and the
// boolean showVideo) that overwrites the current record key by key. Flags are the texts "1" and "0".
// Paths in it come from outside and are only ever opened as files.
struct ViewerSettings {
    std::string targetVisualizer;
    std::string animInputModelFile;
    std::string animInputRigType;
    std::string videoFile;
    std::string scanId;
    std::string isARAvailable;
    std::string fps;
    std::string frameCount;
    std::string frameRotation;
    std::string warningEstimatedSensorData;
    std::string warningMultiplePeople;
    std::string scanurl;
    std::string date;
    std::string device;
    std::string filename;
    std::string videowidth;
    std::string videoheight;
    std::string framecount;
    std::string framerotation;
    std::string playtime;
    std::string aiversion;
    std::string latestaiversion;
    std::string relatedscans;
    std::string is_author;
    std::string is_public;
    std::string is_discovered;
    std::string scanDescription;
    std::string scanUsername;
    std::string scanTitle;
    std::string scanViewsCount;
    std::string scanLikesCount;
    std::string isScanLiked;
    std::string shareURLTwitter;
    std::string shareURLFaceboo;
    std::string shareURLLinkedIn;
    std::string shareURLEmail;
    std::string embedCodeString;
    std::string selectedMeshName;
    bool showVideo = true;

    // The first AI version whose scans use the Gen3 rig.
    static constexpr Version gen3Version{3, 0, 0};

    bool uploadSharablePrivacyIsPublic() const { return is_public == "1"; }
    bool exploreChannelPrivacyIsPublic() const { return is_discovered == "1"; }
    bool userCanEditScanMetaData() const { return is_author == "1"; }
    bool warningEstimatedSensorDataAsBool() const { return warningEstimatedSensorData == "1"; }
    bool warningMultiplePeopleAsBool() const { return warningMultiplePeople == "1"; }
    bool isScanLikedAsBool() const { return isScanLiked == "1"; }
    // Throws std::invalid_argument when fps is not a whole number.
    int fpsAsInt() const;
    std::string showVideoAsString() const { return showVideo ? "true" : "false"; }

    // aiversion parsed at the first read and kept for the life of the record, later overwrites included.
    // A text that does not parse counts as 1.0.0, with a warning.
    Version CurrentAIVersion() const;
    // Another scan's record: its AI version is read afresh at the next request.
    void ForgetCurrentAIVersion() { currentAIVersion.reset(); }
    // Gen3 from gen3Version on, else Gen2.
    RigType RigVersion() const { return CurrentAIVersion() >= gen3Version ? RigType::Gen3 : RigType::Gen2; }

    // Keys in declaration order; unset texts are written as empty strings.
    std::string ToJson() const;

    static constexpr auto JsonFields() {
        using R = ViewerSettings;
        using engine::JsonField;
        return std::make_tuple(
            JsonField{"targetVisualizer", &R::targetVisualizer}, JsonField{"animInputModelFile", &R::animInputModelFile},
            JsonField{"animInputRigType", &R::animInputRigType}, JsonField{"videoFile", &R::videoFile},
            JsonField{"scanId", &R::scanId}, JsonField{"isARAvailable", &R::isARAvailable}, JsonField{"fps", &R::fps},
            JsonField{"frameCount", &R::frameCount}, JsonField{"frameRotation", &R::frameRotation},
            JsonField{"warningEstimatedSensorData", &R::warningEstimatedSensorData},
            JsonField{"warningMultiplePeople", &R::warningMultiplePeople}, JsonField{"scanurl", &R::scanurl},
            JsonField{"date", &R::date}, JsonField{"device", &R::device}, JsonField{"filename", &R::filename},
            JsonField{"videowidth", &R::videowidth}, JsonField{"videoheight", &R::videoheight},
            JsonField{"framecount", &R::framecount}, JsonField{"framerotation", &R::framerotation},
            JsonField{"playtime", &R::playtime}, JsonField{"aiversion", &R::aiversion},
            JsonField{"latestaiversion", &R::latestaiversion}, JsonField{"relatedscans", &R::relatedscans},
            JsonField{"is_author", &R::is_author}, JsonField{"is_public", &R::is_public},
            JsonField{"is_discovered", &R::is_discovered}, JsonField{"scanDescription", &R::scanDescription},
            JsonField{"scanUsername", &R::scanUsername}, JsonField{"scanTitle", &R::scanTitle},
            JsonField{"scanViewsCount", &R::scanViewsCount}, JsonField{"scanLikesCount", &R::scanLikesCount},
            JsonField{"isScanLiked", &R::isScanLiked}, JsonField{"shareURLTwitter", &R::shareURLTwitter},
            JsonField{"shareURLFaceboo", &R::shareURLFaceboo}, JsonField{"shareURLLinkedIn", &R::shareURLLinkedIn},
            JsonField{"shareURLEmail", &R::shareURLEmail}, JsonField{"embedCodeString", &R::embedCodeString},
            JsonField{"selectedMeshName", &R::selectedMeshName}, JsonField{"showVideo", &R::showVideo});
    }

private:
    mutable std::optional<Version> currentAIVersion;
};

}  // namespace quorrix
