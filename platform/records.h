// records.h: whole PLAT_FIELDS records in named files of the user data folder.
//
//   records::save("slot3", pose);                       // replaces the file atomically
//   std::optional<HorsePose> p = records::load<HorsePose>("slot3");
//
// The file is UTF-8 JSON: {"record":"<type>","version":1,"fields":{...}} with the field mapping of
// json.h. Missing fields take the record's defaults, unknown fields are ignored. A file that is
// missing, unreadable, larger than kMaxFileSize or holds another record type loads as none. File
// names are plain names: a separator or ".." is refused. Range checks of counts and list lengths
// belong to the record's owner.
#pragma once

#include "platform/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::records {

inline constexpr int kFormatVersion = 1;
inline constexpr std::uint64_t kMaxFileSize = 64ull << 20;

bool exists(std::string_view fileName);
// Writes the record's document; false (one log line) for a refused name or a failed write.
bool saveDocument(std::string_view fileName, std::string_view typeName, const json::Value& fields);
// The "fields" object of a document of that record type, or none.
std::optional<json::Value> loadDocument(std::string_view fileName, std::string_view typeName);

template <fields::Declared T>
bool save(std::string_view fileName, const T& record) {
    return saveDocument(fileName, T::platTypeName(), json::toValue(record));
}

template <fields::Declared T>
std::optional<T> load(std::string_view fileName) {
    std::optional<json::Value> fields = loadDocument(fileName, T::platTypeName());
    if (!fields) return std::nullopt;
    T record{};
    json::readInto(*fields, record);
    return record;
}

}  // namespace plat::records
