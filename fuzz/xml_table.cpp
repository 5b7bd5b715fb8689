// The XML text tables, read into the shipped row records.
#include "shell/mono_xml_parser.h"
#include "shell/xml_records.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)MonoXmlParser::ReadInternal<xmlSystemStrings>(text, false, false, true);
    (void)MonoXmlParser::ReadInternal<xmlLimitJoint>(text, true, false, true);
    return 0;
}
