/*
 * Turns the command line into settings in two steps: Scan picks out the known options as name and
 * value pairs, and Apply writes one pair into its field. The pairs keep the order of the
 * arguments, so when they are applied in turn the last of a repeated option wins.
 */
#include "renderer/CommandParams.h"

#include <algorithm>

namespace quorrix {

const std::vector<std::string_view>& CommandParams::OptionNames() {
    // Scan accepts only these names and Apply matches the same spellings, so a new option needs an
    // entry in both.
    static const std::vector<std::string_view> names = {
        "-sceneId",     "-meshName",   "-s3videobucket", "-s3region", "-s3fbxbucket",
        "-s3acceskey",  "-s3secretkey", "-wpapi",        "-qrxapi",   "-qrxapikey",
        "-bgOff",       "-fbxPath",    "-videoPath",     "-saveFilePath", "-saveFileName"};
    return names;
}

bool CommandParams::IsSecretOption(std::string_view name) {
    return name == "-s3acceskey" || name == "-s3secretkey" || name == "-qrxapikey";
}

std::vector<CommandOption> CommandParams::Scan(const std::vector<std::string>& arguments) {
    const auto& names = OptionNames();
    std::vector<CommandOption> found;
    // Comparing i + 1 with the size keeps the unsigned arithmetic from wrapping on an empty list.
    // {"app", "-meshName", "-bgOff", "true"} gives ("-meshName", "-bgOff") and ("-bgOff", "true").
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (std::find(names.begin(), names.end(), arguments[i]) != names.end())
            found.push_back({arguments[i], arguments[i + 1]});
    }
    return found;
}

void CommandParams::Apply(const CommandOption& option) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == "-sceneId") sceneId = value;
    else if (name == "-meshName") meshName = value;
    else if (name == "-s3videobucket") s3VideoBucket = value;
    else if (name == "-s3region") s3Region = value;
    else if (name == "-s3fbxbucket") s3FBXBucket = value;
    else if (name == "-s3acceskey") s3accesKey = value;
    else if (name == "-s3secretkey") s3secretKey = value;
    else if (name == "-wpapi") wpApi = value;
    else if (name == "-qrxapi") qrxApi = value;
    else if (name == "-qrxapikey") qrxApiKey = value;
    else if (name == "-bgOff") turnBackgoundOff = value == "true" || value == "True";
    else if (name == "-fbxPath") fbxPath = value;
    else if (name == "-videoPath") videoPath = value;
    else if (name == "-saveFilePath") saveFilePath = value;
    else if (name == "-saveFileName") saveFileName = value;
}

}  // namespace quorrix
