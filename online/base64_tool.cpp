/*
 * Wraps text in Base64 for sending and repairs decoded replies by plain text replacement, keeping
 * no state between calls.
 */
#include "online/base64_tool.h"

#include "platform/format.h"

using namespace plat;

Bytes Base64Tool::Encoding(const std::string& encoding) {
    const std::string text = base64Encode(Bytes(encoding.begin(), encoding.end()));
    return Bytes(text.begin(), text.end());
}

std::optional<std::string> Base64Tool::Decoding(const std::string& decoding) {
    std::optional<Bytes> bytes = base64Decode(decoding);
    if (!bytes) return std::nullopt;
    const std::string text(bytes->begin(), bytes->end());
    // The u prefix goes first, while its apostrophe still marks it: {u'a': 1} becomes {'a': 1},
    // then {"a": 1}.
    return replaceAll(replaceAll(text, "u'", "'"), "'", "\"");
}

std::string Base64Tool::ReplaceError(const std::string& decoding) {
    return replaceAll(replaceAll(replaceAll(decoding, "\"{", "{"), "}\"", "}"), "\\", "");
}

std::string Base64Tool::EncodingToUTF8(const std::string& encoding) {
    const Bytes bytes = Encoding(encoding);
    return std::string(bytes.begin(), bytes.end());
}
