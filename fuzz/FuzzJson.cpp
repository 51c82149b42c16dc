// The JSON readers: the one behind scenes and templates, and the one of data files.
#include "FuzzSupport.h"
#include "engine/assets/JsonDataReader.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/JsonNode.h"

#include <string_view>

namespace {

// Touches every value the way the template reader does.
void Walk(const engine::JsonNode& n, int& count) {
    ++count;
    float f = 0;
    int i = 0;
    (void)n.AsFloat(f);
    (void)n.AsInt(i);
    (void)n.Quote();
    for (size_t k = 0; k < n.Size(); ++k) {
        if (n.IsObject()) (void)n.KeyAt(k);
        Walk(n[k], count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonDocument doc;
    std::string error;
    if (doc.Parse(text, error)) {
        int count = 0;
        Walk(doc.Root(), count);
    }
    nlohmann::json out;
    std::string message;
    (void)engine::JsonDataReader::Parse(text, "fuzz.json", out, message);
    return 0;
}
