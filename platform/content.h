// content.h: the content library — resources by path and content bundles.
//
// Resources by path: content/ registers builders at start-up; a builder runs on the first load and
// its asset is cached for the run. Paths use "/" and no extension and match case-insensitively.
//
//   content::registerBuilder<Template>("props/shoe/Shoes_Male_Shorty05", [] { return makeShoe(); });
//   Asset<Template> shoe = content::load<Template>("props/shoe/shoes_male_shorty05");
//   Asset<TextResource> strings = content::load<TextResource>("xmlData/StringAll");
//
// A missing path, or a path registered for another type, gives none without logging. Text
// resources not registered explicitly are looked up in the shipped data folder
// ("xmlData/StringAll" -> <shipped>/xmlData/StringAll.xml, also .txt, .json and .csv).
//
// Content bundles are our archive files (header, index, payloads with checksums), written by the
// content tools with ContentBundle::write and read with ContentBundle::open.
#pragma once

#include "platform/bytes.h"

#include "platform/handle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace plat {

struct TextResource {
    std::string text;
};

namespace content {

using AnyBuilder = std::function<std::shared_ptr<void>()>;

// Type-erased registry behind the templates below.
void registerAny(std::string_view path, std::type_index type, AnyBuilder builder);
std::shared_ptr<void> loadAny(std::string_view path, std::type_index type);

// Registers the builder of one path, replacing an earlier one of the same path and its cached
// asset. A path that differs from a registered one only in case is refused (one error line).
template <class T>
void registerBuilder(std::string_view path, std::function<Asset<T>()> builder) {
    registerAny(path, typeid(T), [b = std::move(builder)]() -> std::shared_ptr<void> { return b(); });
}

template <class T>
Asset<T> load(std::string_view path) {
    return std::static_pointer_cast<T>(loadAny(path, typeid(T)));
}

// Registers a text file (any location) as the TextResource of `path`; it is read on first load.
void registerFile(std::string_view path, std::string filePath);

}  // namespace content

class ContentBundle {
public:
    static constexpr std::uint32_t kVersion = 1;

    // One asset to write: full name (path with extension), a type tag known to the decoders, bytes.
    struct Entry {
        std::string name;
        std::uint32_t typeTag = 0;
        Bytes payload;
    };

    using AnyDecoder = std::function<std::shared_ptr<void>(const Bytes&)>;

    // Writes a bundle atomically; refuses (false, one log line) empty names and names that differ
    // only in case.
    static bool write(const std::string& path, const std::vector<Entry>& entries);

    // None for a missing, truncated, foreign or damaged file, or one whose SHA-256 differs from
    // `expectedSha256` when that is given. Without a digest only the header and index are read.
    static std::optional<ContentBundle> open(const std::string& filePath, const Bytes& expectedSha256 = {});

    // SHA-256 of a whole file, as the content tools publish it for open(); none when unreadable.
    static std::optional<Bytes> sha256Of(const std::string& filePath);

    // Full asset names, lower-cased, in bundle order.
    const std::vector<std::string>& assetNames() const { return names_; }
    bool contains(std::string_view name) const;
    std::optional<std::uint32_t> typeTag(std::string_view name) const;
    // The payload; none when missing, unreadable or failing its checksum (one error line).
    std::optional<Bytes> bytes(std::string_view name) const;
    // First name in bundle order containing `text` (case-insensitive), or "".
    std::string findFirstContaining(std::string_view text) const;
    // Forgets the index and the cache; assets still referenced stay valid until released.
    void close();

    // Registers how payloads of one type tag decode into T; load<T> of an entry with that tag
    // gives that T, load<U> of it gives none.
    template <class T>
    static void registerDecoder(std::uint32_t typeTag, std::function<Asset<T>(const Bytes&)> decoder) {
        registerAnyDecoder(typeTag, typeid(T),
                           [d = std::move(decoder)](const Bytes& b) -> std::shared_ptr<void> { return d(b); });
    }

    // Decoded asset, cached per bundle; none when missing, of another type or undecodable.
    template <class T>
    Asset<T> load(std::string_view name) {
        return std::static_pointer_cast<T>(loadAny(name, typeid(T)));
    }

private:
    struct IndexEntry {
        std::uint32_t typeTag = 0;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::array<std::uint8_t, 32> checksum{};
    };

    static void registerAnyDecoder(std::uint32_t typeTag, std::type_index type, AnyDecoder decoder);
    std::shared_ptr<void> loadAny(std::string_view name, std::type_index type);
    const IndexEntry* find(std::string_view name) const;

    std::string path_;
    std::vector<std::string> names_;
    std::vector<IndexEntry> entries_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
};

}  // namespace plat
