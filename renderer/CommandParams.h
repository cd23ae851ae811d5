#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorrix {

// One option found on the command line and the argument that followed it.
struct CommandOption {
    std::string name;
    std::string value;
};

// The renderer's command-line options.
struct CommandParams {
    std::string sceneId = "283974";
    std::string meshName;
    std::string s3VideoBucket;
    std::string s3Region;
    std::string s3FBXBucket;
    std::string s3accesKey;
    std::string s3secretKey;
    std::string wpApi;
    std::string qrxApi;
    std::string qrxApiKey;
    bool turnBackgoundOff = false;
    std::string fbxPath;
    std::string videoPath;
    std::string saveFilePath = "files/";
    std::string saveFileName = "render.mp4";

    static const std::vector<std::string_view>& OptionNames();
    // Options whose value is a secret: every user of the machine can read a process's arguments.
    static bool IsSecretOption(std::string_view name);

    // Every argument after the program's own name that exactly matches an option name, with the argument that
    // follows it. The scan goes on with that following argument, so a value is examined as a name too. Unknown
    // arguments, and an option name in last place, are skipped.
    static std::vector<CommandOption> Scan(const std::vector<std::string>& arguments);

    // Sets the option's field; "-bgOff" is on only for "true" or "True".
    void Apply(const CommandOption& option);
};

}  // namespace quorrix
