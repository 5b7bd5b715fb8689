// base64_tool.h: the text codec of the app server's bodies.
//
// Requests go out as the Base64 text of their UTF-8 JSON; replies come back as Base64 text that the
// server may have written as a dictionary with u-prefixed, single-quoted strings or with nested
// objects as quoted, backslash-escaped strings. Decoding then ReplaceError turn both into plain JSON:
//
//   std::optional<std::string> text = Base64Tool::Decoding(response.text());
//   if (text) reply = plat::json::fromText<RecvUserInfoRegist>(Base64Tool::ReplaceError(*text));
//
// The repairs are blind: an apostrophe inside a value becomes a double quote and every backslash
// disappears, so such a reply no longer maps.
#pragma once

#include "platform/bytes.h"

#include <optional>
#include <string>

class Base64Tool {
public:
    // The UTF-8 bytes of the standard Base64 text (with "=" padding, no line breaks) of the text.
    static plat::Bytes Encoding(const std::string& encoding);
    // Decodes the Base64 text, then every "u'" becomes "'" and every "'" a double quote; none for
    // text that is not Base64.
    static std::optional<std::string> Decoding(const std::string& decoding);
    // Every double quote before "{" and after "}" is removed, then every backslash.
    static std::string ReplaceError(const std::string& decoding);
    // Encoding as a string.
    static std::string EncodingToUTF8(const std::string& encoding);
};
