/*
 * Wraps a record's fields in a JSON envelope with type name and format version, and unwraps them
 * again on loading. Every entry point first turns the file name into a path through one check, so
 * a refused name never reaches the file system. Loading then checks size, syntax and envelope in
 * that order, and gives none at the first failure.
 */
#include "platform/records.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"

#include <filesystem>

namespace plat::records {
namespace {

std::optional<std::string> pathOf(std::string_view fileName) {
    // The explicit length 3 keeps the NUL in the refused set; a bare literal would end before it.
    // Any \"..\" is refused, even inside a name such as \"a..b\".
    bool plain = !fileName.empty() && fileName != "." && fileName.find("..") == std::string_view::npos &&
                 fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) {
        log::warning("Records", "refused file name \"" + std::string(fileName) + "\"");
        return std::nullopt;
    }
    return app::userDataFolder() + "/" + std::string(fileName);
}

}  // namespace

bool exists(std::string_view fileName) {
    std::optional<std::string> path = pathOf(fileName);
    return path && files::exists(*path) && !files::isDirectory(*path);
}

bool saveDocument(std::string_view fileName, std::string_view typeName, const json::Value& fields) {
    std::optional<std::string> path = pathOf(fileName);
    if (!path) return false;
    json::Value doc = json::Value::object();
    doc["record"] = std::string(typeName);
    doc["version"] = kFormatVersion;
    doc["fields"] = fields;
    std::string text = json::dump(doc);
    return files::writeAllBytes(*path, Bytes(text.begin(), text.end()));
}

std::optional<json::Value> loadDocument(std::string_view fileName, std::string_view typeName) {
    std::optional<std::string> path = pathOf(fileName);
    if (!path || !files::exists(*path)) return std::nullopt;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(*path, ec);
    // The size is checked before reading, so an oversized file is never pulled into memory;
    // exactly 64 MiB still passes.
    if (ec || size > kMaxFileSize) {
        log::warning("Records", "record file " + std::string(fileName) + " is unreadable or too large");
        return std::nullopt;
    }
    std::optional<Bytes> bytes = files::readAllBytes(*path);
    if (!bytes) return std::nullopt;
    std::optional<json::Value> doc = json::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!doc || !doc->is_object()) {
        log::warning("Records", "record file " + std::string(fileName) + " is damaged");
        return std::nullopt;
    }
    auto record = doc->find("record");
    auto version = doc->find("version");
    auto fields = doc->find("fields");
    // The order matters: each iterator is compared with end() before it is dereferenced, and the
    // version is known to be an integer before it is converted.
    if (record == doc->end() || *record != typeName || version == doc->end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion || fields == doc->end() || !fields->is_object()) {
        log::warning("Records", "record file " + std::string(fileName) + " holds no " + std::string(typeName));
        return std::nullopt;
    }
    return std::move(*fields);
}

}  // namespace plat::records
