/*
 * Serves assets from two stores, both keyed by lower-cased names. The first is a program-wide
 * registry of builders: a load runs the path's builder until it yields an asset, which is then
 * cached, while unregistered text paths are searched for in the shipped data folder. The second is
 * the bundle file: open() checks and keeps only the index, and a payload is read from disk and
 * checked against its hash when asked for, so the file must stay in place while the bundle is
 * used. Decoders, shared by all bundles, turn payloads into typed assets.
 */
#include "platform/content.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/log.h"

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace plat {
namespace content {
namespace {

// The asset is held as a void pointer, so `type` is the only record of what it is and is compared
// before the pointer is handed out. A null `build` marks a text already read from the shipped
// folder.
struct Resource {
    std::type_index type;
    AnyBuilder build;
    std::shared_ptr<void> cached;
    std::string path;  // as registered; empty for shipped texts found by a lookup
};

std::unordered_map<std::string, Resource>& registry() {
    static std::unordered_map<std::string, Resource> resources;
    return resources;
}

std::optional<std::string> readText(const std::string& filePath) {
    std::optional<Bytes> bytes = files::readAllBytes(filePath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Finds `name` in `folder` ignoring ASCII case; with `extensions`, `name` is a stem.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder, std::string_view name,
                                               std::initializer_list<std::string_view> extensions = {}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::path p = entry.path();
        if (extensions.size() == 0) {
            if (equalsIgnoreCase(p.filename().string(), name)) return p;
            continue;
        }
        if (!equalsIgnoreCase(p.stem().string(), name)) continue;
        // Any listed extension will do: if Text.xml and Text.json both exist, the one the
        // directory yields first is returned, not the one earlier in the list.
        for (std::string_view ext : extensions) {
            if (equalsIgnoreCase(p.extension().string(), ext) && entry.is_regular_file(ec)) return p;
        }
    }
    return std::nullopt;
}

// "xmlData/StringAll" -> <shipped>/xmlData/StringAll.xml, matching every part case-insensitively.
std::shared_ptr<void> shippedText(std::string_view path) {
    std::filesystem::path folder = app::shippedDataFolder();
    std::string_view rest = path;
    // Each pass consumes one folder part and descends: "a/b/c" enters a, then b, and leaves "c" as
    // the stem to find.
    for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1)) {
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return nullptr;
        std::optional<std::filesystem::path> next = findEntry(folder, part);
        if (!next) return nullptr;
        folder = *next;
    }
    if (rest.empty()) return nullptr;
    std::optional<std::filesystem::path> file = findEntry(folder, rest, {".xml", ".txt", ".json", ".csv"});
    if (!file) return nullptr;
    std::optional<std::string> text = readText(file->string());
    if (!text) return nullptr;
    return std::make_shared<TextResource>(TextResource{std::move(*text)});
}

}  // namespace

void registerAny(std::string_view path, std::type_index type, AnyBuilder builder) {
    auto& resources = registry();
    const std::string key = toLowerAscii(path);
    auto it = resources.find(key);
    // The key already matches ignoring case, so this compares the spelling as registered. After
    // "Props/Shoe", "props/shoe" is refused while "Props/Shoe" again replaces the builder. An
    // entry with an empty path came from a shipped-folder lookup and may be replaced under any
    // spelling.
    if (it != resources.end() && !it->second.path.empty() && it->second.path != path) {
        log::error("Content", "\"" + std::string(path) + "\" refused: it differs from \"" + it->second.path +
                                  "\" only in case");
        return;
    }
    resources.insert_or_assign(key, Resource{type, std::move(builder), nullptr, std::string(path)});
}

std::shared_ptr<void> loadAny(std::string_view path, std::type_index type) {
    auto& resources = registry();
    auto it = resources.find(toLowerAscii(path));
    if (it == resources.end()) {
        if (type != typeid(TextResource)) return nullptr;
        std::shared_ptr<void> text = shippedText(path);
        // Only a hit is stored, so a text absent now is searched for again at the next load.
        if (text) resources.emplace(toLowerAscii(path), Resource{type, nullptr, text, {}});
        return text;
    }
    Resource& r = it->second;
    if (r.type != type) return nullptr;
    // A builder that gives null is not remembered as failed; it runs again at each load until it
    // gives an asset. Shipped texts have no builder, hence the second test.
    if (!r.cached && r.build) r.cached = r.build();
    return r.cached;
}

void registerFile(std::string_view path, std::string filePath) {
    registerAny(path, typeid(TextResource), [filePath = std::move(filePath)]() -> std::shared_ptr<void> {
        std::optional<std::string> text = readText(filePath);
        if (!text) return nullptr;
        return std::make_shared<TextResource>(TextResource{std::move(*text)});
    });
}

}  // namespace content

// Bundle layout, little-endian:
//   header  "GSTB" magic, u32 version, u32 entry count, u64 index size, u64 file length
//   index   per entry: u16 name length, name bytes, u32 type tag, u64 offset, u64 size,
//           32-byte SHA-256 of the payload
//   payloads, each at its offset, all after the index
namespace {

constexpr std::uint8_t kMagic[4] = {'G', 'S', 'T', 'B'};
constexpr std::size_t kHeaderSize = 4 + 4 + 4 + 8 + 8;
constexpr std::size_t kFixedEntrySize = 2 + 4 + 8 + 8 + 32;
constexpr std::uint32_t kMaxEntries = 1u << 20;

struct Decoder {
    std::type_index type;
    ContentBundle::AnyDecoder decode;
};

std::unordered_map<std::uint32_t, Decoder>& decoders() {
    static std::unordered_map<std::uint32_t, Decoder> table;
    return table;
}

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

std::array<std::uint8_t, 32> sha256(const std::uint8_t* data, std::size_t size) {
    ensureSodium();
    std::array<std::uint8_t, 32> out{};
    crypto_hash_sha256(out.data(), data, size);
    return out;
}

template <class T>
void put(Bytes& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads little-endian values from a byte range; any read past the end marks it failed.
struct Reader {
    const Bytes& bytes;
    std::size_t at = 0;
    bool failed = false;

    template <class T>
    T get() {
        T value = 0;
        // `at` moves only after this test passes, so it stays within the size and the subtraction
        // cannot wrap. A failed read returns zero and `failed` is never reset, so callers may read
        // a run of fields and test once.
        if (bytes.size() - at < sizeof(T)) {
            failed = true;
            return value;
        }
        // Mirrors put(): bytes 34 12 give 0x1234. The cast comes before the shift so that the high
        // bytes of a 64-bit value are not lost in an int.
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(bytes[at + i]) << (8 * i);
        at += sizeof(T);
        return value;
    }
    std::string text(std::size_t n) {
        if (bytes.size() - at < n) {
            failed = true;
            return {};
        }
        std::string s(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        return s;
    }
};

std::optional<Bytes> readRange(const std::string& path, std::uint64_t offset, std::uint64_t size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The buffer is allocated before anything is read, so a size taken from a file has to be
    // bounded by its length beforehand.
    Bytes out(size);
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) return std::nullopt;
    return out;
}

std::optional<ContentBundle> refuse(const std::string& path, const std::string& why) {
    log::warning("Content", "bundle " + path + " refused: " + why);
    return std::nullopt;
}

}  // namespace

bool ContentBundle::write(const std::string& path, const std::vector<Entry>& entries) {
    std::unordered_set<std::string> seen;
    std::size_t indexSize = 0;
    for (const Entry& e : entries) {
        // The name length is stored in 16 bits, hence the 65,535 limit. Names are compared
        // lower-cased because open() indexes them that way and refuses duplicates.
        if (e.name.empty() || e.name.size() > 0xffff || !seen.insert(toLowerAscii(e.name)).second) {
            log::error("Content", "bundle " + path + ": empty, overlong or duplicate name \"" + e.name + "\"");
            return false;
        }
        indexSize += kFixedEntrySize + e.name.size();
    }
    // Payload offsets count from the start of the file. With one entry "a.txt" of 10 bytes, the
    // index takes 54 + 5 = 59 bytes, the payload starts at 28 + 59 = 87, and the loop leaves
    // `offset` at 97, the file length written into the header.
    std::uint64_t offset = kHeaderSize + indexSize;
    Bytes index;
    for (const Entry& e : entries) {
        put<std::uint16_t>(index, static_cast<std::uint16_t>(e.name.size()));
        index.insert(index.end(), e.name.begin(), e.name.end());
        put<std::uint32_t>(index, e.typeTag);
        put<std::uint64_t>(index, offset);
        put<std::uint64_t>(index, e.payload.size());
        auto sum = sha256(e.payload.data(), e.payload.size());
        index.insert(index.end(), sum.begin(), sum.end());
        offset += e.payload.size();
    }
    Bytes out(std::begin(kMagic), std::end(kMagic));
    put<std::uint32_t>(out, kVersion);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    put<std::uint64_t>(out, indexSize);
    put<std::uint64_t>(out, offset);
    out.insert(out.end(), index.begin(), index.end());
    // Must follow the order of the index loop, which assigned the offsets by adding up sizes.
    for (const Entry& e : entries) out.insert(out.end(), e.payload.begin(), e.payload.end());
    return files::writeAllBytes(path, out);
}

std::optional<ContentBundle> ContentBundle::open(const std::string& filePath, const Bytes& expectedSha256) {
    std::error_code ec;
    std::uintmax_t length = std::filesystem::file_size(filePath, ec);
    if (ec) return std::nullopt;
    std::optional<Bytes> header = readRange(filePath, 0, kHeaderSize);
    if (!header) return refuse(filePath, "too short");
    Reader h{*header};
    if (h.text(4) != std::string(std::begin(kMagic), std::end(kMagic))) return refuse(filePath, "not a bundle");
    std::uint32_t version = h.get<std::uint32_t>();
    std::uint32_t count = h.get<std::uint32_t>();
    std::uint64_t indexSize = h.get<std::uint64_t>();
    std::uint64_t declaredLength = h.get<std::uint64_t>();
    if (version != kVersion) return refuse(filePath, "version " + std::to_string(version));
    if (declaredLength != length) return refuse(filePath, "truncated or extended");
    // The header was read in full, so `length` is at least 28 and the subtraction cannot wrap. The
    // index size is bounded here, before readRange allocates that much.
    if (count > kMaxEntries || indexSize > length - kHeaderSize) return refuse(filePath, "index out of bounds");
    if (!expectedSha256.empty()) {
        std::optional<Bytes> digest = sha256Of(filePath);
        if (!digest || expectedSha256.size() != digest->size() ||
            sodium_memcmp(expectedSha256.data(), digest->data(), digest->size()) != 0) {
            return refuse(filePath, "digest differs");
        }
    }
    std::optional<Bytes> index = readRange(filePath, kHeaderSize, indexSize);
    if (!index) return refuse(filePath, "unreadable index");

    ContentBundle bundle;
    bundle.path_ = filePath;
    Reader r{*index};
    const std::uint64_t payloadStart = kHeaderSize + indexSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name = toLowerAscii(r.text(r.get<std::uint16_t>()));
        IndexEntry e;
        e.typeTag = r.get<std::uint32_t>();
        e.offset = r.get<std::uint64_t>();
        e.size = r.get<std::uint64_t>();
        std::string sum = r.text(32);
        // One test covers the whole entry, because failed reads give zero or empty text and the
        // flag stays set.
        if (r.failed || name.empty()) return refuse(filePath, "index damaged");
        std::copy(sum.begin(), sum.end(), e.checksum.begin());
        // Compares with the room left instead of adding offset and size, which could wrap for huge
        // values: with length 100, offset 90 and size 20, 20 exceeds 10 and the entry is refused.
        // Testing the offset first keeps the subtraction from wrapping.
        if (e.offset < payloadStart || e.offset > length || e.size > length - e.offset) {
            return refuse(filePath, "entry out of bounds");
        }
        // The position is taken before either vector grows, so names_ and entries_ stay parallel
        // and byName_ indexes both. The map copies the name, which must happen before the move
        // below.
        if (!bundle.byName_.emplace(name, bundle.entries_.size()).second) return refuse(filePath, "duplicate name");
        bundle.names_.push_back(std::move(name));
        bundle.entries_.push_back(e);
    }
    // Bytes left over after the last entry mean that the count and the index size disagree.
    if (r.at != index->size()) return refuse(filePath, "index damaged");
    return bundle;
}

std::optional<Bytes> ContentBundle::sha256Of(const std::string& filePath) {
    ensureSodium();
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> chunk(1 << 16);
    // The last block is usually short and makes read() fail, yet gcount() still reports its bytes:
    // 100,000 bytes arrive as 65,536 and 34,464, and the following read gives 0 and ends the loop.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    Bytes digest(crypto_hash_sha256_BYTES);
    crypto_hash_sha256_final(&state, digest.data());
    return digest;
}

const ContentBundle::IndexEntry* ContentBundle::find(std::string_view name) const {
    auto it = byName_.find(toLowerAscii(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

bool ContentBundle::contains(std::string_view name) const { return find(name) != nullptr; }

std::optional<std::uint32_t> ContentBundle::typeTag(std::string_view name) const {
    const IndexEntry* e = find(name);
    if (!e) return std::nullopt;
    return e->typeTag;
}

std::optional<Bytes> ContentBundle::bytes(std::string_view name) const {
    const IndexEntry* e = find(name);
    if (!e) return std::nullopt;
    std::optional<Bytes> payload = readRange(path_, e->offset, e->size);
    if (!payload || sha256(payload->data(), payload->size()) != e->checksum) {
        log::error("Content", "bundle " + path_ + ": asset " + toLowerAscii(name) + " is damaged");
        return std::nullopt;
    }
    return payload;
}

std::string ContentBundle::findFirstContaining(std::string_view text) const {
    std::string needle = toLowerAscii(text);
    // open() has already lower-cased names_, so lowering the needle is enough; walking the vector
    // rather than byName_ gives bundle order.
    for (const std::string& name : names_) {
        if (plat::contains(name, needle)) return name;
    }
    return {};
}

void ContentBundle::close() {
    path_.clear();
    names_.clear();
    entries_.clear();
    byName_.clear();
    cache_.clear();
}

void ContentBundle::registerAnyDecoder(std::uint32_t typeTag, std::type_index type, AnyDecoder decoder) {
    decoders().insert_or_assign(typeTag, Decoder{type, std::move(decoder)});
}

std::shared_ptr<void> ContentBundle::loadAny(std::string_view name, std::type_index type) {
    const IndexEntry* e = find(name);
    if (!e) return nullptr;
    auto d = decoders().find(e->typeTag);
    // The type is tested before the cache is consulted, since cached pointers carry no type and
    // load<T> casts whatever comes back. An unknown tag also gives null, without a log line.
    if (d == decoders().end() || d->second.type != type) return nullptr;
    std::string key = toLowerAscii(name);
    if (auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
    std::optional<Bytes> payload = bytes(name);
    if (!payload) return nullptr;
    std::shared_ptr<void> asset = d->second.decode(*payload);
    if (asset) cache_.emplace(std::move(key), asset);
    return asset;
}

}  // namespace plat
