#pragma once
#include <string>
#include <string_view>

#include "engine/assets/JsonDocument.h"

namespace engine {

// A value of a JsonDocument; cheap to copy, valid while the document lives.
class JsonNode {
public:
    using Type = JsonDocument::Type;

    Type GetType() const { return E().type; }
    bool IsNull() const { return E().type == Type::Null; }
    bool IsBool() const { return E().type == Type::Bool; }
    bool IsInteger() const { return E().type == Type::Integer; }
    bool IsNumber() const { return E().type == Type::Integer || E().type == Type::Number; }
    bool IsString() const { return E().type == Type::String; }
    bool IsArray() const { return E().type == Type::Array; }
    bool IsObject() const { return E().type == Type::Object; }

    bool AsBool() const { return E().boolean; }
    // False when the value is not an integer or does not fit.
    bool AsInt(int& out) const;
    // False when the value is not a number or does not fit a finite float.
    bool AsFloat(float& out) const;
    std::string_view AsString() const { return E().string; }

    // Items of an array or members of an object.
    size_t Size() const { return E().count; }
    JsonNode operator[](size_t i) const { return {_doc, E().first + static_cast<uint32_t>(i)}; }
    // The key of member i of an object.
    std::string_view KeyAt(size_t i) const { return _doc->_entries[E().first + i].key; }
    int KeyLineAt(size_t i) const { return static_cast<int>(_doc->_entries[E().first + i].keyLine); }
    // The member named `key` of an object; false when absent.
    bool Find(std::string_view key, JsonNode& out) const;
    bool Has(std::string_view key) const {
        JsonNode unused;
        return Find(key, unused);
    }

    int Line() const { return static_cast<int>(E().line); }
    int Column() const { return static_cast<int>(E().column); }
    // The value as written in the file (shortened when long), for messages.
    std::string Quote() const;

    JsonNode() = default;

private:
    friend class JsonDocument;
    JsonNode(const JsonDocument* doc, uint32_t index) : _doc(doc), _index(index) {}
    const JsonDocument::Entry& E() const { return _doc->_entries[_index]; }

    const JsonDocument* _doc = nullptr;
    uint32_t _index = 0;
};

}  // namespace engine
