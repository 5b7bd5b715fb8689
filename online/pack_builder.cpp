/*
 * Checks all definitions before creating anything, then encodes each downloadable pack's
 * templates, writes the bundle, measures and hashes the finished file and collects the results
 * into a configuration. A failure travels up as an empty optional, and buildPacks stops at the
 * first one. The configuration is written last, so it is written only when every pack has been
 * built, while files of packs finished before a failure stay in the folder. Pack order is kept
 * throughout, because a pack's position is its number.
 */
#include "online/pack_builder.h"

#include "platform/content.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/template_codec.h"

#include <filesystem>
#include <unordered_set>

namespace {

// Logs the reason and gives the empty result, so a check in buildPacks can fail in a single return
// statement.
std::optional<PackConfig> refuse(const std::string& why) {
    plat::log::error("PackBuild", why);
    return std::nullopt;
}

bool writeText(const std::string& path, const std::string& text) {
    return plat::files::writeAllBytes(path, plat::Bytes(text.begin(), text.end()));
}

// The bundle entries of one pack; none (logged) when a template is missing or cannot be packed.
std::optional<std::vector<plat::ContentBundle::Entry>> entriesOf(const PackDefinition& pack) {
    std::vector<plat::ContentBundle::Entry> entries;
    for (const PackAsset& asset : pack.assets) {
        plat::Asset<plat::Template> source = plat::content::load<plat::Template>(asset.resource);
        if (!source) {
            plat::log::error("PackBuild", "pack " + pack.name + ": no template " + asset.resource);
            return std::nullopt;
        }
        std::optional<plat::Bytes> bytes = plat::encodeTemplate(*source);
        if (!bytes) return std::nullopt;
        entries.push_back({asset.name, plat::kTemplateTypeTag, std::move(*bytes)});
    }
    return entries;
}

// Listed assets come first and the extra ones after them, and the manifest names them in that same
// order. The emptiness check comes after the merge, so a pack with no listed templates is accepted
// when the program supplies entries for it.
std::optional<PackInfo> buildPack(const PackDefinition& pack, std::vector<plat::ContentBundle::Entry> extra,
                                  const std::string& folder) {
    std::optional<std::vector<plat::ContentBundle::Entry>> entries = entriesOf(pack);
    if (!entries) return std::nullopt;
    for (auto& e : extra) entries->push_back(std::move(e));
    if (entries->empty()) {
        plat::log::error("PackBuild", "pack " + pack.name + " has no content");
        return std::nullopt;
    }
    const std::string path = folder + "/" + pack.name + ".ovb";
    if (!plat::ContentBundle::write(path, *entries)) return std::nullopt;
    // Hash and size are taken from the file on disk after writing, so they describe the exact
    // bytes a download has to match.
    std::optional<plat::Bytes> digest = plat::ContentBundle::sha256Of(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // file_size reports failure through ec instead of throwing, so size means nothing until this
    // check has passed.
    if (!digest || ec) return std::nullopt;
    PackInfo info{pack.name, false, static_cast<std::int64_t>(size), toHex(*digest)};
    PackManifest manifest{info.name, info.bytes, info.sha256, {}};
    for (const auto& e : *entries) manifest.assets.push_back(e.name);
    if (!writeText(folder + "/" + pack.name + ".manifest", plat::json::toText(manifest))) return std::nullopt;
    // As a content server holds it: the bundle under its bare name, which the download requests.
    std::filesystem::copy_file(path, folder + "/" + pack.name, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return std::nullopt;
    return info;
}

}  // namespace

// An unreadable file and malformed text both give none, each with its own log line. Names,
// duplicates and built-in rules are not looked at here; buildPacks checks them.
std::optional<PackDefinitions> readPackDefinitions(const std::string& path) {
    std::optional<plat::Bytes> bytes = plat::files::readAllBytes(path);
    if (!bytes) {
        plat::log::error("PackBuild", "cannot read " + path);
        return std::nullopt;
    }
    std::optional<PackDefinitions> defs = plat::json::fromText<PackDefinitions>(std::string(bytes->begin(), bytes->end()));
    if (!defs) plat::log::error("PackBuild", path + " is not JSON");
    return defs;
}

std::optional<PackConfig> buildPacks(const PackDefinitions& definitions, const std::string& folder,
                                     const std::string& contentServer, const PackEntries& programEntries) {
    // An empty address passes, because loadPackConfig puts the folder's own file URL in its place
    // when it reads the configuration.
    if (!contentServer.empty() && !isHttpsUrl(contentServer)) {
        return refuse("content server " + contentServer + " is not an https address");
    }
    std::unordered_set<std::string> names;
    for (const PackDefinition& pack : definitions.packs) {
        // The name becomes part of file paths below, so it has to be free of slashes and dots
        // before any path is built from it.
        if (!isSafePackName(pack.name)) return refuse("pack name \"" + pack.name + "\" is not [a-z0-9_-]");
        // insert reports false for a name already in the set. Two packs with one name would
        // overwrite each other's files, and built-in names count as taken too.
        if (!names.insert(pack.name).second) return refuse("pack name " + pack.name + " used twice");
        if (pack.builtIn && !pack.assets.empty()) return refuse("built-in pack " + pack.name + " lists assets");
    }
    if (!plat::files::createDirectories(folder)) return refuse("cannot create " + folder);
    PackConfig config;
    config.baseURL = contentServer;
    for (std::size_t i = 0; i < definitions.packs.size(); ++i) {
        const PackDefinition& pack = definitions.packs[i];
        if (pack.builtIn) {
            // A built-in pack has no file, size or hash but still takes its place in the list.
            // With a built-in pack at position 1, the pack after it stays number 2 in both the
            // definitions and the configuration.
            config.packs.push_back({pack.name, true, 0, ""});
            continue;
        }
        // No callback means no extra entries, while a callback that returns none ends the build.
        // The index it receives counts all packs, built-in ones included.
        std::optional<std::vector<plat::ContentBundle::Entry>> extra =
            programEntries ? programEntries(static_cast<int>(i)) : std::vector<plat::ContentBundle::Entry>{};
        if (!extra) return refuse("pack " + pack.name + ": the program's entries cannot be made");
        std::optional<PackInfo> info = buildPack(pack, std::move(*extra), folder);
        if (!info) return refuse("pack " + pack.name + " not built");
        config.packs.push_back(*info);
    }
    if (!writeText(folder + "/" + kPackConfigFile, plat::json::toText(config))) return refuse("cannot write the configuration");
    return config;
}
