/*
 * Runs expat over a text held in memory and passes its C callbacks on to a Handler, all within one
 * call to parse(). A Session on parse()'s stack travels as expat's user data and links the
 * callbacks to the handler, the parser and the reason for a refusal. Events are delivered as they
 * are read, so a handler may have received part of a document before an error turns up;
 * onEndParsing() comes only after success.
 */
#include "platform/xml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace plat::xml {
namespace {

struct Session {
    XML_Parser parser = nullptr;
    Handler* handler = nullptr;
    std::string refusal;  // set when we stop the parse ourselves
    // Refilled for each start tag, so a handler must copy what it wants to keep beyond the event.
    Attributes attributes;
};

Session& sessionOf(void* data) { return *static_cast<Session*>(data); }

void refuse(Session& s, const char* why) {
    // The first reason wins, as expat may still deliver some callbacks after being stopped.
    if (s.refusal.empty()) s.refusal = why;
    XML_StopParser(s.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attrs) {
    Session& s = sessionOf(data);
    s.attributes.names.clear();
    s.attributes.values.clear();
    // The array alternates names and values and ends with a null: a="1" b="2" arrives as a, 1, b,
    // 2, null.
    for (const XML_Char** a = attrs; a[0]; a += 2) {
        s.attributes.names.emplace_back(a[0]);
        s.attributes.values.emplace_back(a[1]);
    }
    s.handler->onStartElement(name, s.attributes);
}

void XMLCALL onEnd(void* data, const XML_Char* name) { sessionOf(data).handler->onEndElement(name); }

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    // The text is not null-terminated, so the length has to go with it.
    sessionOf(data).handler->onChars(std::string_view(text, static_cast<std::size_t>(length)));
}

void XMLCALL onInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    sessionOf(data).handler->onProcessingInstruction(target, text ? text : "");
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    refuse(sessionOf(data), "document type declarations are not accepted");
}

void XMLCALL onEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*) {
    refuse(sessionOf(data), "entity declarations are not accepted");
}

int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    // Makes expat fail the parse instead of carrying on without the entity.
    return XML_STATUS_ERROR;
}

Result failure(const Session& s) {
    Result r;
    XML_Error code = XML_GetErrorCode(s.parser);
    // After a refusal expat itself reports only an aborted parse, so our own reason takes
    // precedence.
    r.error = !s.refusal.empty() ? s.refusal : std::string(XML_ErrorString(code));
    r.line = static_cast<int>(XML_GetCurrentLineNumber(s.parser));
    return r;
}

}  // namespace

Result parse(std::string_view text, Handler& handler) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                         &XML_ParserFree);
    if (!parser) return Result{false, "out of memory", 0};
    Session s;
    s.parser = parser.get();
    s.handler = &handler;
    XML_SetUserData(s.parser, &s);
    XML_SetElementHandler(s.parser, onStart, onEnd);
    XML_SetCharacterDataHandler(s.parser, onText);
    XML_SetProcessingInstructionHandler(s.parser, onInstruction);
    XML_SetStartDoctypeDeclHandler(s.parser, onDoctype);
    XML_SetEntityDeclHandler(s.parser, onEntityDecl);
    XML_SetExternalEntityRefHandler(s.parser, onExternalEntity);
    XML_SetParamEntityParsing(s.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    handler.onStartParsing();
    constexpr std::size_t kChunk = 1 << 24;  // XML_Parse takes an int length
    // Runs at least once, so an empty text still gets a final call and fails for having no root
    // element. 40,000,000 bytes go in as two chunks of 16,777,216 and a last one of 6,445,568.
    do {
        std::size_t n = std::min(text.size(), kChunk);
        bool last = n == text.size();
        if (XML_Parse(s.parser, text.data(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            return failure(s);
        }
        text.remove_prefix(n);
    } while (!text.empty());
    handler.onEndParsing();
    return Result{true, {}, 0};
}

}  // namespace plat::xml
