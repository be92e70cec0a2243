// Reading the setup file: JSON by nlohmann-json, then every key checked in the order it is
// written. A fault anywhere refuses the whole file, so that no half of a setup is ever applied.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "plot/color_presets.h"
#include "setup/json_fields.h"
#include "setup/setup_file.h"
#include "setup/setup_keys.h"
#include "setup/setup_read_figure.h"

namespace {

namespace keys = setup_keys;

// No setup nests deeper than 2; the limit keeps a crafted file from going on for ever.
constexpr int kMaxDepth = 16;

// The place of the value being parsed, for the parser's own checks: each open object or list,
// with the last key read in it.
struct OpenValue {
    bool isObject;
    std::string lastKey;
    std::set<std::string, std::less<>> keys;
};

std::string PathOf(const std::vector<OpenValue>& open) {
    std::string path;
    for (const OpenValue& value : open) {
        if (!value.isObject) {
            path += "[]";
        } else if (!value.lastKey.empty()) {
            path += (path.empty() ? "" : ".") + KeyShown(value.lastKey);
        }
    }
    return path;
}

// Refuses a key that appears twice in one object (JSON leaves it open; the last would win
// silently) and values nested deeper than kMaxDepth.
Json ParseStrictly(std::string_view bytes) {
    std::vector<OpenValue> open;
    const auto check = [&open](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth > kMaxDepth) {
            throw SetupFault{"values nested deeper than " + std::to_string(kMaxDepth) + " levels"};
        }
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                open.push_back({event == Event::object_start, {}, {}});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!open.empty()) open.pop_back();
                break;
            case Event::key: {
                OpenValue& object = open.back();
                std::string key = parsed.get<std::string>();
                object.lastKey = key;
                if (!object.keys.insert(std::move(key)).second) {
                    throw SetupFault{PathOf(open) + ": appears twice"};
                }
                break;
            }
            case Event::value:
                break;
        }
        return true;
    };
    try {
        return Json::parse(bytes.begin(), bytes.end(), check);
    } catch (const Json::exception& error) {
        // what() begins "[json.exception.parse_error.101] parse error at line 1, ..."
        const std::string_view what = error.what();
        const std::size_t start = what.find("] ");
        throw SetupFault{"not JSON: " +
                         LineShown(what.substr(start == std::string::npos ? 0 : start + 2))};
    }
}

void ReadHeader(JsonFields& file) {
    const std::string format = file.Text(keys::kFormat);
    if (format != kSetupFormat) {
        file.Refuse(keys::kFormat,
                    Shown(Json(format)) + " is not \"" + std::string(kSetupFormat) + "\"");
    }
    const int64_t version = file.Whole(keys::kVersion);
    if (version > kSetupVersion) {
        file.Refuse(keys::kVersion, std::to_string(version) +
                                        " is newer than this program reads (" +
                                        std::to_string(kSetupVersion) + ")");
    }
    if (version < 1) file.Refuse(keys::kVersion, std::to_string(version) + " is no version");
}

void ReadAxis(JsonFields& file, const keys::Axis& axis, Setup& setup,
              std::vector<std::string>& notes) {
    JsonFields fields = file.Object(axis.key);
    for (std::size_t k = 0; k < keys::kAxisFields.size(); ++k) {
        setup.gridFields[axis.first + k] = fields.Text(keys::kAxisFields[k]);
    }
    fields.NoteUnknownKeys(notes);
}

// Left out, no parameter is set: a file from before parameters reads as it did.
void ReadParameters(JsonFields& file, Setup& setup) {
    if (!file.Has(keys::kParameters)) return;
    JsonFields values = file.Object(keys::kParameters);
    for (const std::string& name : values.Keys()) {
        if (!IsParameterName(name) || IsCoordinateName(name)) {
            values.Refuse(name,
                          "not a parameter's name (a letter, then letters, digits or _; "
                          "neither x nor y)");
        }
        if (setup.parameters.Find(name)) {
            values.Refuse(name, "the same parameter as another key, letter case aside");
        }
        setup.parameters.Set(name, values.Number(name));
    }
}

// Left out, the surface is seen from its default angles.
void ReadSurface(JsonFields& file, Setup& setup, std::vector<std::string>& notes) {
    if (!file.Has(keys::kSurface)) return;
    JsonFields angles = file.Object(keys::kSurface);
    setup.surface.azimuth = angles.Number(keys::kAzimuth);
    setup.surface.elevation = angles.Number(keys::kElevation, kMinElevation, kMaxElevation);
    setup.surface.zoom = angles.Number(keys::kZoom, kMinSurfaceZoom, kMaxSurfaceZoom);
    angles.NoteUnknownKeys(notes);
}

Setup ReadBody(JsonFields& file, std::vector<std::string>& notes) {
    Setup setup;
    setup.expression = file.Text(keys::kExpression);
    for (const keys::Axis& axis : keys::kAxes) ReadAxis(file, axis, setup, notes);
    setup.logScale = file.Flag(keys::kLogScale);
    setup.holeColor = file.Color(keys::kHoleColor);
    setup.levels = std::to_string(file.Whole(keys::kLevels, 2, kMaxLevels));
    setup.scheme = file.Choice(keys::kScheme, SchemeNames());
    setup.fromMap = file.Flag(keys::kFromMap);
    if (setup.fromMap && ColorMapAt(setup.scheme) == nullptr) {
        file.Refuse(keys::kFromMap, "true, but " +
                                        Shown(Json(std::string(SchemeNames()[setup.scheme]))) +
                                        " is a preset, not a colour map");
    }
    setup.mapReversed = file.Flag(keys::kMapReversed);
    if (setup.mapReversed && !setup.fromMap) {
        file.Refuse(keys::kMapReversed, "true, but the levels do not come from a map");
    }
    setup.mix = static_cast<MixMode>(file.Choice(keys::kMix, MixingModeNames()));
    const std::vector<int32_t> anchors = file.Colors(keys::kAnchors, kAnchorCount);
    std::copy(anchors.begin(), anchors.end(), setup.anchors.begin());
    ReadParameters(file, setup);
    ReadFigureSettings(file, setup, notes);
    ReadSurface(file, setup, notes);
    return setup;
}

}  // namespace

SetupReading ReadSetup(std::string_view bytes) {
    SetupReading reading;
    if (bytes.size() > kMaxSetupBytes) {
        reading.problem = "larger than 1 MiB, which no setup comes near";
        return reading;
    }
    try {
        const Json root = ParseStrictly(bytes);
        if (!root.is_object()) throw SetupFault{Shown(root) + " is not a setup object {...}"};
        JsonFields file(root, "");
        ReadHeader(file);
        Setup setup = ReadBody(file, reading.notes);
        file.NoteUnknownKeys(reading.notes);
        reading.setup = std::move(setup);
    } catch (const SetupFault& fault) {
        reading.problem = fault.message;
        reading.notes.clear();
    }
    return reading;
}
